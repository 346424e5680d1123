/*
 * Keeps one constant table of primitive keywords and their box names. One lookup exposes the
 * convertible rows, the other searches all rows by kind, and both answer with pointers into the
 * static table, so callers own nothing.
 */
#include "langservices/PrimitiveBoxes.h"

#include "symbols/TypeSpec.h"

#include <array>

namespace talvor {

namespace {

// The eight conversions first, void last.
constexpr std::array<PrimitiveBoxes::Entry, 9> kEntries = {{
    {TypeSpec::Boolean, u"boolean", u"Boolean"},
    {TypeSpec::Byte, u"byte", u"Byte"},
    {TypeSpec::Short, u"short", u"Short"},
    {TypeSpec::Char, u"char", u"Character"},
    {TypeSpec::Int, u"int", u"Integer"},
    {TypeSpec::Long, u"long", u"Long"},
    {TypeSpec::Float, u"float", u"Float"},
    {TypeSpec::Double, u"double", u"Double"},
    {TypeSpec::Void, u"void", u"Void"},
}};

} // namespace

std::span<const PrimitiveBoxes::Entry> PrimitiveBoxes::conversions() {
    // Drops the last row by position, so a new primitive has to go above void.
    return std::span<const Entry>(kEntries.data(), kEntries.size() - 1);
}

const PrimitiveBoxes::Entry* PrimitiveBoxes::ofKind(int kind) {
    for (const Entry& entry : kEntries) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

} // namespace talvor
