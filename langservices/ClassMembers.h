#pragma once

#include <vector>

// What a class declares itself, and how far the services climb its supertypes. Callers hold the
// database write mutex.
namespace talvor {

class ClassInfo;
class MethodInfo;

// Supertype chains are followed this deep at most: a cycle the model did not catch, or a hierarchy
// read from untrusted class files, ends there.
constexpr int kMaxSupertypeDepth = 16;

// The methods and constructors the class declares, in the model's order; none inherited.
std::vector<MethodInfo*> declaredMethods(const ClassInfo& cls);

} // namespace talvor
