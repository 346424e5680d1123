/*
 * Checks and splits Java names byte by byte, without state. A qualified name is tested part by
 * part as identifiers, and an identifier must also be no keyword, so "java.new.Map" fails. The two
 * splitting functions check nothing and cut at the last dot.
 */
#include "dialogs/JavaNames.h"

#include <algorithm>
#include <array>

namespace talvor {

namespace {

// The size must match the number of words: with a larger one the spare entries would be empty
// views and isKeyword would accept "". The search is linear, so the order is free.
constexpr std::array<std::string_view, 54> kKeywords = {
    "_",         "abstract",   "assert",  "boolean",    "break",        "byte",      "case",   "catch",
    "char",      "class",      "const",   "continue",   "default",      "do",        "double", "else",
    "enum",      "extends",    "false",   "final",      "finally",      "float",     "for",    "goto",
    "if",        "implements", "import",  "instanceof", "int",          "interface", "long",   "native",
    "new",       "null",       "package", "private",    "protected",    "public",    "return", "short",
    "static",    "strictfp",   "super",   "switch",     "synchronized", "this",      "throw",  "throws",
    "transient", "true",       "try",     "void",       "volatile",     "while"};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there and fail the
// comparison.
bool isPartChar(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

bool JavaNames::isKeyword(std::string_view word) {
    return std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end();
}

bool JavaNames::isIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    // The keyword test minds case, so "Class" passes and "class" does not.
    return std::all_of(name.begin(), name.end(), isPartChar) && !isKeyword(name);
}

bool JavaNames::isQualifiedName(std::string_view name) {
    for (;;) {
        const std::size_t dot = name.find('.');
        // Without a dot, substr takes the whole rest. For "a..b" the second round sees ".b", whose
        // first part is empty and fails; "a." fails in the same way on its empty rest.
        if (!isIdentifier(name.substr(0, dot)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        name.remove_prefix(dot + 1);
    }
}

bool JavaNames::isPackageName(std::string_view name) {
    return isQualifiedName(name);
}

bool JavaNames::isSafeFileName(std::string_view name) {
    // The length is in bytes, so a name with non-ASCII letters reaches the limit with fewer
    // characters.
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string JavaNames::simpleName(std::string_view qualifiedName) {
    const std::size_t dot = qualifiedName.rfind('.');
    return std::string(dot == std::string_view::npos ? qualifiedName : qualifiedName.substr(dot + 1));
}

std::string JavaNames::packagePart(std::string_view qualifiedName) {
    const std::size_t dot = qualifiedName.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(qualifiedName.substr(0, dot));
}

} // namespace talvor
