#pragma once

#include "project/settings/EditorTextStylesInDocuments.h"

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The program's settings: the user's options, view flags, the main window's placement, the
// completion list's size and the editor text styles, kept in "settings.xml" in the user's config
// folder. The file is read once at start-up; afterwards each writer replaces one child of the root
// (saveElement), re-reading the file so that what others wrote survives. UI thread only.
namespace talvor {

class ProfileRegistry;

struct WindowPoint {
    int x = 0;
    int y = 0;
};

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WindowPlacement {
    int length = 0;
    int flags = 2;
    int showCmd = 1;
    WindowPoint minPosition;
    WindowPoint maxPosition;
    // The frame's top-left corner and, from it, the size of the window inside the frame.
    WindowRect normalPosition{50, 50, 1050, 850};
};

struct TabAndIndent {
    int tabWidth = 4;
    int indentWidth = 4;
    int useSpace = 0;
    int backspaceUnindent = 0;
    int smartHome = 1;
    int smartIndent = 1;
};

class CGlobalSetting {
public:
    static constexpr int kUtf8CodePage = 65001;

    // The process's settings object, made with the defaults on the first call.
    static CGlobalSetting& getInstance();
    // Deletes the process's object; the next getInstance makes a new one.
    static void removeInstance();
    // settings.xml in the user's config folder.
    static std::string defaultSettingsPath();

    // An object with every default that reads and writes the given file.
    explicit CGlobalSetting(std::string settingsPath = defaultSettingsPath());
    CGlobalSetting(const CGlobalSetting&) = delete;
    CGlobalSetting& operator=(const CGlobalSetting&) = delete;

    const std::string& settingsPath() const { return settingsPath_; }

    // Text is UTF-8 throughout; the code page stays UTF-8.
    void useSystemCodePage();
    // Reads the whole file. A missing file leaves every value as it is; a file that is there but
    // does not parse or has no "settings" root is moved aside and the user told.
    void load();
    // Replaces every child of the root named like the element by a copy of it, appended last. A
    // damaged file is moved aside first, as load does. False with the reason when the file could not
    // be written; the old file is then untouched.
    // An element whose write failed is kept and written with the next one, and counts as unsaved
    // until then.
    bool saveElement(const TiXmlElement& element, std::string* error = nullptr);
    // Whether some settings were not written (a failed write of the options, profiles or view): the
    // exit asks about them.
    bool hasUnsavedElements() const { return !unsaved_.empty(); }
    // Writes the elements not written yet; false with the reason when the file still cannot be.
    bool saveUnsavedElements(std::string* error = nullptr);
    // Writes "displays", "startupWindowPlacement" and "autoComplete", in this order.
    bool saveView(std::string* error = nullptr);

    // The JDK and server profiles of the file, read into the registry. Without a readable file
    // a default JDK profile is made from a JDK found on the machine.
    void loadCompilers(ProfileRegistry& registry);
    void loadServers(ProfileRegistry& registry);
    // Writes the "compilers" element; false with the reason when the file could not be written.
    bool saveCompilers(const ProfileRegistry& registry, std::string* error = nullptr);
    // Writes the "servers" element and the GlassFish passwords' own file (never the settings file).
    bool saveServers(const ProfileRegistry& registry, std::string* error = nullptr);

    // The folder offered for new workspaces, projects and files: the trimmed default path, else the
    // user's data folder.
    std::string getDefaultFolder() const;
    // Seconds between automatic saves of the workspace (selector 1) or the documents (0); 0 never.
    std::int64_t getAutoSaveInterval(int selector) const;
    std::string getAntHome() const { return antHome; }

    // The path a damaged file was moved to by the last load or save; empty when none was.
    const std::string& movedAsidePath() const { return movedAsidePath_; }

    int codePage = kUtf8CodePage;
    bool showTabsAndSpace = false;
    bool showLineBreak = false;
    bool showLineNumber = true;
    bool showOccurrenceMarker = false;
    bool showStartUpPage = true;
    bool markCurrentLine = true;
    WindowPlacement startupWindowPlacement;
    std::string defaultpath;
    std::string associated;
    std::unique_ptr<EditorTextStylesInDocuments> documentTextStyles;
    std::unique_ptr<TabAndIndent> tabAndIndent;
    int maxRecentFile = 5;
    int maxRecentWorkspace = 5;
    // Read inverted from the file; the start-up toggle of the main frame puts it right.
    bool isFullScreenMode = true;
    bool useZemitDockingStyle = true;
    bool enableTabCloseButton = true;
    bool showChildFrameToolbar = true;
    bool foldMethods = false;
    bool foldInnerClasses = false;
    bool foldImports = false;
    bool foldJavadocs = false;
    bool foldComments = false;
    ColorRef curlineHighlight = 0xAAF56E;
    ColorRef breakpointHighlight = 0x8080FF;
    int initTimeout = 3000;
    int connTimeout = 3000;
    int port = 6000;
    bool saveBeforeExit = false;
    bool promptForBuild = true;
    bool showCompatibleFiles = true;
    bool showExternalFiles = true;
    bool loadLastOpenFiles = true;
    bool silentReload = false;
    int saveWorkspaceInterval = 15;
    int saveDocumentInterval = 15;
    bool useDefaultAnt = true;
    std::string antHome;
    bool quiet = false;
    bool verbose = false;
    bool keepgoing = false;
    int autoCompleteWidth = 250;
    int autoCompleteHeight = 100;

private:
    // The file's document when it holds a "settings" root; a damaged file is moved aside.
    enum class FileState { Loaded, Missing, MovedAside };
    FileState loadSettingsDocument(TiXmlDocument& document);
    void moveDamagedFileAside(const std::string& reason);
    void readOptions(const TiXmlElement& options);
    void readTextStyles(const TiXmlElement& fontAndColor);

    // Replaces each child of the root named like one of the elements, in order.
    bool writeElements(const std::vector<TiXmlElement>& elements, std::string* error);

    std::string settingsPath_;
    // Elements whose last write failed, newest of each name.
    std::vector<TiXmlElement> unsaved_;
    std::string movedAsidePath_;
    bool damageReported_ = false;
};

} // namespace talvor
