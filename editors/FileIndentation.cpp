/*
 * Guesses a file's indentation by letting its indented lines vote for tabs or blanks.
 */
#include "editors/FileIndentation.h"

namespace talvor {

FileIndentation::Kind FileIndentation::of(std::string_view text, int maxLines) {
    int tabs = 0;
    int blanks = 0;
    int lines = 0;
    for (std::size_t start = 0; start < text.size() && lines < maxLines; ++lines) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // A line of white space only says nothing; neither does a continued comment (" * ...").
        const std::size_t first = line.find_first_not_of(" \t");
        // An unindented line has first at 0 and casts no vote; an indented one votes by its first
        // character alone, so a tab followed by blanks counts as tabs.
        if (first != std::string_view::npos && first > 0 && line[first] != '*') {
            if (line[0] == '\t')
                ++tabs;
            else
                ++blanks;
        }
        // A "\r\n" pair is one line end: without the extra step it would count as an empty line
        // against maxLines.
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++start;
    }
    if (tabs == blanks)
        return Kind::Unsaid;
    return tabs > blanks ? Kind::Tabs : Kind::Blanks;
}

} // namespace talvor
