#include "classpath/AttributeInfo.h"

#include <cstring>
#include <new>

antlr_improved::RefCount<AttributeInfo> AttributeInfo::make(const String& attributeName,
                                                            std::string_view body) {
    void* memory = ::operator new(sizeof(AttributeInfo) + body.size());
    try {
        return antlr_improved::RefCount<AttributeInfo>(new (memory) AttributeInfo(attributeName, body));
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

AttributeInfo::AttributeInfo(const String& attributeName, std::string_view body)
    : name(attributeName), length_(static_cast<std::uint32_t>(body.size())) {
    if (!body.empty())
        std::memcpy(this + 1, body.data(), body.size());
}

AttributeInfo::~AttributeInfo() = default;
