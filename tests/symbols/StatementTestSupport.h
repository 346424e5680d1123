#pragma once

#include "symbols/FieldInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/MethodInfo.h"

#include <cstring>

namespace talvor {

// Hand-built statement trees: locals with a declaration position.
namespace statementtest {

using StatementRef = JavaStatement::StatementRef;
using BlockRef = JavaStatementBlock::BlockRef;
using FieldRef = JavaStatement::FieldRef;
using ClassRef = JavaStatement::ClassRef;
using MethodRef = antlr_improved::RefCount<MethodInfo>;

// int `name`, declared at (line, column).
inline FieldRef local(const char* name, int line, int column) {
    FieldRef made(new FieldInfo(String(name), JavaModifiers(), TypeSpec::fromString(String("int"))));
    made->line = line;
    made->column = column;
    made->nameLength = static_cast<int>(std::strlen(name));
    return made;
}

} // namespace statementtest

} // namespace talvor
