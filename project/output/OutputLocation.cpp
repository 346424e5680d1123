/*
 * Turns lines printed by javac, by Ant or as a Java stack trace into a source path and a line
 * number. Each parser gives up with nothing as soon as a needed piece is missing. The Ant parser
 * runs the build parser first and then cleans its path, while the stack trace parser builds a
 * relative path from the package and the file name. commandStartMs keeps its default of 0 here.
 */
#include "project/output/OutputLocation.h"

#include <climits>

namespace talvor {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Leading blanks and a sign allowed, reading stops at the first other character, no digits give 0;
// a number too large for an int stays at the largest.
long long readDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Once the value reaches INT_MAX, further digits are read but not added, so the long long
        // cannot overflow. 99999999999 stops growing at 9999999999 and is then cut to 2147483647,
        // which keeps the callers' casts to int in range.
        if (value < INT_MAX)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (value > INT_MAX)
        value = INT_MAX;
    return negative ? -value : value;
}

std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// For "src/A.java:12: error" the marker is found at 5, the number lies between the colons at 10
// and 13, and the path is the first 10 characters, "src/A.java".
std::optional<OutputLocation> parseBuildOutputLine(std::string_view line) {
    constexpr std::string_view marker = ".java:";
    const std::size_t at = line.find(marker);
    if (at == std::string_view::npos || at + marker.size() >= line.size())
        return std::nullopt;
    const std::size_t colon = line.find(':', at + marker.size());
    if (colon == std::string_view::npos)
        return std::nullopt;
    const long long number = readDecimal(line.substr(at + marker.size(), colon - at - marker.size()));
    if (number <= 0)
        return std::nullopt;
    OutputLocation location;
    location.path = std::string(line.substr(0, at + marker.size() - 1));
    location.line = static_cast<int>(number);
    return location;
}

std::optional<OutputLocation> parseAntOutputLine(std::string_view line) {
    std::optional<OutputLocation> location = parseBuildOutputLine(line);
    if (!location)
        return std::nullopt;
    const std::size_t bracket = location->path.find(']');
    // "[javac] /p/A.java" becomes "/p/A.java". The new string is complete before it replaces the
    // path that the view points into.
    if (bracket != std::string::npos)
        location->path = std::string(trimmedView(std::string_view(location->path).substr(bracket + 1)));
    return location;
}

std::optional<OutputLocation> parseStackTraceLine(std::string_view line) {
    line = trimmedView(line);
    if (!line.starts_with("at "))
        return std::nullopt;
    line.remove_prefix(3);
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    std::string_view method = trimmedView(line.substr(0, open));
    // "java.base/java.lang.Thread.run" becomes "java.lang.Thread.run".
    if (const std::size_t slash = method.rfind('/'); slash != std::string_view::npos)
        method.remove_prefix(slash + 1);
    // "a.b.C$D.m": the class is all before the method's name, its package all before the class.
    const std::size_t methodDot = method.rfind('.');
    if (methodDot == std::string_view::npos || methodDot == 0)
        return std::nullopt;
    const std::string_view className = method.substr(0, methodDot);
    const std::size_t classDot = className.rfind('.');
    const std::string_view packageName =
        classDot == std::string_view::npos ? std::string_view() : className.substr(0, classDot);
    const std::string_view place = line.substr(open + 1, close - open - 1);
    const std::size_t colon = place.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view file = place.substr(0, colon);
    const long long number = readDecimal(place.substr(colon + 1));
    // A bare ".java" has 5 characters and names no file.
    if (!file.ends_with(".java") || file.size() <= 5 || file.find('/') != std::string_view::npos ||
        number <= 0)
        return std::nullopt;
    OutputLocation location;
    // "a.b" and "C.java" give "a/b/C.java"; without a package the path is the file name alone. The
    // name comes from the frame's parentheses, as a class such as C$D has no source file of its
    // own name.
    for (const char c : packageName)
        location.path += c == '.' ? '/' : c;
    if (!location.path.empty())
        location.path += '/';
    location.path += file;
    location.line = static_cast<int>(number);
    location.belowSourceRoot = true;
    return location;
}

} // namespace talvor
