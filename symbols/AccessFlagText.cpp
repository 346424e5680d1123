/*
 * Turns class-file access flags into Java keywords: the text function walks the sixteen bits from
 * the lowest up, asks the single-flag function about those that are set and drops the ones it
 * answers with null.
 */
#include "symbols/AccessFlagText.h"

namespace talvor {

const char* modifierNameOfAccessFlag(std::uint16_t flag, AccessFlagTarget target) {
    switch (flag) {
    case 0x0001:
        return "public";
    case 0x0002:
        return "private";
    case 0x0004:
        return "protected";
    case 0x0008:
        return "static";
    case 0x0010:
        return "final";
    // This bit depends on the target: "synchronized" on a method, "super" on a class, and null on
    // a field or nested class, so that the joined text leaves it out there.
    case 0x0020:
        if (target == AccessFlagTarget::Method)
            return "synchronized";
        return target == AccessFlagTarget::Class ? "super" : nullptr;
    case 0x0040:
        return "volatile";
    case 0x0080:
        return "transient";
    case 0x0100:
        return "native";
    case 0x0200:
        return "interface";
    case 0x0400:
        return "abstract";
    case 0x0800:
        return "strict";
    default:
        return nullptr;
    }
}

std::string accessFlagsToText(std::uint16_t flags, AccessFlagTarget target) {
    std::string text;
    for (int bit = 0; bit < 16; ++bit) {
        const auto flag = static_cast<std::uint16_t>(1u << bit);
        if ((flags & flag) == 0)
            continue;
        const char* keyword = modifierNameOfAccessFlag(flag, target);
        if (keyword == nullptr)
            continue;
        if (!text.empty())
            text += ' ';
        text += keyword;
    }
    return text;
}

} // namespace talvor
