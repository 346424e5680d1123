#include "core/Object.h"

#include "core/Throwable.h"

#include <cxxabi.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace talvor {

String Object::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string_view name = status == 0 && demangled ? demangled.get() : mangled;
    // All our classes share one namespace: the name shown is the class's own.
    constexpr std::string_view kOurNamespace = "talvor::";
    if (name.starts_with(kOurNamespace))
        name.remove_prefix(kOurNamespace.size());
    return String(std::string(name));
}

String Object::toString() const {
    // The address of the whole object, whatever base this function is reached through.
    const void* address = dynamic_cast<const void*>(this);
    char digits[2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(digits, sizeof digits, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(std::uintptr_t)),
                  reinterpret_cast<std::uintptr_t>(address));
    return String("class ") + typeName() + String("<") + String(digits) + String(">");
}

antlr_improved::RefCount<Object> Object::clone() const {
    throw new Exception(String("clone not support for class ") + typeName());
}

void deleteObject(antlr_improved::RefObject* object) {
    delete object;
}

} // namespace talvor
