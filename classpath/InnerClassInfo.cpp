#include "classpath/InnerClassInfo.h"

#include "symbols/AccessFlagText.h"
#include "symbols/InternedPoolText.h"

#include <string>

namespace talvor {

static_assert(InnerClassInfo::kNullText == InternedPoolText::kNullId);

InnerClassInfo::InnerClassInfo(std::uint32_t inner, std::uint32_t outer, std::uint32_t simple,
                               std::uint16_t flags)
    : accessFlags(flags), inner_(inner), outer_(outer), simple_(simple) {}

String InnerClassInfo::innerClassName() const {
    return InternedPoolText::textOrNullOf(inner_);
}

String InnerClassInfo::outerClassName() const {
    return InternedPoolText::textOrNullOf(outer_);
}

String InnerClassInfo::simpleName() const {
    return InternedPoolText::textOrNullOf(simple_);
}

bool InnerClassInfo::namesInnerClass(const String& name) const {
    return inner_ != kNullText && InternedPoolText::textOf(inner_) == name;
}

String InnerClassInfo::toString() const {
    constexpr std::uint16_t staticFlag = 0x0008;
    std::string head = accessFlagsToText(accessFlags, AccessFlagTarget::NestedClass);
    if (!head.empty())
        head += ' ';
    if (outer_ == kNullText && (accessFlags & staticFlag) == 0)
        head += "static ";
    head += "class ";
    return String(head) + simpleName() + String(" { file name: ") + innerClassName() + String(".class }");
}

} // namespace talvor
