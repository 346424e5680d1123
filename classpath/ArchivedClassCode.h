#pragma once

#include "classpath/ClassFileOrigin.h"
#include "classpath/CodeInfo.h"
#include "core/Object.h"
#include "core/RefCount.h"

#include <cstdint>
#include <vector>

namespace talvor {

// The Code attributes of one class file that was read from an archive without them, shared by its
// methods' records (ArchivedMethodCode): the entry is read again once, when the first of them is
// asked for, and each method's local-variable records are kept from then on. A kept JDK has some
// 200,000 methods whose records are shown only in a class's declaration text.
class ArchivedClassCode : public Object {
public:
    explicit ArchivedClassCode(const ClassFileOrigin& origin) : origin_(origin) {}

    // The record of the class file's method `index` (in file order, compiler-made ones counted), as
    // the reader would have kept it (see readCodeLocals); null when it has none, and for every method
    // once the archive is another version, or the entry cannot be read. Under ArchivedMethodCode's
    // lock.
    antlr_improved::RefCount<CodeInfo> codeOf(std::uint16_t index);

private:
    ClassFileOrigin origin_;
    bool read_ = false;
    std::vector<antlr_improved::RefCount<CodeInfo>> codes_;
};

} // namespace talvor
