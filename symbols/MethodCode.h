#pragma once

#include "core/Object.h"
#include "core/RefCount.h"
#include "symbols/LocalVariableList.h"

#include <cstdint>

namespace talvor {

// What the model reads of a class-file method's Code attribute: its local-variable records. The
// class-file reader's record of the whole attribute derives from it, so that a method holds one
// reference for both.
class MethodCode : public Object {
public:
    MethodCode() = default;
    ~MethodCode() override = default;

    // The local-variable records; null until a LocalVariableTable is read. Safe from any thread that
    // may read the method; the list lives as long as this record.
    virtual const LocalVariableList* localVariableList() const { return localVariables.get(); }

protected:
    // The bytecode's length, kept by the class-file reader's record; declared first, so that it
    // fills the padding beside the base's count (a kept JDK holds hundreds of thousands of these).
    std::uint32_t codeLength_ = 0;

public:
    // A list given by hand (a read Code attribute keeps its records in its own block instead).
    antlr_improved::RefCount<LocalVariableList> localVariables;
};

} // namespace talvor
