#pragma once

#include "classpath/ArchivedClassCode.h"
#include "classpath/CodeInfo.h"
#include "core/RefCount.h"
#include "symbols/MethodCode.h"

#include <cstdint>

namespace talvor {

// A method's Code attribute left in its archive: its class file held local-variable records for it,
// which are read from the archive entry on the first request (with those of the class's other
// methods) instead of with the class.
class ArchivedMethodCode : public MethodCode {
public:
    ArchivedMethodCode(const antlr_improved::RefCount<ArchivedClassCode>& cls, std::uint16_t index)
        : class_(cls), index_(index) {}

    // Null when the records cannot be read any more (the archive was rebuilt) or hold no variable.
    const LocalVariableList* localVariableList() const override;

private:
    // Null once the records were asked for: they are then in localVariables (null without any).
    mutable antlr_improved::RefCount<ArchivedClassCode> class_;
    std::uint16_t index_;
};

} // namespace talvor
