#pragma once

#include "core/Object.h"
#include "core/RefCount.h"
#include "core/String.h"

#include <cstdint>
#include <string_view>

namespace talvor {

// An attribute of a class, field, method or Code attribute that is kept as its raw body (a Signature
// attribute keeps the signature text itself, UTF-8: the pool its index points into is dropped). A
// kept JDK holds tens of thousands, so the body sits behind the record in its allocation.
class AttributeInfo : public Object {
public:
    // The record with a copy of `body`, in one allocation.
    static antlr_improved::RefCount<AttributeInfo> make(const String& attributeName, std::string_view body);
    AttributeInfo(const AttributeInfo&) = delete;
    AttributeInfo& operator=(const AttributeInfo&) = delete;
    ~AttributeInfo() override;
    // Pairs with make's allocation, which is larger than the object.
    static void operator delete(void* memory) { ::operator delete(memory); }

    // Exactly attribute_length bytes (a Signature: its text).
    std::string_view bytes() const { return {reinterpret_cast<const char*>(this + 1), length_}; }

private:
    AttributeInfo(const String& attributeName, std::string_view body);
    template <class T, class... Args>
    friend T* newWithTail(std::size_t tailBytes, Args&&... args);

    // First, in the base's padding beside the count: the record is 24 bytes instead of 32.
    std::uint32_t length_ = 0;

public:
    String name;
};

} // namespace talvor
