/*
 * Decides by extension which files a search covers and compares two sets of options.
 */
#include "editors/search/FindOptions.h"

#include "core/PathUtils.h"

namespace talvor {

bool FindOptions::acceptsFile(std::string_view fileName) const {
    const std::string types = lowerAscii(fileTypes);
    if (types == ";" || types == "*.*;")
        return true;
    // "Main.JAVA" gives ".java;", which occurs in "*.java;*.jsp;". The closing ";" makes the
    // extension match to its end, so ".java" does not pass for "*.javax;".
    const std::string key = lowerAscii(getFileExtension(fileName)) + ";";
    return types.find(key) != std::string::npos;
}

bool FindOptions::operator==(const FindOptions& other) const {
    return findText == other.findText && replaceText == other.replaceText && wholeWord == other.wholeWord &&
           matchCase == other.matchCase && regularExpression == other.regularExpression &&
           wrapAround == other.wrapAround && searchBackward == other.searchBackward && scope == other.scope &&
           fileTypes == other.fileTypes;
}

} // namespace talvor
