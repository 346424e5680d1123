#pragma once

#include "symbols/ModelNode.h"
#include "symbols/TypeSpec.h"

#include <memory>

namespace talvor {

class PrimitiveTypeValue;
class SourceFileInfo;

// The values of a source file's constants, as a class file keeps them in its ConstantValue
// attributes: a static final field (or an interface's field) whose initializer is a constant
// expression of literals gets that value, so that its hover tip shows " = 42" as one read from a
// class file does. Names of other constants are not followed (their values are not known here).
class SourceConstants {
public:
    // Under the write mutex, after a parse installed the file's model: sets or clears the initial
    // value of every field of the file's classes.
    static void fill(SourceFileInfo& file);
    // The value of the expression node (an EXPR or anything below it) converted to the declared
    // type, in the kinds of a class file (boolean, char, byte and short as int); null when it is no
    // constant expression of literals or does not fit the type.
    static std::unique_ptr<PrimitiveTypeValue> fold(const ModelNode* expression, const TypeSpec& declared);
};

} // namespace talvor
