#pragma once

#include "core/Object.h"
#include "core/RefCount.h"
#include "symbols/LocalVariableList.h"

// What the model reads of a class-file method's Code attribute: its local-variable records. The
// class-file reader's record of the whole attribute derives from it, so that a method holds one
// reference for both.
class MethodCode : public Object {
public:
    MethodCode() = default;
    ~MethodCode() override = default;

    // Empty until a LocalVariableTable is read.
    antlr_improved::RefCount<LocalVariableList> localVariables;
};
