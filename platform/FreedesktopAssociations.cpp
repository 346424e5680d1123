/*
 * Makes a program the default application for file extensions by editing the user's
 * freedesktop.org files. An extension is first mapped to a MIME type, taken from the system's
 * tables or from a package file of our own. setDefault then records the choice in mimeapps.list,
 * and writeDesktopFile builds the desktop entry from what that list now says, so the two must run
 * in this order. The object keeps only the program's description: each question is answered by
 * reading the files again, and refreshCaches runs last, once they are written.
 */
#include "platform/FreedesktopAssociations.h"

#include "platform/Process.h"
#include "platform/SafeFileWrite.h"
#include "platform/SystemError.h"
#include "platform/UserFolders.h"
#include "platform/XmlText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace talvor::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultSection = "[Default Applications]";
constexpr int kCacheToolWaitMs = 30000;

std::string environmentOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, as the XDG base directory rules ask.
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

fs::path dataHome() {
    return environmentOr("XDG_DATA_HOME", (UserFolders::home() / ".local/share").string());
}
fs::path configHome() {
    return environmentOr("XDG_CONFIG_HOME", (UserFolders::home() / ".config").string());
}

// The order is the order of preference, and empty parts are dropped: "/a::/b" gives two folders.
// dataHome() is not added, which keeps the types we write there apart from the system's.
std::vector<std::string> dataDirs() {
    std::vector<std::string> dirs;
    std::stringstream list(environmentOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
    for (std::string dir; std::getline(list, dir, ':');) {
        if (!dir.empty())
            dirs.push_back(dir);
    }
    return dirs;
}

std::string lowered(std::string text) {
    // tolower is undefined for negative values, so each char passes through unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A file that is missing or cannot be opened gives no lines, so callers treat it like an empty
// one. The '\r' is dropped because headings are compared as whole lines.
std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool makeFolder(const fs::path& folder, std::string* error) {
    std::error_code code;
    fs::create_directories(folder, code);
    // The folder's presence decides, not the return value of create_directories, which is false
    // for a folder that was already there.
    if (fs::is_directory(folder))
        return true;
    if (error != nullptr)
        *error = folder.string() + ": " + (code ? code.message() : getSystemErrorText(ENOTDIR));
    return false;
}

bool writeFile(const fs::path& path, const std::string& bytes, std::string* error) {
    // On a fresh account the parent folders may not exist yet.
    if (!makeFolder(path.parent_path(), error))
        return false;
    return writeFileSafely(path.string(), bytes, error);
}

// The text between `open` and the next `close` on the line; empty when it has none.
std::string between(const std::string& line, const std::string& open, const std::string& close) {
    const std::size_t start = line.find(open);
    if (start == std::string::npos)
        return {};
    const std::size_t end = line.find(close, start + open.size());
    // A missing closing mark gives an empty result, just as a missing opening one does.
    return end == std::string::npos ? std::string()
                                    : line.substr(start + open.size(), end - start - open.size());
}

// An argument of a desktop entry's Exec key: quoted, with the entry's own escapes.
std::string execArgument(const std::string& argument) {
    // Escaping happens in two passes. For /opt/a$b the first gives "/opt/a\$b" with its quotes,
    // and the second doubles the backslash: "/opt/a\\$b".
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A single percent sign starts a field code such as %F, so a literal one is written twice.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The key's value is a string: its backslashes are escaped once more.
    std::string value;
    for (char c : quoted)
        value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

// The first application of a mimeapps.list value ("a.desktop;b.desktop;").
std::string firstEntry(const std::string& value) {
    // Without a semicolon find gives npos, and the whole value is the entry.
    return value.substr(0, value.find(';'));
}

} // namespace

FreedesktopAssociations::FreedesktopAssociations(DesktopProgram program) : program_(std::move(program)) {}

std::string FreedesktopAssociations::desktopFilePath() const {
    return (dataHome() / "applications" / program_.desktopId).string();
}

std::string FreedesktopAssociations::mimePackagePath() const {
    // "x.desktop" gives the stem "x"; an id without that suffix is used whole, since rfind then
    // gives npos.
    const std::string stem = program_.desktopId.substr(0, program_.desktopId.rfind(".desktop"));
    return (dataHome() / "mime" / "packages" / (stem + ".xml")).string();
}

std::string FreedesktopAssociations::mimeAppsPath() const {
    return (configHome() / "mimeapps.list").string();
}

std::string FreedesktopAssociations::ownMimeType(const std::string& extension) {
    // Lowercased, so that "ABC" and "abc" share one type.
    return "application/x-talvor-" + lowered(extension);
}

// Searches each folder's globs2 table, whose lines read weight:type:glob with optional flags, as
// in "50:text/plain:*.txt". Within one table the highest weight wins, and the earlier line wins a
// tie. The first folder with a match ends the search, even if a later one holds a heavier match.
std::string FreedesktopAssociations::systemMimeTypeOf(const std::string& extension) const {
    const std::string glob = "*." + extension;
    const std::string globLowered = lowered(glob);
    for (const std::string& dir : dataDirs()) {
        std::string best;
        // Below any real weight, so that a match of weight 0 still counts.
        long bestWeight = -1;
        for (const std::string& line : readLines(fs::path(dir) / "mime" / "globs2")) {
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> fields;
            std::stringstream parts(line);
            for (std::string field; std::getline(parts, field, ':');)
                fields.push_back(field);
            if (fields.size() < 3)
                continue;
            const bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
            // A glob flagged "cs" must match exactly: "*.C" with that flag fits the extension "C"
            // but not "c". Other globs ignore case.
            const bool matches = caseSensitive ? fields[2] == glob : lowered(fields[2]) == globLowered;
            const long weight = std::strtol(fields[0].c_str(), nullptr, 10);
            if (matches && weight > bestWeight) {
                best = fields[1];
                bestWeight = weight;
            }
        }
        if (!best.empty())
            return best;
    }
    return {};
}

std::vector<FreedesktopAssociations::OwnType> FreedesktopAssociations::readOwnTypes() const {
    // We are the only writer of this file and write one element per line.
    std::vector<OwnType> types;
    // The parsing relies on the layout that writeOwnTypes produces: a mime-type line opens an
    // entry, and the lines after it fill in the last one opened. A change to that layout must be
    // made in both methods.
    for (const std::string& line : readLines(mimePackagePath())) {
        if (line.find("<mime-type ") != std::string::npos) {
            types.push_back({});
            types.back().mimeType = unescapeXml(between(line, "type=\"", "\""));
        } else if (!types.empty() && line.find("<comment>") != std::string::npos) {
            types.back().comment = unescapeXml(between(line, "<comment>", "</comment>"));
        } else if (!types.empty() && line.find("<icon ") != std::string::npos) {
            types.back().icon = unescapeXml(between(line, "name=\"", "\""));
        } else if (!types.empty() && line.find("<glob ") != std::string::npos) {
            types.back().extension = unescapeXml(between(line, "pattern=\"*.", "\""));
        }
    }
    return types;
}

bool FreedesktopAssociations::writeOwnTypes(const std::vector<OwnType>& types, std::string* error) const {
    // With no types left the package file is removed instead of being written empty; a failure to
    // remove it is not reported.
    if (types.empty()) {
        std::error_code ignored;
        fs::remove(mimePackagePath(), ignored);
        return true;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const OwnType& type : types) {
        xml += "  <mime-type type=\"" + escapeXml(type.mimeType) + "\">\n";
        xml += "    <comment>" + escapeXml(type.comment) + "</comment>\n";
        xml += "    <icon name=\"" + escapeXml(type.icon) + "\"/>\n";
        xml += "    <glob pattern=\"*." + escapeXml(type.extension) + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return writeFile(mimePackagePath(), xml, error);
}

std::string FreedesktopAssociations::mimeTypeOf(const std::string& extension) const {
    if (extension.empty())
        return {};
    // System types come before our own, the same preference that associate follows when it chooses
    // a type.
    if (std::string type = systemMimeTypeOf(extension); !type.empty())
        return type;
    for (const OwnType& type : readOwnTypes()) {
        if (lowered(type.extension) == lowered(extension))
            return type.mimeType;
    }
    return {};
}

// Lists the MIME types whose default is this program. Only the first application of a line counts:
// "t=a.desktop;b.desktop;" makes t a default of a.desktop, not of b.desktop.
std::vector<std::string> FreedesktopAssociations::ourDefaultTypes() const {
    std::vector<std::string> types;
    bool inSection = false;
    for (const std::string& line : readLines(mimeAppsPath())) {
        if (!line.empty() && line[0] == '[') {
            inSection = line == kDefaultSection;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inSection && equals != std::string::npos &&
            firstEntry(line.substr(equals + 1)) == program_.desktopId)
            types.push_back(line.substr(0, equals));
    }
    return types;
}

// Copies the list line by line into result, changing only the entry for mimeType in the default
// section. With ours true the type ends up assigned to this program exactly once; with ours false
// the entry is dropped if this program comes first in it. Other sections, comments and blank lines
// are carried over as they are.
bool FreedesktopAssociations::setDefault(const std::string& mimeType, bool ours, std::string* error) const {
    std::vector<std::string> lines = readLines(mimeAppsPath());
    std::vector<std::string> result;
    bool sectionSeen = false;
    bool inSection = false;
    bool written = false;
    // Runs at every heading and once more after the last line, so a section that ends with the
    // file is completed too. The written flag prevents a second entry when the section appears
    // twice.
    auto closeSection = [&] {
        if (inSection && ours && !written) {
            // After the section's last entry, before any blank lines that end it.
            std::size_t at = result.size();
            // With the heading, one entry and a blank line in result, at goes from 3 to 2, and the
            // new line lands between the entry and the blank. The heading is never empty, so the
            // loop stops there at the latest.
            while (at > 0 && result[at - 1].empty())
                --at;
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(at),
                          mimeType + "=" + program_.desktopId);
            written = true;
        }
    };
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            closeSection();
            inSection = line == kDefaultSection;
            sectionSeen = sectionSeen || inSection;
            result.push_back(line);
            continue;
        }
        const std::size_t equals = line.find('=');
        // Nothing is copied by default here: a matching line survives only through one of the two
        // branches, so further entries for the same type disappear once ours is written.
        if (inSection && equals != std::string::npos && line.substr(0, equals) == mimeType) {
            if (ours && !written) {
                result.push_back(mimeType + "=" + program_.desktopId);
                written = true;
            } else if (!ours && firstEntry(line.substr(equals + 1)) != program_.desktopId) {
                result.push_back(line); // another program's default stays
            }
            continue;
        }
        result.push_back(line);
    }
    closeSection();
    // With no such section in the file, closeSection had nowhere to insert, so heading and entry
    // go at the end, set off by a blank line.
    if (ours && !sectionSeen) {
        if (!result.empty() && !result.back().empty())
            result.emplace_back();
        result.emplace_back(kDefaultSection);
        result.push_back(mimeType + "=" + program_.desktopId);
    }
    // An unchanged list is not written again, so repeating a call leaves the file untouched. This
    // also covers removing an entry from a list that does not exist.
    if (result == lines)
        return true;
    return writeFile(mimeAppsPath(), joinLines(result), error);
}

bool FreedesktopAssociations::writeDesktopFile(std::string* error) const {
    std::string mimeTypes;
    // The types come from mimeapps.list on disk, so setDefault must have saved its change before
    // this runs.
    for (const std::string& type : ourDefaultTypes())
        mimeTypes += type + ";";
    const std::string stem = program_.desktopId.substr(0, program_.desktopId.rfind(".desktop"));
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" +
                              program_.name +
                              "\n"
                              "Exec=" +
                              execArgument(program_.executable) +
                              " %F\n"
                              "Icon=" +
                              stem +
                              "\n"
                              "Terminal=false\n"
                              "Categories=Development;IDE;\n"
                              // The window's class, so the desktop puts the window under this entry.
                              "StartupWMClass=talvor\n"
                              "MimeType=" +
                              mimeTypes + "\n";
    return writeFile(desktopFilePath(), entry, error);
}

void FreedesktopAssociations::refreshCaches() const {
    // The desktop reads its caches, not our files; the tools are optional.
    const std::vector<std::vector<std::string>> commands{
        {"update-mime-database", (dataHome() / "mime").string()},
        {"update-desktop-database", (dataHome() / "applications").string()}};
    for (const auto& argv : commands) {
        // The folder may not exist: associating an extension with a system type alone writes no
        // MIME package.
        if (!fs::is_directory(argv[1]))
            continue;
        Process process;
        Process::Options options;
        options.argv = argv;
        // A tool that does not start is passed over, and neither its absence nor its failure
        // changes the result of associate or unassociate.
        if (!process.start(options))
            continue;
        std::string output;
        std::string errors;
        // Output is read before the wait, since a tool blocked on a full pipe would never end.
        process.readToEnd(output, errors, kCacheToolWaitMs, 1 << 20);
        if (!process.wait(kCacheToolWaitMs))
            process.stop();
    }
}

// Chooses the type, makes this program its default, rewrites the desktop entry and refreshes the
// caches, stopping at the first write that fails. Steps already done are not undone, but the call
// can be repeated, because each step replaces its earlier result.
bool FreedesktopAssociations::associate(const std::string& extension, const std::string& typeName,
                                        bool productIcon, std::string* error) {
    if (extension.empty()) {
        if (error != nullptr)
            *error = "no extension";
        return false;
    }
    // A type the system already knows is used as it is; typeName and productIcon matter only for a
    // type of our own.
    std::string mimeType = systemMimeTypeOf(extension);
    if (mimeType.empty()) {
        std::vector<OwnType> types = readOwnTypes();
        // An earlier entry for the extension is taken out first, in whatever case it was written,
        // so associating again updates its name and icon and adds no duplicate.
        std::erase_if(types,
                      [&](const OwnType& type) { return lowered(type.extension) == lowered(extension); });
        const std::string stem = program_.desktopId.substr(0, program_.desktopId.rfind(".desktop"));
        mimeType = ownMimeType(extension);
        types.push_back({extension, mimeType, typeName, stem + (productIcon ? "-product" : "-document")});
        if (!writeOwnTypes(types, error))
            return false;
    }
    // The || keeps the order: the desktop entry is written only after the default has been saved.
    if (!setDefault(mimeType, true, error) || !writeDesktopFile(error))
        return false;
    refreshCaches();
    return true;
}

bool FreedesktopAssociations::unassociate(const std::string& extension, std::string* error) {
    if (extension.empty())
        return true;
    // Looked up before our own types are changed, because for such a type the name can be found
    // only in the package file.
    const std::string mimeType = mimeTypeOf(extension);
    // If another program has become the default since, setDefault leaves its line alone.
    if (!mimeType.empty() && !setDefault(mimeType, false, error))
        return false;
    std::vector<OwnType> types = readOwnTypes();
    const std::size_t before = types.size();
    std::erase_if(types, [&](const OwnType& type) { return lowered(type.extension) == lowered(extension); });
    // The sizes differ only if an entry of ours was removed, so the package file is not rewritten
    // for a system type.
    if (types.size() != before && !writeOwnTypes(types, error))
        return false;
    // Rewritten so that its MimeType list loses the type; an entry that was never created is not
    // created now.
    if (fs::exists(desktopFilePath()) && !writeDesktopFile(error))
        return false;
    refreshCaches();
    return true;
}

// The answer belongs to the MIME type, not the extension: if the system maps both "jpg" and "jpeg"
// to image/jpeg, both get the same answer.
bool FreedesktopAssociations::isAssociated(const std::string& extension) const {
    const std::string mimeType = mimeTypeOf(extension);
    if (mimeType.empty())
        return false;
    const std::vector<std::string> ours = ourDefaultTypes();
    return std::find(ours.begin(), ours.end(), mimeType) != ours.end();
}

} // namespace talvor::platform
