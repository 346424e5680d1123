/*
 * Copies a class's method array into a vector of raw pointers, which own nothing.
 */
#include "langservices/ClassMembers.h"

#include "symbols/ClassInfo.h"
#include "symbols/MethodInfo.h"

namespace talvor {

std::vector<MethodInfo*> declaredMethods(const ClassInfo& cls) {
    std::vector<MethodInfo*> methods;
    const ArrayBase array = cls.getMethodsArray();
    // A null array gives an empty result; entries that are not MethodInfo are skipped.
    for (std::int32_t i = 0; !array.isNull() && i < array.size(); ++i)
        if (auto* method = dynamic_cast<MethodInfo*>(array.at(i).get()))
            methods.push_back(method);
    return methods;
}

} // namespace talvor
