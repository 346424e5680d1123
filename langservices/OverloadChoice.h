#pragma once

#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/ModelNode.h"

#include <vector>

namespace talvor {

class CodeUnit;
class MethodInfo;
class SourceFileInfo;

// Which method a call binds, as the compiler chooses it from the arguments' type texts
// (TypeCompatibility.h). Callers hold the database write mutex.

// Whether a candidate method of the called name fits the call's arguments, in the compiler's three
// phases (fixed arity without boxing, with boxing, variable arity); the most specific of the first
// phase that has any is handed back in `chosen` when given. Without `chosen`, a call that fits
// none is reported.
bool checkNodeTypes(SourceFileInfo& file, const NodeRef& call,
                    antlr_improved::RefCount<MethodInfo>* chosen = nullptr);

// The type texts of the arguments of an argument list (ELIST), in order.
std::vector<String> argumentTypesOf(SourceFileInfo& file, const NodeRef& arguments);

// Of the candidates (methods of one name, or constructors of one class), the one the compiler
// binds for arguments of those types, as checkNodeTypes chooses; empty when none fits.
antlr_improved::RefCount<MethodInfo>
chooseOverload(std::vector<MethodInfo*> methods, const std::vector<String>& argumentTypes, CodeUnit* context);

// Overloads in an order of their own. A lookup's result set groups the declarations of one name by
// the address of their class, which depends on what was read and freed before, so "the first that
// fits" would differ from one run to the next: by the declaring class's qualified name instead, one
// class's overloads in the order they are declared.
void orderByDeclaringClass(std::vector<MethodInfo*>& methods);

} // namespace talvor
