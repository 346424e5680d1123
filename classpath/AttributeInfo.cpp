#include "classpath/AttributeInfo.h"

#include "core/NewWithTail.h"

#include <cstring>

namespace talvor {

antlr_improved::RefCount<AttributeInfo> AttributeInfo::make(const String& attributeName,
                                                            std::string_view body) {
    return antlr_improved::RefCount<AttributeInfo>(
        newWithTail<AttributeInfo>(body.size(), attributeName, body));
}

AttributeInfo::AttributeInfo(const String& attributeName, std::string_view body)
    : length_(static_cast<std::uint32_t>(body.size())), name(attributeName) {
    if (!body.empty())
        std::memcpy(reinterpret_cast<char*>(this + 1), body.data(), body.size());
}

AttributeInfo::~AttributeInfo() = default;

} // namespace talvor
