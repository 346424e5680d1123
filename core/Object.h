#pragma once

// Root of the model's counted objects: symbols, class-file records, change sets, exceptions.

#include "core/RefCount.h"
#include "core/String.h"

namespace talvor {

class Object : public antlr_improved::RefObject {
public:
    Object() noexcept = default;
    Object(const Object&) noexcept = default;
    Object& operator=(const Object&) noexcept = default;
    ~Object() override = default;

    // "class " and the demangled type name, then the address in 16 upper-case hexadecimal
    // digits inside "<" and ">".
    virtual String toString() const;
    // Classes that can be copied override this; the default throws a new Exception by pointer.
    virtual antlr_improved::RefCount<Object> clone() const;

    // The demangled name of the object's run-time class, e.g. "ClassInfo".
    String typeName() const;
};

// Destroys an object that no counted reference owns; null is ignored.
void deleteObject(antlr_improved::RefObject* object);

} // namespace talvor
