/*
 * Finds a Java document's package line, import block and the blank lines around them in one pass
 * from the top, combining the line states and styles left by the styler with a plain search for
 * words in the text. The result depends on that styling, so styleNeededBefore uses the previous
 * region to tell how far the text must be styled before scan runs. Scanning can also write to the
 * model, since it resets outdated import states.
 */
#include "editors/language/ImportRegionScanner.h"

#include "editing/FoldKind.h"
#include "editing/JavaStyler.h"
#include "editing/TextModel.h"

#include <string_view>

namespace talvor {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

ImportRegion ImportRegionScanner::scan(TextModel& text) {
    ImportRegion region;
    if (text.length() == 0)
        return region;
    const std::string_view all = text.characters();
    const int lines = text.lineCount();
    for (int line = 0; line < lines; ++line) {
        int begin = text.lineStart(line);
        const int lineEnd = text.lineEnd(line);
        while (begin < lineEnd && isBlank(all[static_cast<std::size_t>(begin)]))
            ++begin;
        // The view starts after the leading blanks, so an offset found in it counts from begin;
        // the style lookup below adds begin back.
        const std::string_view t =
            all.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(lineEnd - begin));
        const int state = text.lineState(line);
        const bool hasImport = t.find("import") != std::string_view::npos;
        const std::size_t package = t.find("package");

        // The keyword style keeps the word "package" inside a comment or a string from being taken
        // for the package line.
        if (package != std::string_view::npos && region.firstImportLine < 0 &&
            text.styleAt(begin + static_cast<int>(package)) == JavaStyle::kKeyword)
            region.packageLine = line;
        if (t.empty()) {
            if (region.firstBlankAfterPackage < 0 && region.packageLine >= 0)
                region.firstBlankAfterPackage = line;
            region.lastBlankLine = line;
        }
        // Only a line that still holds "import" opens the region: a state left over from an edit the
        // styler has not seen yet would put the region where no import is.
        if (region.firstImportLine < 0 && state >= JavaLineState::kImport && hasImport)
            region.firstImportLine = line;
        if (state == JavaLineState::kImport) {
            if (hasImport)
                region.lastImportLine = line;
            else
                text.setLineState(line, JavaLineState::kNone);
        } else if (state > JavaLineState::kImport) {
            if (hasImport) {
                region.lastImportLine = line;
            } else if (package == std::string_view::npos) {
                region.scanStopLine = line;
                break;
            }
        }
    }
    if (region.firstImportLine >= 0 && region.lastImportLine >= region.firstImportLine) {
        region.start = text.lineStart(region.firstImportLine);
        region.end =
            region.lastImportLine + 1 < lines ? text.lineStart(region.lastImportLine + 1) : text.length();
    }
    return region;
}

int ImportRegionScanner::styleNeededBefore(const TextModel& text, const ImportRegion& previous) {
    if (previous.lastImportLine < 0 || previous.lastImportLine >= text.lineCount())
        return -1;
    for (int line = previous.lastImportLine; line < text.lineCount(); ++line) {
        // A header at position 0 also gives -1, as no text lies before it to style.
        if ((text.foldLevel(line) & FoldLevel::kHeaderFlag) != 0)
            return text.lineStart(line) > 0 ? text.lineStart(line) : -1;
    }
    return -1;
}

} // namespace talvor
