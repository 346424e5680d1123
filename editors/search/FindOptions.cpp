#include "editors/search/FindOptions.h"

#include <cctype>

namespace talvor {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool FindOptions::acceptsFile(std::string_view fileName) const {
    const std::string types = lowerAscii(fileTypes);
    if (types == ";" || types == "*.*;")
        return true;
    const std::size_t slash = fileName.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::string key = dot == std::string_view::npos ? std::string() : lowerAscii(name.substr(dot));
    key += ';';
    return types.find(key) != std::string::npos;
}

bool FindOptions::operator==(const FindOptions& other) const {
    return findText == other.findText && replaceText == other.replaceText && wholeWord == other.wholeWord &&
           matchCase == other.matchCase && regularExpression == other.regularExpression &&
           wrapAround == other.wrapAround && searchBackward == other.searchBackward && scope == other.scope &&
           fileTypes == other.fileTypes;
}

} // namespace talvor
