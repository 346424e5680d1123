#pragma once

// IteratorProtocol over a list of wide texts; a key is the address of the current text.

#include "core/IteratorProtocolWrapper.h"

#include <list>
#include <string>

namespace talvor {

class CStringListIteratorProtocol
    : public IteratorProtocolWrapper<std::list<std::u16string>::const_iterator> {
public:
    // The list must outlive the cursor and must not change while it is walked.
    explicit CStringListIteratorProtocol(const std::list<std::u16string>& list)
        : IteratorProtocolWrapper(list.begin(), list.end()) {}

    // The text a key points to.
    static const std::u16string& textOf(Key key) { return *static_cast<const std::u16string*>(key); }
};

} // namespace talvor
