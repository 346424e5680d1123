#include "classpath/InnerClassInfo.h"

#include "symbols/AccessFlagText.h"

#include <string>

InnerClassInfo::InnerClassInfo(const String& inner, const String& outer, const String& simple,
                               std::uint16_t flags)
    : innerClassName(inner), outerClassName(outer), simpleName(simple), accessFlags(flags) {}

String InnerClassInfo::toString() const {
    constexpr std::uint16_t staticFlag = 0x0008;
    std::string head = accessFlagsToText(accessFlags, AccessFlagTarget::NestedClass);
    if (!head.empty())
        head += ' ';
    if (outerClassName.isNull() && (accessFlags & staticFlag) == 0)
        head += "static ";
    head += "class ";
    return String(head) + simpleName + String(" { file name: ") + innerClassName + String(".class }");
}
