/*
 * Keeps the program-wide settings in memory and stores them as sections of one XML file. load()
 * fills the fields and leaves those of a missing section as they are. Saving goes through
 * saveElement() and writeElements(), which read the file again, replace the changed sections and
 * write the whole document back, so sections this class does not know survive. Sections whose
 * write failed wait in unsaved_ and go along with the next save. Compiler and server profiles
 * share the file but live in a ProfileRegistry the caller passes in.
 */
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ServerPasswordStore.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "core/UserReporter.h"
#include "platform/UserFolders.h"
#include "project/files/ProjectXml.h"
#include "project/settings/DocumentTypes.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/settings/ProfileRegistry.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace talvor {

namespace {

// A static inside the function is made on first use, so the slot is ready even for callers that
// run while other statics are being initialised.
std::unique_ptr<CGlobalSetting>& instanceSlot() {
    static std::unique_ptr<CGlobalSetting> instance;
    return instance;
}

// Clamped before the cast, so 3000000000 becomes 2147483647 instead of wrapping to a negative
// number.
int readNumber(const std::string& text) {
    const long long value = leadingNumber(text, 0);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// "#RRGGBB" as a COLORREF; any other text keeps the current colour.
ColorRef readColour(const std::string& text, ColorRef current) {
    // One to six hex digits pass, and a short text reads as if it had leading zeros: "#FF" is the
    // same as "#0000FF".
    if (text.size() < 2 || text.size() > 7 || text[0] != '#')
        return current;
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c))
            return current;
        // Each digit shifts the earlier ones up by four bits. "#1A2B3C" builds 0x1A2B3C, and the
        // swap below makes it 0x3C2B1A, with red in the low byte.
        rgb = rgb * 16 + static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return swapRedAndBlue(rgb);
}

// A missing attribute leaves the field alone, so the value it had before loading serves as the
// default.
void readInt(const TiXmlElement& element, const char* name, int& field) {
    if (auto text = xmlAttribute(element, name))
        field = readNumber(*text);
}

// True exactly for "1", when the attribute is there.
void readOneFlag(const TiXmlElement& element, const char* name, bool& field) {
    if (auto text = xmlAttribute(element, name))
        field = *text == "1";
}

void readText(const TiXmlElement& element, const char* name, std::string& field) {
    if (auto text = xmlAttribute(element, name))
        field = *text;
}

// The Workspace section keeps its flags as numbers.
void readNumberFlag(const TiXmlElement& element, const char* name, bool& field) {
    if (auto text = xmlAttribute(element, name))
        field = readNumber(*text) != 0;
}

std::string timestampForFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The format yields 15 characters for a four-digit year, well within the buffer with its
    // terminator.
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

} // namespace

// Creating the object does not read the file; load() must be called for that. After
// removeInstance() the next call makes a fresh object with default values, and references taken
// earlier are dangling.
CGlobalSetting& CGlobalSetting::getInstance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<CGlobalSetting>();
    return *slot;
}

void CGlobalSetting::removeInstance() {
    instanceSlot().reset();
    TLOG_INFO(logcat::Unspecified, "CGlobalSetting::removeInstance() called(It should be called ONLY when "
                                   "exiting the whole application)");
}

std::string CGlobalSetting::defaultSettingsPath() {
    return (platform::UserFolders::config() / "settings.xml").string();
}

// The style sets get their defaults here because readTextStyles() only overwrites what the file
// names; a later load() lays the user's choices over them.
CGlobalSetting::CGlobalSetting(std::string settingsPath)
    : documentTextStyles(std::make_unique<EditorTextStylesInDocuments>()),
      tabAndIndent(std::make_unique<TabAndIndent>()), settingsPath_(std::move(settingsPath)) {
    documentTextStyles->setDefaults();
}

void CGlobalSetting::useSystemCodePage() {
    // Files, the editing component and the model all hold UTF-8 here.
    codePage = kUtf8CodePage;
}

// Renames the settings file so that the next save can write a new one without destroying what the
// user had. The reason goes into the message shown to the user.
void CGlobalSetting::moveDamagedFileAside(const std::string& reason) {
    std::string target = settingsPath_ + ".damaged-" + timestampForFileName();
    std::error_code error;
    // The time stamp counts whole seconds, so a second damaged file within the same second gets
    // "-1" after its stamp, the next one "-2". If the check itself fails, exists() returns false
    // and the loop ends.
    for (int attempt = 1; std::filesystem::exists(target, error); ++attempt)
        target = settingsPath_ + ".damaged-" + timestampForFileName() + "-" + std::to_string(attempt);
    std::filesystem::rename(settingsPath_, target, error);
    if (error) {
        TLOG_ERROR(logcat::SaveFile, "cannot move the damaged settings file "
                                         << settingsPath_ << " aside: " << error.message());
        // An empty target records that the move failed; the message then names the settings file
        // itself as the place where the old content is.
        target.clear();
    }
    movedAsidePath_ = target;
    // The user is told once per object, while later damaged files are still moved and their new
    // path recorded.
    if (damageReported_)
        return;
    damageReported_ = true;
    reportToUser(ReportKind::Warning,
                 formatResourceString(resources::IDS_SETTINGS_FILE_DAMAGED,
                                      {settingsPath_, reason, target.empty() ? settingsPath_ : target}));
}

// Every read of the settings file comes through here. Only for Loaded may a caller rely on a
// "settings" element being present; in the other two cases it has to do without one or, like
// writeElements(), add its own.
CGlobalSetting::FileState CGlobalSetting::loadSettingsDocument(TiXmlDocument& document) {
    const XmlLoadResult result = loadXmlFile(settingsPath_, document);
    // A missing file is normal on a first run, so nothing is moved or reported.
    if (result.status == XmlLoadResult::Status::Missing)
        return FileState::Missing;
    if (!result.loaded()) {
        moveDamagedFileAside(result.error);
        document.Clear();
        return FileState::MovedAside;
    }
    // Well-formed XML with another root counts as damaged too, since its content would otherwise
    // be mixed with the settings on the next save.
    if (document.FirstChildElement("settings") == nullptr) {
        moveDamagedFileAside("no \"settings\" element");
        document.Clear();
        return FileState::MovedAside;
    }
    return FileState::Loaded;
}

void CGlobalSetting::load() {
    TiXmlDocument document;
    // Without a usable file every field keeps the value it has now.
    if (loadSettingsDocument(document) != FileState::Loaded)
        return;
    const TiXmlElement* root = document.FirstChildElement("settings");
    if (const TiXmlElement* options = root->FirstChildElement("options"))
        readOptions(*options);
    if (const TiXmlElement* displays = root->FirstChildElement("displays")) {
        if (const TiXmlElement* view = displays->FirstChildElement("view")) {
            // Once the "view" element exists, a missing attribute does not keep the old value.
            // Flags compared with "1" turn off, while showLineNumber and showStartUpPage, compared
            // with "0", turn on.
            showTabsAndSpace = xmlAttribute(*view, "showTabsAndSpace").value_or("") == "1";
            showLineBreak = xmlAttribute(*view, "showLineBreak").value_or("") == "1";
            showOccurrenceMarker = xmlAttribute(*view, "showOccurrenceMarker").value_or("") == "1";
            markCurrentLine = xmlAttribute(*view, "markCurrentLine").value_or("") == "1";
            showLineNumber = xmlAttribute(*view, "showLineNumber").value_or("") != "0";
            showStartUpPage = xmlAttribute(*view, "showStartUpPage").value_or("") != "0";
            // Inverted: the main frame's start-up toggle turns it back to the stored mode.
            isFullScreenMode = xmlAttribute(*view, "isFullScreenMode").value_or("") != "1";
        }
    }
    if (const TiXmlElement* placement = root->FirstChildElement("startupWindowPlacement")) {
        WindowPlacement& p = startupWindowPlacement;
        readInt(*placement, "flag", p.flags);
        readInt(*placement, "length", p.length);
        readInt(*placement, "rcNormalPosition.bottom", p.normalPosition.bottom);
        readInt(*placement, "rcNormalPosition.left", p.normalPosition.left);
        readInt(*placement, "rcNormalPosition.right", p.normalPosition.right);
        readInt(*placement, "rcNormalPosition.top", p.normalPosition.top);
        readInt(*placement, "showCmd", p.showCmd);
    }
    if (const TiXmlElement* autoComplete = root->FirstChildElement("autoComplete")) {
        readInt(*autoComplete, "width", autoCompleteWidth);
        readInt(*autoComplete, "height", autoCompleteHeight);
    }
}

void CGlobalSetting::readOptions(const TiXmlElement& options) {
    if (const TiXmlElement* general = options.FirstChildElement("General")) {
        // Unlike the number fields below, a missing attribute empties the path, and
        // getDefaultFolder() then falls back to the documents folder.
        defaultpath = xmlAttribute(*general, "defaultpath").value_or("");
        readInt(*general, "maxRecentFile", maxRecentFile);
        readInt(*general, "maxRecentWorkspace", maxRecentWorkspace);
        readOneFlag(*general, "useZemitDockingStyle", useZemitDockingStyle);
        readOneFlag(*general, "enableTabCloseButton", enableTabCloseButton);
        readOneFlag(*general, "silentReload", silentReload);
        readOneFlag(*general, "showChildFrameToolbar", showChildFrameToolbar);
    }
    if (const TiXmlElement* documentType = options.FirstChildElement("DocumentType"))
        associated = xmlAttribute(*documentType, "associated").value_or("");
    if (const TiXmlElement* editor = options.FirstChildElement("editor")) {
        if (const TiXmlElement* fontAndColor = editor->FirstChildElement("font_and_color"))
            readTextStyles(*fontAndColor);
        if (const TiXmlElement* tabs = editor->FirstChildElement("tab_and_indent")) {
            readInt(*tabs, "tabWidth", tabAndIndent->tabWidth);
            readInt(*tabs, "indentWidth", tabAndIndent->indentWidth);
            // These two are assigned whether or not the attribute is there; smartIndent and
            // smartHome keep their value when it is missing.
            tabAndIndent->useSpace = xmlFlag(*tabs, "useSpace") ? 1 : 0;
            tabAndIndent->backspaceUnindent = xmlFlag(*tabs, "backspaceUnindent") ? 1 : 0;
            if (auto text = xmlAttribute(*tabs, "smartIndent"))
                tabAndIndent->smartIndent = *text == "1" ? 1 : 0;
            if (auto text = xmlAttribute(*tabs, "smartHome"))
                tabAndIndent->smartHome = *text == "1" ? 1 : 0;
        }
        if (const TiXmlElement* folding = editor->FirstChildElement("folding")) {
            readOneFlag(*folding, "foldMethods", foldMethods);
            readOneFlag(*folding, "foldInnerClasses", foldInnerClasses);
            readOneFlag(*folding, "foldImports", foldImports);
            readOneFlag(*folding, "foldJavadocs", foldJavadocs);
            readOneFlag(*folding, "foldComments", foldComments);
        }
        if (const TiXmlElement* highlight = editor->FirstChildElement("highlight")) {
            if (auto text = xmlAttribute(*highlight, "curlineHighlight"))
                curlineHighlight = readColour(*text, curlineHighlight);
            if (auto text = xmlAttribute(*highlight, "breakpointHighlight"))
                breakpointHighlight = readColour(*text, breakpointHighlight);
        }
    }
    if (const TiXmlElement* debugger = options.FirstChildElement("Debugger")) {
        readInt(*debugger, "initTimeout", initTimeout);
        readInt(*debugger, "connTimeout", connTimeout);
        readInt(*debugger, "port", port);
    }
    if (const TiXmlElement* workspace = options.FirstChildElement("Workspace")) {
        readNumberFlag(*workspace, "promptForBuild", promptForBuild);
        readNumberFlag(*workspace, "saveBeforeExit", saveBeforeExit);
        readNumberFlag(*workspace, "showExternalFiles", showExternalFiles);
        // Both intervals are positions in the table of getAutoSaveInterval(), not minutes: a
        // stored 4 means 10 minutes.
        readInt(*workspace, "saveWorkspaceInterval", saveWorkspaceInterval);
        readInt(*workspace, "saveDocumentInterval", saveDocumentInterval);
        readNumberFlag(*workspace, "loadLastOpenFiles", loadLastOpenFiles);
        readNumberFlag(*workspace, "showCompatibleFiles", showCompatibleFiles);
    }
    if (const TiXmlElement* ant = options.FirstChildElement("Ant")) {
        readOneFlag(*ant, "useDefaultAnt", useDefaultAnt);
        readText(*ant, "antHome", antHome);
        readOneFlag(*ant, "quiet", quiet);
        readOneFlag(*ant, "verbose", verbose);
        readOneFlag(*ant, "keepgoing", keepgoing);
    }
}

void CGlobalSetting::readTextStyles(const TiXmlElement& fontAndColor) {
    for (const TiXmlElement* document = fontAndColor.FirstChildElement("document"); document != nullptr;
         document = document->NextSiblingElement("document")) {
        int id = -1;
        // A document type this program does not know is skipped, and the ones after it are still
        // read.
        if (!findDocumentTypeId(xmlAttribute(*document, "type").value_or(""), id))
            continue;
        // The result is used without a check, so each id that findDocumentTypeId() reports must
        // have a style set.
        EditorTextStyles& set = *documentTextStyles->get(id);
        // Keywords are replaced even when the attribute is missing, which leaves them empty.
        set.setKeywords(xmlAttribute(*document, "keywords").value_or(""));
        set.setCommentKeywords(xmlAttribute(*document, "commentKeywords").value_or(""));
        // The loop follows the styles of the set, not the elements of the file, so an unknown
        // style element is ignored and a style without an element keeps its defaults.
        for (std::size_t i = 0; i < set.size(); ++i) {
            EditorTextStyle& style = set.at(i);
            const TiXmlElement* element = document->FirstChildElement(style.key.c_str());
            if (element == nullptr)
                continue;
            if (auto text = xmlAttribute(*element, "fore"))
                style.fore = readColour(*text, style.fore);
            if (auto text = xmlAttribute(*element, "back"))
                style.back = readColour(*text, style.back);
            if (auto text = xmlAttribute(*element, "size"))
                style.size = readNumber(*text);
            readText(*element, "face", style.face);
            style.bold = xmlFlag(*element, "bold");
            style.italic = xmlFlag(*element, "italic");
            style.underline = xmlFlag(*element, "underline");
        }
    }
}

// Writes one section together with those that failed earlier. If "servers" could not be written
// and "displays" is saved next, both go into the file in one write. A waiting section with the
// same name is dropped first, because the new one replaces it.
bool CGlobalSetting::saveElement(const TiXmlElement& element, std::string* error) {
    std::vector<TiXmlElement> elements;
    for (const TiXmlElement& waiting : unsaved_)
        if (std::string(waiting.Value()) != element.Value())
            elements.push_back(waiting);
    elements.push_back(element);
    // All sections go out in a single file write, so one success settles the whole waiting list.
    // On failure the new section joins that list.
    if (writeElements(elements, error)) {
        unsaved_.clear();
        return true;
    }
    // Settings without a file (kept in memory only) have nothing to write again later.
    if (!settingsPath_.empty())
        unsaved_ = std::move(elements);
    return false;
}

// Tries the waiting sections again without adding a new one. Nothing waiting counts as success,
// and after a failure the list is kept for another try.
bool CGlobalSetting::saveUnsavedElements(std::string* error) {
    if (unsaved_.empty())
        return true;
    if (!writeElements(unsaved_, error))
        return false;
    unsaved_.clear();
    return true;
}

bool CGlobalSetting::writeElements(const std::vector<TiXmlElement>& elements, std::string* error) {
    TiXmlDocument document;
    // The file is read again on each write, so sections changed on disk since load() are carried
    // over. When it is missing or was moved aside, a new document starts with only the root.
    if (loadSettingsDocument(document) != FileState::Loaded)
        document.InsertEndChild(TiXmlElement("settings"));
    TiXmlElement* root = document.FirstChildElement("settings");
    for (const TiXmlElement& element : elements) {
        for (TiXmlElement* child = root->FirstChildElement(element.Value()); child != nullptr;) {
            // RemoveChild() deletes the node, so its successor must be fetched first. The loop
            // removes all sections of that name, which also clears duplicates, and the new one
            // goes to the end.
            TiXmlElement* next = child->NextSiblingElement(element.Value());
            root->RemoveChild(child);
            child = next;
        }
        root->InsertEndChild(element);
    }
    const std::filesystem::path folder = std::filesystem::path(settingsPath_).parent_path();
    // A path without a folder part has an empty parent, and then there is nothing to create.
    if (!folder.empty() && !platform::UserFolders::create(folder)) {
        if (error != nullptr)
            *error = "cannot create the folder " + folder.string();
        TLOG_ERROR(logcat::SaveFile, "cannot create the folder " << folder.string());
        return false;
    }
    // Collected in a local text because the log needs the reason even when the caller passes no
    // error pointer.
    std::string reason;
    if (!saveXmlFile(document, settingsPath_, &reason)) {
        TLOG_ERROR(logcat::SaveFile, reason);
        if (error != nullptr)
            *error = reason;
        return false;
    }
    return true;
}

// Makes three separate saves, each of which reads and writes the whole file. The first failure
// ends the method: if "displays" fails, it waits in unsaved_, and the other two sections are not
// attempted in this call.
bool CGlobalSetting::saveView(std::string* error) {
    TiXmlElement view("view");
    view.SetAttribute("showTabsAndSpace", xmlFlagText(showTabsAndSpace));
    view.SetAttribute("showLineBreak", xmlFlagText(showLineBreak));
    view.SetAttribute("showLineNumber", xmlFlagText(showLineNumber));
    view.SetAttribute("showOccurrenceMarker", xmlFlagText(showOccurrenceMarker));
    view.SetAttribute("showStartUpPage", xmlFlagText(showStartUpPage));
    view.SetAttribute("isFullScreenMode", xmlFlagText(isFullScreenMode));
    view.SetAttribute("markCurrentLine", xmlFlagText(markCurrentLine));
    TiXmlElement displays("displays");
    displays.SetAttribute("version", getProjectFormatVersion());
    displays.InsertEndChild(view);
    if (!saveElement(displays, error))
        return false;

    const WindowPlacement& p = startupWindowPlacement;
    TiXmlElement placement("startupWindowPlacement");
    placement.SetAttribute("flag", p.flags);
    placement.SetAttribute("length", p.length);
    placement.SetAttribute("rcNormalPosition.bottom", p.normalPosition.bottom);
    placement.SetAttribute("rcNormalPosition.left", p.normalPosition.left);
    placement.SetAttribute("rcNormalPosition.right", p.normalPosition.right);
    placement.SetAttribute("rcNormalPosition.top", p.normalPosition.top);
    placement.SetAttribute("showCmd", p.showCmd);
    if (!saveElement(placement, error))
        return false;

    TiXmlElement autoComplete("autoComplete");
    autoComplete.SetAttribute("width", autoCompleteWidth);
    autoComplete.SetAttribute("height", autoCompleteHeight);
    return saveElement(autoComplete, error);
}

void CGlobalSetting::loadCompilers(ProfileRegistry& registry) {
    TiXmlDocument document;
    if (loadSettingsDocument(document) != FileState::Loaded) {
        // The default JDK profile is made only when there is no usable settings file. A loaded
        // file without a "compilers" section adds no profiles, so a user's empty list stays empty.
        createDefaultJdkProfile(registry, *this);
    } else if (const TiXmlElement* compilers =
                   document.FirstChildElement("settings")->FirstChildElement("compilers")) {
        registry.readCompilers(*compilers);
    }
    // When no default has been set, the first profile takes that place; with an empty registry
    // there is still no default.
    if (registry.defaultCompiler() == nullptr && !registry.compilers().empty())
        registry.setDefaultCompiler(registry.compilers().front().get());
}

void CGlobalSetting::loadServers(ProfileRegistry& registry) {
    TiXmlDocument document;
    if (loadSettingsDocument(document) == FileState::Loaded) {
        if (const TiXmlElement* servers =
                document.FirstChildElement("settings")->FirstChildElement("servers"))
            registry.readServers(*servers);
    }
    if (registry.defaultServer() == nullptr && !registry.servers().empty())
        registry.setDefaultServer(registry.servers().front().get());
    // Must come after the profiles are read, because the "servers" section holds no credentials
    // and the store fills them into profiles already in the registry. It runs even when the
    // settings file could not be loaded.
    ServerPasswordStore(ServerPasswordStore::besideSettings(settingsPath_)).loadInto(registry);
}

bool CGlobalSetting::saveCompilers(const ProfileRegistry& registry, std::string* error) {
    return saveElement(registry.compilersElement(), error);
}

bool CGlobalSetting::saveServers(const ProfileRegistry& registry, std::string* error) {
    // The profiles are written first; if that fails, the password store is left as it was. A
    // failure of the store alone also returns false, although the profiles are already in the
    // file.
    if (!saveElement(registry.serversElement(), error))
        return false;
    return ServerPasswordStore(ServerPasswordStore::besideSettings(settingsPath_)).save(registry, error);
}

// Trims blanks only, not tabs. For "  /src " the first kept position is 2 and the last is 5, so
// four characters, "/src", are returned. A text that is empty or all blanks gives the documents
// folder.
std::string CGlobalSetting::getDefaultFolder() const {
    const std::size_t first = defaultpath.find_first_not_of(' ');
    if (first == std::string::npos)
        return platform::UserFolders::documents().string();
    const std::size_t last = defaultpath.find_last_not_of(' ');
    return defaultpath.substr(first, last - first + 1);
}

// Returns seconds. Selector 1 takes the workspace interval and 0 the document interval; another
// selector keeps index 0, which is one minute or 60.
std::int64_t CGlobalSetting::getAutoSaveInterval(int selector) const {
    static constexpr int kMinutes[] = {1, 2, 3, 5, 10, 15, 20, 25, 30, 45, 60, 120, 180, 240, 300};
    int index = 0;
    if (selector == 1)
        index = saveWorkspaceInterval;
    else if (selector == 0)
        index = saveDocumentInterval;
    // The table has 15 entries, so 0 to 14 are valid. Index 4 gives 10 minutes, returned as 600,
    // while a stored number outside the range gives 0 instead of reading past the table.
    if (index < 0 || index >= static_cast<int>(std::size(kMinutes)))
        return 0;
    return static_cast<std::int64_t>(kMinutes[index]) * 60;
}

} // namespace talvor
