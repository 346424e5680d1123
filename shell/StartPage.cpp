/*
 * Builds the start page by putting table rows and a pair of links in place of markers in the
 * template, and turns a clicked link back into a command. The two directions must agree: rows
 * writes the scheme, a command name, '|' and an encoded path, and parseStartPageCommand splits at
 * the same '|' and decodes the path. A link it does not recognise gives Kind::None.
 */
#include "shell/StartPage.h"

#include "core/PathUtils.h"
#include "panes/FileUriList.h"
#include "platform/XmlText.h"

namespace talvor {

namespace {

constexpr std::string_view kFilesMarker = "<!--RECENT_FILES-->";
constexpr std::string_view kProjectsMarker = "<!--RECENT_PROJECTS-->";
constexpr std::string_view kShowMarker = "<!--SHOW_STARTUPPAGE-->";

// The byte length of the first `count` UTF-8 characters.
std::size_t prefixBytes(std::string_view text, std::size_t count) {
    std::size_t bytes = 0;
    std::size_t characters = 0;
    while (bytes < text.size()) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never
        // splits one. For "aéb" and a count of 2 the loop stops at 'b' and returns 3.
        if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80) {
            if (characters == count)
                break;
            ++characters;
        }
        ++bytes;
    }
    return bytes;
}

std::string linkArgument(const std::string& path) {
    // The file URL's path part: every byte but the unreserved ones and '/' escaped, '|' included.
    return fileUrlOfPath(path).substr(std::string_view("file://").size());
}

// `maximum` limits the entries looked at, not the rows made: with 4 and one empty path among the
// first four, three rows appear. Zero or less gives no rows.
std::string rows(const std::vector<std::string>& entries, int maximum, std::string_view command,
                 bool cutAtSemicolon) {
    std::string text;
    for (int i = 0; i < maximum && static_cast<std::size_t>(i) < entries.size(); ++i) {
        std::string path = entries[static_cast<std::size_t>(i)];
        // Only the part before the first ';' is linked, so "/a/b.c;12" becomes "/a/b.c". Without a
        // ';' find returns npos and the whole entry stays.
        if (cutAtSemicolon)
            path = path.substr(0, path.find(';'));
        if (path.empty())
            continue;
        text += "<tr class=text>";
        text += "<td width=10 align=center valign=middle><img src=images/space.gif width=10 height=1></td>";
        text += "<td width=4 align=center valign=middle><img src=images/img08.gif width=4 height=16></td>";
        text += "<td><font color=#333333 size=1 face=\"Verdana, Arial, Helvetica, sans-serif\"><font size=1>"
                "<a href=\"";
        text += StartPage::kScheme;
        text += command;
        // The path's own '|' is escaped by linkArgument, so the first bar in the link always ends
        // the command name.
        text += '|';
        text += platform::escapeXml(linkArgument(path));
        text += "\" title=\"";
        text += platform::escapeXml(path);
        text += "\">";
        text += platform::escapeXml(StartPage::displayName(path, cutAtSemicolon));
        text += "</a></td></tr>\r\n";
    }
    return text;
}

void replaceMarker(std::string& page, std::string_view marker, const std::string& text) {
    // Only the first occurrence is replaced, and a template without the marker stays as it is.
    const std::size_t at = page.find(marker);
    if (at != std::string::npos)
        page.replace(at, marker.size(), text);
}

} // namespace

std::string StartPage::displayName(std::string_view path, bool shorten) {
    const std::string base = getFileBaseName(path);
    const std::size_t cut = prefixBytes(base, kNameLimit);
    // Equal sizes mean the base name has at most kNameLimit characters. A base of 30 letters is
    // shown whole with its extension; one of 31 shows 30 letters and "...", without the extension.
    if (!shorten || cut == base.size())
        return base + getFileExtension(path);
    return base.substr(0, cut) + "...";
}

std::string StartPage::generateStartPage(const std::string& pageTemplate,
                                         const std::vector<std::string>& recentFiles,
                                         const std::vector<std::string>& recentWorkspaces,
                                         const StartPageSettings& settings) {
    std::string page = pageTemplate;
    replaceMarker(page, kFilesMarker, rows(recentFiles, settings.maxRecentFiles, "OpenFile", true));
    replaceMarker(page, kProjectsMarker,
                  rows(recentWorkspaces, settings.maxRecentWorkspaces, "OpenProject", false));
    // The page has no script, so the check box is a pair of links, the chosen one marked.
    const bool on = settings.showStartUpPage;
    std::string box = "<span class=startup><a href=\"talvorp://showstartuppage\">";
    box += on ? "[x]" : "[ ]";
    box += " Show this page at start-up</a> <a href=\"talvorp://donotshowstartuppage\">";
    box += on ? "[ ]" : "[x]";
    box += " Do not show it</a></span>";
    replaceMarker(page, kShowMarker, box);
    return page;
}

StartPageCommand StartPage::parseStartPageCommand(std::string_view url) {
    using Kind = StartPageCommand::Kind;
    // The comparison is case-sensitive, and a URL shorter than the scheme simply compares unequal.
    if (url.substr(0, kScheme.size()) != kScheme)
        return {};
    std::string_view rest = url.substr(kScheme.size());
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    // Without a bar find gives npos, so the name is taken from the whole rest and the argument is
    // empty.
    const std::size_t bar = rest.find('|');
    const std::string name = getFileBaseName(rest.substr(0, bar));
    const std::string_view encoded =
        bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);

    // These commands take no argument; anything after a bar is ignored for them.
    static const std::pair<std::string_view, Kind> kPlain[] = {
        {"donotshowstartuppage", Kind::DoNotShowStartUpPage},
        {"showstartuppage", Kind::ShowStartUpPage},
        {"FileOpenExisting", Kind::FileOpenExisting},
        {"ProjectOpenExisting", Kind::ProjectOpenExisting},
        {"FileNew", Kind::FileNew},
        {"ProjectNew", Kind::ProjectNew},
    };
    for (const auto& [text, kind] : kPlain)
        if (name == text)
            return {kind, {}};
    if (name != "OpenFile" && name != "OpenProject")
        return {};
    // An absolute path with whole escapes only; anything else is no command.
    const std::optional<std::string> path = FileUriList::toPath("file://" + std::string(encoded));
    if (!path)
        return {};
    if (name == "OpenFile")
        return {Kind::OpenFile, *path};
    // OpenFile accepts any decoded path, while OpenProject goes on only with these two extensions.
    const std::string extension = getFileExtension(*path);
    if (!isSameExtension(extension, ".cws") && !isSameExtension(extension, ".cpj"))
        return {};
    return {Kind::OpenProject, *path};
}

} // namespace talvor
