/*
 * Checks the settings object, its style tables and the profiles loaded from the same XML file.
 * Loading fills public fields from the file's elements, with rules for absent or odd values that
 * differ from field to field; saving replaces whole elements and leaves the rest of the file. The
 * tests follow a file through its states: missing, damaged, unwritable and written again. The last
 * ones load JDK and server profiles into a registry and activate them, which hands class path
 * lists to callbacks. Tests that touch files do so in a temporary folder, and those that depend on
 * environment variables set them through a scoped helper.
 */
#include "ProjectTestBed.h"
#include "core/String.h"
#include "core/UserReporter.h"
#include "project/files/ProjectXml.h"
#include "project/servers/AdmServer.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/DocumentTypes.h"
#include "project/settings/JdkProfileActivation.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::expectGolden;
using testsupport::fixturePath;
using testsupport::readFileBytes;
using testsupport::ScopedEnvironment;
using testsupport::TemporaryFolder;

// Installs itself as the program's one reporter for as long as it lives. The destructor sets none
// rather than the previous one, so two of these must not overlap.
class RecordingReporter : public UserReporter {
public:
    RecordingReporter() { setUserReporter(this); }
    ~RecordingReporter() override { setUserReporter(nullptr); }
    void report(ReportKind, const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Tests write to the copy, which leaves the fixture as it was. The target name is fixed and
// copy_file fails on an existing file, so a folder takes one fixture.
std::string copyFixture(const TemporaryFolder& folder, const std::string& name) {
    const std::string path = folder / "settings.xml";
    fs::copy_file(fixturePath(name), path);
    return path;
}

// Makes a folder that JDK discovery takes for a JDK home: bin/javac and the given class archives.
std::string makeJdkHome(const TemporaryFolder& folder, const std::string& name,
                        const std::vector<std::string>& archives) {
    // The content is never run; the permissions below make the file executable, like a real javac.
    const std::string javac = folder.write(name + "/bin/javac", "#!/bin/sh\n");
    fs::permissions(javac, fs::perms::owner_all);
    // Two bytes are enough, since these tests depend on which archives exist and not on what is
    // inside them.
    for (const std::string& archive : archives)
        folder.write(name + "/" + archive, "PK");
    return folder / name;
}

TEST(TextStylesTest, DefaultsAndTheirRestore) {
    EditorTextStylesInDocuments styles;
    styles.setDefaults();
    // The position is the document type's id: java is 1 with 5 styles, css is 6 with 13.
    const std::vector<std::size_t> counts{14, 5, 4, 4, 6, 3, 13};
    for (int id = 0; id < EditorTextStylesInDocuments::count(); ++id) {
        const EditorTextStyles& set = *styles.get(id);
        // Stops the test on a wrong size, because the loop below indexes the table of entries up
        // to that size.
        ASSERT_EQ(set.size(), counts[static_cast<std::size_t>(id)]) << id;
        const auto entries = textStyleEntries(id);
        for (std::size_t i = 0; i < set.size(); ++i) {
            // A style set runs parallel to the table of entries: the same index means the same
            // style in both.
            EXPECT_EQ(set.at(i).key, entries[i].key);
            EXPECT_EQ(set.at(i).name, entries[i].displayName);
            EXPECT_EQ(set.at(i).styleNumber, entries[i].styleNumber);
        }
    }
    // The ids run from 0 to 6, so 7 is the first one past the end; ids outside give null instead
    // of a neighbouring set.
    EXPECT_EQ(styles.get(7), nullptr);
    EXPECT_EQ(styles.get(-1), nullptr);

    const EditorTextStyles& generic = *styles.get(kDocGeneric);
    // Colours hold blue in the high byte and red in the low one: 0x800000 is dark blue, 0x0000FF
    // is red and 0xE0FFFF a light yellow.
    EXPECT_EQ(generic.at(5).fore, 0x800000u);
    EXPECT_TRUE(generic.at(5).bold);
    EXPECT_EQ(generic.at(12).back, 0xE0FFFFu);
    EXPECT_TRUE(generic.at(13).underline);
    EXPECT_EQ(generic.at(13).fore, 0x0000FFu);
    EXPECT_EQ(generic.at(0).face, "Courier New");
    EXPECT_EQ(generic.at(0).size, 11);
    EXPECT_TRUE(generic.getKeywords().empty());
    EXPECT_EQ(styles.get(kDocJava)->getKeywords().size(), 343u);
    EXPECT_EQ(styles.get(kDocJava)->getCommentKeywords().size(), 109u);
    EXPECT_EQ(styles.get(kDocJs)->getKeywords().size(), 190u);
    // JSP uses the Java keyword list, so a change to the one default must reach the other.
    EXPECT_EQ(styles.get(kDocJsp)->getKeywords(), styles.get(kDocJava)->getKeywords());
    EXPECT_TRUE(styles.get(kDocCss)->at(0).italic);
    EXPECT_EQ(styles.get(kDocCss)->at(11).fore, 0x000080u);
    // HTML and XML begin with the same four styles in key, colour and weight; a change to one
    // table has to be made in the other as well.
    for (std::size_t i = 0; i < 4; ++i) {
        const EditorTextStyle& html = styles.get(kDocHtml)->at(i);
        const EditorTextStyle& xml = styles.get(kDocXml)->at(i);
        EXPECT_EQ(html.key, xml.key);
        EXPECT_EQ(html.fore, xml.fore);
        EXPECT_EQ(html.bold, xml.bold);
    }

    // A second call restores looks and keywords in place.
    EditorTextStyle& keyword = styles.get(kDocGeneric)->at(5);
    // setDefaults must write into the existing styles rather than build new ones. Code may hold on
    // to a style, as the reference here does: it is read again after the call.
    const EditorTextStyle* address = &keyword;
    keyword.fore = 0x123456;
    keyword.face = "Other";
    keyword.bold = false;
    // One list that is empty by default gets text and one that is full is emptied, so the restore
    // is seen to work both ways.
    styles.get(kDocGeneric)->setKeywords("x y");
    styles.get(kDocJava)->setKeywords("");
    styles.setDefaults();
    EXPECT_EQ(&styles.get(kDocGeneric)->at(5), address);
    EXPECT_EQ(keyword.fore, 0x800000u);
    EXPECT_EQ(keyword.face, "Courier New");
    EXPECT_TRUE(keyword.bold);
    EXPECT_TRUE(styles.get(kDocGeneric)->getKeywords().empty());
    EXPECT_EQ(styles.get(kDocJava)->getKeywords().size(), 343u);
    // Still 14: a second call must not append the defaults to those already there.
    EXPECT_EQ(styles.get(kDocGeneric)->size(), 14u);

    // A value no type has, so it can be seen that a failed lookup leaves the caller's variable
    // alone.
    int id = -7;
    EXPECT_FALSE(findDocumentTypeId("JS", id));
    EXPECT_EQ(id, -7);
    EXPECT_TRUE(findDocumentTypeId("css", id));
    EXPECT_EQ(id, 6);
}

TEST(SettingsTest, NewObjectHasTheDefaults) {
    TemporaryFolder folder;
    ScopedEnvironment environment;
    // Points home and configuration into the temporary folder, so the default folder can be
    // predicted and the settings of the user running the tests play no part.
    environment.set("HOME", folder / "home");
    environment.set("XDG_CONFIG_HOME", folder / "config");
    CGlobalSetting settings(folder / "settings.xml");
    // There is no file at the path yet. Loading then keeps the constructor's values and, as
    // checked further down, does not create the file.
    settings.load();
    EXPECT_EQ(settings.codePage, 65001);
    EXPECT_FALSE(settings.showTabsAndSpace);
    EXPECT_TRUE(settings.showLineNumber);
    EXPECT_TRUE(settings.isFullScreenMode);
    EXPECT_EQ(settings.startupWindowPlacement.flags, 2);
    EXPECT_EQ(settings.startupWindowPlacement.showCmd, 1);
    EXPECT_EQ(settings.startupWindowPlacement.normalPosition.right, 1050);
    EXPECT_EQ(settings.startupWindowPlacement.normalPosition.bottom, 850);
    EXPECT_EQ(settings.tabAndIndent->tabWidth, 4);
    EXPECT_EQ(settings.tabAndIndent->smartHome, 1);
    EXPECT_EQ(settings.maxRecentFile, 5);
    EXPECT_EQ(settings.curlineHighlight, 0xAAF56Eu);
    EXPECT_EQ(settings.breakpointHighlight, 0x8080FFu);
    EXPECT_EQ(settings.port, 6000);
    EXPECT_TRUE(settings.promptForBuild);
    EXPECT_FALSE(settings.silentReload);
    EXPECT_EQ(settings.saveWorkspaceInterval, 15);
    EXPECT_TRUE(settings.useDefaultAnt);
    EXPECT_EQ(settings.autoCompleteWidth, 250);
    EXPECT_EQ(settings.autoCompleteHeight, 100);
    EXPECT_EQ(settings.documentTextStyles->get(kDocCss)->size(), 13u);
    EXPECT_EQ(settings.getDefaultFolder(), (fs::path(folder / "home") / "TALVOR Pro").string());
    // Blanks count as no folder, so the answer falls back to the one under the home, as with an
    // unset option.
    settings.defaultpath = "   ";
    EXPECT_EQ(settings.getDefaultFolder(), (fs::path(folder / "home") / "TALVOR Pro").string());
    // Trimming is the getter's answer, not a change of the option.
    EXPECT_EQ(settings.defaultpath, "   ");
    EXPECT_FALSE(fs::exists(folder / "settings.xml"));

    struct Interval {
        int workspaceIndex;
        int selector;
        std::int64_t seconds;
    };
    // The index selects a step, not a number of minutes: 3 gives 300 seconds, 10 an hour, 14 five
    // hours. Index 15, which is also the default, and 99 beyond it give 0. With selector 7 the
    // stored index 3 is not used and the answer is 60.
    for (const Interval& row : std::vector<Interval>{
             {3, 1, 300}, {10, 1, 3600}, {14, 1, 18000}, {15, 1, 0}, {99, 1, 0}, {3, 7, 60}, {0, 1, 60}}) {
        settings.saveWorkspaceInterval = row.workspaceIndex;
        EXPECT_EQ(settings.getAutoSaveInterval(row.selector), row.seconds) << row.workspaceIndex;
    }
}

TEST(SettingsTest, ReaderRules) {
    TemporaryFolder folder;
    CGlobalSetting settings(copyFixture(folder, "settings-reader.xml"));
    // Both start away from their defaults to tell "absent is 0" from "absent is unchanged".
    // useSpace goes from 1 to 0 on loading, while smartHome stays 0 and does not return to its
    // default of 1.
    settings.tabAndIndent->useSpace = 1;
    settings.tabAndIndent->smartHome = 0;
    settings.load();

    // The field keeps the blanks as stored; the getter trims them on the way out.
    EXPECT_EQ(settings.defaultpath, "  /home/ann/work  ");
    EXPECT_EQ(settings.getDefaultFolder(), "/home/ann/work");
    EXPECT_EQ(settings.maxRecentFile, 9);
    // Negative numbers are taken over as they stand: reading does no range check.
    EXPECT_EQ(settings.maxRecentWorkspace, -3);
    EXPECT_FALSE(settings.useZemitDockingStyle);
    EXPECT_FALSE(settings.enableTabCloseButton); // "yes" is not "1"
    EXPECT_TRUE(settings.silentReload);
    EXPECT_TRUE(settings.showChildFrameToolbar); // absent: unchanged
    EXPECT_EQ(settings.associated, ".java;.jsp");

    const EditorTextStyles& java = *settings.documentTextStyles->get(kDocJava);
    EXPECT_EQ(java.getKeywords(), "foo bar");
    EXPECT_EQ(java.getCommentKeywords(), ""); // absent: empty
    const EditorTextStyle& docKeyword = java.at(0);
    EXPECT_EQ(docKeyword.fore, 0x0000FFu); // #FF0000 is red
    // The file writes red first, the field holds it last, so #00FF80 becomes 0x80FF00.
    EXPECT_EQ(docKeyword.back, 0x80FF00u);
    // Text that is no number reads as 0 and does not keep the default size.
    EXPECT_EQ(docKeyword.size, 0); // "abc"
    EXPECT_EQ(docKeyword.face, "DejaVu Sans Mono");
    EXPECT_TRUE(docKeyword.bold);
    EXPECT_FALSE(docKeyword.italic);
    // Texts that are not "#" and hex keep the colour.
    EXPECT_EQ(java.at(2).fore, 0x800080u);
    EXPECT_EQ(java.at(2).back, 0xFFFFFFu);
    // Loading overwrites existing styles and adds none, so the set still has its five.
    EXPECT_EQ(java.size(), 5u);
    // "JS" is no type: the JavaScript set keeps its defaults.
    EXPECT_EQ(settings.documentTextStyles->get(kDocJs)->getKeywords().size(), 190u);

    EXPECT_EQ(settings.tabAndIndent->tabWidth, 8);
    EXPECT_EQ(settings.tabAndIndent->indentWidth, 4);
    EXPECT_EQ(settings.tabAndIndent->useSpace, 0); // always read: absent is 0
    EXPECT_EQ(settings.tabAndIndent->backspaceUnindent, 0);
    EXPECT_EQ(settings.tabAndIndent->smartIndent, 0);
    EXPECT_EQ(settings.tabAndIndent->smartHome, 0); // absent: unchanged
    EXPECT_TRUE(settings.foldMethods);
    EXPECT_FALSE(settings.foldImports);
    // The same byte swap outside the style sets: #010203 gives 0x030201.
    EXPECT_EQ(settings.curlineHighlight, 0x030201u);
    // This is the default colour, unchanged by loading.
    EXPECT_EQ(settings.breakpointHighlight, 0x8080FFu);
    EXPECT_EQ(settings.port, 7000);
    EXPECT_EQ(settings.initTimeout, 12);
    EXPECT_EQ(settings.connTimeout, 3000);
    EXPECT_FALSE(settings.promptForBuild);
    EXPECT_TRUE(settings.saveBeforeExit); // numbers: non-zero is true
    // Flags stored as numbers follow another rule than those compared with "1": zero is false and
    // other values are true.
    EXPECT_FALSE(settings.loadLastOpenFiles);
    EXPECT_EQ(settings.saveWorkspaceInterval, 3);
    EXPECT_FALSE(settings.useDefaultAnt);
    EXPECT_EQ(settings.getAntHome(), "/opt/ant");
    EXPECT_TRUE(settings.verbose);
    EXPECT_FALSE(settings.quiet);

    EXPECT_FALSE(settings.showTabsAndSpace); // "yes" is not "1"
    EXPECT_TRUE(settings.showLineBreak);
    EXPECT_TRUE(settings.showLineNumber); // anything but "0"
    EXPECT_FALSE(settings.showStartUpPage);
    EXPECT_TRUE(settings.markCurrentLine == false); // absent compares with "1"
    EXPECT_FALSE(settings.isFullScreenMode);        // stored "1", read inverted
    // The default is 2, so the 0 shows that the placement was taken from the file.
    EXPECT_EQ(settings.startupWindowPlacement.flags, 0);
    EXPECT_EQ(settings.startupWindowPlacement.showCmd, 3);
    EXPECT_EQ(settings.startupWindowPlacement.normalPosition.left, 10);
    EXPECT_EQ(settings.startupWindowPlacement.normalPosition.top, 50);
    EXPECT_EQ(settings.startupWindowPlacement.normalPosition.bottom, 700);
    EXPECT_EQ(settings.autoCompleteWidth, 400);
    // The width was changed by the file, the height is still the default of 100.
    EXPECT_EQ(settings.autoCompleteHeight, 100);
}

TEST(SettingsTest, SaveElementReplacesItsNamesakesAndSaveViewAppendsThree) {
    TemporaryFolder folder;
    CGlobalSetting settings(copyFixture(folder, "settings-before-save.xml"));
    settings.load();
    EXPECT_EQ(settings.maxRecentFile, 7); // the first "options" is the one read
    TiXmlElement options("options");
    // The element carries the format version because loading may treat files of older versions
    // differently, as the compiler profiles show.
    options.SetAttribute("version", getProjectFormatVersion());
    TiXmlElement general("General");
    general.SetAttribute("maxRecentFile", 3);
    // TinyXML inserts a copy, so attributes must be set on the child before this call; later
    // changes to it would not reach the parent.
    options.InsertEndChild(general);
    // The fixture holds more than one "options" element. All of them give way to this one,
    // otherwise an older namesake standing first would be the one read.
    ASSERT_TRUE(settings.saveElement(options));
    settings.showLineBreak = true;
    settings.autoCompleteWidth = 321;
    // saveView takes its values from the object's fields, unlike saveElement, which writes just
    // the element it is handed.
    ASSERT_TRUE(settings.saveView());
    expectGolden(readFileBytes(settings.settingsPath()), "settings-after-save.xml");
}

TEST(SettingsTest, RoundTripKeepsEveryValue) {
    TemporaryFolder folder;
    // Neither of the two folders exists yet.
    CGlobalSetting first(folder / "config/talvor/settings.xml");
    first.showTabsAndSpace = true;
    first.showLineNumber = false;
    first.showStartUpPage = false;
    first.markCurrentLine = false;
    first.isFullScreenMode = true; // maximized editing was on at exit
    // Four different numbers, so that two swapped edges would show.
    first.startupWindowPlacement.normalPosition = {1, 2, 3, 4};
    first.startupWindowPlacement.showCmd = 3;
    first.startupWindowPlacement.flags = 0;
    first.startupWindowPlacement.length = 44;
    first.autoCompleteWidth = 600;
    first.autoCompleteHeight = 30;
    ASSERT_TRUE(first.saveView()); // the folder is made

    // A second object reads the file afresh; the first still has the values in memory and would
    // prove nothing.
    CGlobalSetting second(first.settingsPath());
    second.load();
    // The start-up toggle of the main frame inverts the field once.
    second.isFullScreenMode = !second.isFullScreenMode;
    EXPECT_EQ(second.isFullScreenMode, true);
    EXPECT_EQ(second.showTabsAndSpace, true);
    EXPECT_EQ(second.showLineNumber, false);
    EXPECT_EQ(second.showStartUpPage, false);
    EXPECT_EQ(second.markCurrentLine, false);
    EXPECT_EQ(second.startupWindowPlacement.normalPosition.left, 1);
    EXPECT_EQ(second.startupWindowPlacement.normalPosition.top, 2);
    EXPECT_EQ(second.startupWindowPlacement.normalPosition.right, 3);
    EXPECT_EQ(second.startupWindowPlacement.normalPosition.bottom, 4);
    EXPECT_EQ(second.startupWindowPlacement.showCmd, 3);
    EXPECT_EQ(second.startupWindowPlacement.flags, 0);
    EXPECT_EQ(second.startupWindowPlacement.length, 44);
    EXPECT_EQ(second.autoCompleteWidth, 600);
    EXPECT_EQ(second.autoCompleteHeight, 30);
}

// A file that does not parse, or has no settings root, is kept aside, never overwritten.
TEST(SettingsTest, DamagedFilesAreMovedAsideAndReportedOnce) {
    // Two kinds of damage: text that is not well formed, and a well-formed file whose root is not
    // "settings".
    for (const std::string& damaged : {std::string("<settings><options>"), std::string("<preferences/>")}) {
        TemporaryFolder folder;
        RecordingReporter reporter;
        const std::string path = folder.write("settings.xml", damaged);
        CGlobalSetting settings(path);
        // Differs from the default of 5, so it shows that a failed load leaves the fields alone
        // instead of resetting them.
        settings.maxRecentFile = 8;
        settings.load();
        EXPECT_EQ(settings.maxRecentFile, 8);
        ASSERT_FALSE(settings.movedAsidePath().empty());
        // The bytes are kept exactly, so the user can still recover settings from the file by
        // hand.
        EXPECT_EQ(readFileBytes(settings.movedAsidePath()), damaged);
        EXPECT_FALSE(fs::exists(path));
        ASSERT_EQ(reporter.texts.size(), 1u);
        EXPECT_NE(reporter.texts[0].find(settings.movedAsidePath()), std::string::npos);

        // The same again under saveElement: moved aside, not reported a second time, then written.
        folder.write("settings.xml", damaged);
        TiXmlElement autoComplete("autoComplete");
        // The write begins a new file with its own root, as there is nothing usable left to merge
        // the element into.
        ASSERT_TRUE(settings.saveElement(autoComplete));
        EXPECT_EQ(reporter.texts.size(), 1u);
        EXPECT_EQ(readFileBytes(settings.movedAsidePath()), damaged);
        TiXmlDocument written;
        ASSERT_TRUE(loadXmlFile(path, written).loaded());
        ASSERT_NE(written.FirstChildElement("settings"), nullptr);
        EXPECT_NE(written.FirstChildElement("settings")->FirstChildElement("autoComplete"), nullptr);
        // The load moved one file aside and saveElement another, so two must remain: the second
        // may not overwrite the first. The newly written settings.xml lacks the prefix and is not
        // counted.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            kept += entry.path().filename().string().starts_with("settings.xml.damaged-") ? 1 : 0;
        EXPECT_EQ(kept, 2);
    }
}

TEST(SettingsTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    TemporaryFolder folder;
    // A name so long that no temporary file can be made beside it.
    const std::string path =
        folder.write(std::string(250, 's'), "<settings><autoComplete width=\"1\" /></settings>");
    // The name has 250 characters. Common file systems allow 255 bytes, so adding a suffix for a
    // temporary file goes over the limit although the file itself can exist.
    CGlobalSetting settings(path);
    std::string error;
    EXPECT_FALSE(settings.saveView(&error));
    EXPECT_FALSE(error.empty());
    // The new content goes to a temporary file first; when that cannot be made, the old file has
    // not been touched.
    EXPECT_EQ(readFileBytes(path), "<settings><autoComplete width=\"1\" /></settings>");

    // A second cause of failure: a parent of the path is a plain file, so the folder cannot be
    // made.
    CGlobalSetting underAFile(folder.write("plain-file", "x") + "/settings.xml");
    // Emptied so that the text checked below can come only from the second failure.
    error.clear();
    EXPECT_FALSE(underAFile.saveView(&error));
    EXPECT_NE(error.find("plain-file"), std::string::npos);
}

// Settings whose write failed stay unsaved until a later write takes them: that of another element,
// or the one the exit asks for.
TEST(SettingsTest, AFailedElementIsKeptUntilAWriteTakesIt) {
    // Both ways out are tried: a later save of another element that takes the kept one along, and
    // the explicit save of what is left over.
    for (const bool byAnotherElement : {true, false}) {
        TemporaryFolder folder;
        // A plain file with the folder's name makes each write fail until it is removed, without
        // depending on permissions, which root would bypass.
        const std::string blocker = folder.write("config", "a file where the folder should be");
        CGlobalSetting settings(blocker + "/settings.xml");
        TiXmlElement options("options");
        options.SetAttribute("tabWidth", 3);
        // False means not written, not dropped: the object keeps the element for the next attempt.
        EXPECT_FALSE(settings.saveElement(options));
        EXPECT_TRUE(settings.hasUnsavedElements());
        std::string error;
        EXPECT_FALSE(settings.saveUnsavedElements(&error));
        EXPECT_NE(error.find("config"), std::string::npos) << error;
        EXPECT_TRUE(settings.hasUnsavedElements());

        // From here the folder can be made, so the next write is able to succeed.
        std::filesystem::remove(blocker);
        TiXmlElement compilers("compilers");
        compilers.SetAttribute("default", "jdk");
        ASSERT_TRUE(byAnotherElement ? settings.saveElement(compilers) : settings.saveUnsavedElements());
        EXPECT_FALSE(settings.hasUnsavedElements());
        const std::string written = readFileBytes(blocker + "/settings.xml");
        EXPECT_NE(written.find("tabWidth=\"3\""), std::string::npos) << written;
        // With another element the file holds both "options" and "compilers"; with the explicit
        // save just "options", since the second element was never handed over.
        EXPECT_EQ(written.find("default=\"jdk\"") != std::string::npos, byAnotherElement) << written;
    }
}

TEST(ProfileLoadingTest, CompilersAndServersFromTheSettingsFile) {
    TemporaryFolder folder;
    // Two homes of different make: one with a runtime archive, one with module files and no
    // rt.jar.
    const std::string withRuntime = makeJdkHome(folder, "jdk8", {"jre/lib/rt.jar"});
    const std::string modular = makeJdkHome(folder, "jdk17", {"jmods/java.base.jmod"});
    folder.write(
        "settings.xml",
        "<settings><compilers>"
        "<compiler name=\"old\" homepath=\"" +
            withRuntime +
            "\"><classpath path=\"./lib/tools.jar\" /></compiler>"
            "<compiler version=\"010002\" name=\"listed\" default=\"1\" homepath=\"" +
            withRuntime +
            "\"><classpath path=\"./jre/lib/rt.jar\" /></compiler>"
            "<compiler version=\"010100\" name=\"new\" default=\"1\" homepath=\"" +
            withRuntime +
            "\" />"
            "<compiler name=\"modular\" homepath=\"" +
            modular +
            "\" />"
            "</compilers>"
            "<servers iDefault=\"2\"><server type=\"1\" name=\"a\" /><server type=\"0\" name=\"b\" />"
            "<server type=\"2\" name=\"c\" /></servers></settings>");
    CGlobalSetting settings(folder / "settings.xml");
    ProfileRegistry registry;
    settings.loadCompilers(registry);
    ASSERT_EQ(registry.compilers().size(), 4u);
    struct Expected {
        std::size_t index;
        std::vector<std::string> entries;
    };
    // Profiles written before a certain format version get the runtime archive added if their home
    // has it and they do not list it yet. A newer profile is taken as written, so an empty class
    // path stays empty. Paths that begin with "./" in the file come back joined to the profile's
    // home.
    for (const Expected& row : std::vector<Expected>{
             {0,
              {withRuntime + "/lib/tools.jar", withRuntime + "/jre/lib/rt.jar"}}, // before the rule's version
             {1, {withRuntime + "/jre/lib/rt.jar"}},                              // listed already: once
             {2, {}},                                                             // written after it
             {3, {}}}) {                                                          // no rt.jar to add
        std::vector<std::string> entries;
        for (const auto& entry : registry.compilers()[row.index]->getClasspathEntries())
            entries.push_back(entry->getPath());
        EXPECT_EQ(entries, row.entries) << row.index;
    }
    // Both "listed" and "new" carry the default mark; the first in the file wins.
    EXPECT_EQ(registry.defaultCompiler()->getName(), "listed");

    // "iDefault" counts a profile the registry held before the file was read.
    settings.loadServers(registry);
    ASSERT_EQ(registry.servers().size(), 3u);
    // The registry held no servers before, so a, b and c have positions 0, 1 and 2, and "2" means
    // c.
    EXPECT_EQ(registry.defaultServer()->getName(), "c");
    ProfileRegistry withPreinstalled;
    auto preinstalled = withPreinstalled.newServer(AdmServer::kTomcat);
    preinstalled->setName("pre");
    preinstalled->setPreInstalled(true);
    withPreinstalled.addServer(std::move(preinstalled));
    // The preinstalled profile takes position 0 and pushes the file's servers to 1, 2 and 3, so
    // the same "2" now means b.
    settings.loadServers(withPreinstalled);
    ASSERT_EQ(withPreinstalled.servers().size(), 4u);
    EXPECT_EQ(withPreinstalled.defaultServer()->getName(), "b");
}

TEST(ProfileLoadingTest, NoSettingsFileMakesTheDefaultJdkAndActivationHandsItsArchives) {
    TemporaryFolder folder;
    ScopedEnvironment environment;
    const std::string home = makeJdkHome(folder, "jdk", {"jmods/java.base.jmod", "jmods/java.sql.jmod"});
    environment.set("JAVA_HOME", home);
    // Leaves JAVA_HOME as the way to a JDK, so one installed on the machine cannot be found
    // through PATH.
    environment.set("PATH", "/nonexistent");
    CGlobalSetting settings(folder / "config/settings.xml");
    ProfileRegistry registry;
    // With no file to read, the JDK found is registered, made the default and written to a new
    // settings file.
    settings.loadCompilers(registry);
    ASSERT_EQ(registry.compilers().size(), 1u);
    AdmCompiler* jdk = registry.defaultCompiler();
    ASSERT_NE(jdk, nullptr);
    EXPECT_EQ(jdk->getName(), "Default_JDK");

    // Written without the default mark, which is set after the write.
    TiXmlDocument written;
    ASSERT_TRUE(loadXmlFile(settings.settingsPath(), written).loaded());
    const TiXmlElement* compiler =
        written.FirstChildElement("settings")->FirstChildElement("compilers")->FirstChildElement("compiler");
    ASSERT_NE(compiler, nullptr);
    EXPECT_EQ(xmlAttribute(*compiler, "name").value_or(""), "Default_JDK");
    // The fallback makes an absent attribute count like one that is not set to "1".
    EXPECT_NE(xmlAttribute(*compiler, "default").value_or("0"), "1");
    ProfileRegistry reread;
    // This time the file exists and is read, so there must be one profile and not a second one
    // made from discovery.
    settings.loadCompilers(reread);
    ASSERT_EQ(reread.compilers().size(), 1u);
    EXPECT_EQ(reread.compilers()[0]->getResolvedClasspath(), jdk->getResolvedClasspath());

    std::vector<PathList> handed;
    int touches = 0;
    ProfileActivationTargets targets;
    // Stores a copy of each list handed over, so later calls can be compared with earlier ones.
    targets.setBootstrapClassPath = [&](const PathList& paths) { handed.push_back(paths); };
    targets.touchJavaViews = [&] { ++touches; };
    // With neither profile given nothing is handed on, and the count of touches further down shows
    // that the views are left alone too.
    activateJdkAndServerProfiles(registry, nullptr, nullptr, targets);
    EXPECT_TRUE(handed.empty());
    auto server = registry.newServer(AdmServer::kGeneric);
    server->setHomePath(folder / "server");
    server->addClasspathEntry("lib/api.jar");
    AdmServer& added = registry.addServer(std::move(server));
    // The JDK's two archives come first, then the server's, which makes three; the next call has
    // no server and hands over two.
    activateJdkAndServerProfiles(registry, jdk, &added, targets);
    activateJdkAndServerProfiles(registry, jdk, nullptr, targets);
    ASSERT_EQ(handed.size(), 2u);
    const PathList expected{String(home + "/jmods/java.base.jmod").value(),
                            String(home + "/jmods/java.sql.jmod").value(),
                            String(folder / "server/lib/api.jar").value()};
    EXPECT_EQ(handed[0], expected);
    EXPECT_EQ(handed[1].size(), 2u);
    // One for each list handed over: the call without profiles adds none.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(registry.activeCompiler(), jdk);
    EXPECT_EQ(registry.activeServer(), &added); // kept without a new one

    // The same home later without its jmods, its classes in the runtime image alone: the image is
    // handed in their place and the user told, while the profile keeps what it lists.
    struct Reports : UserReporter {
        std::vector<std::string> texts;
        void report(ReportKind, const std::string& text) override { texts.push_back(text); }
    } reports;
    // This reporter does not install itself, so it is set by hand and must be taken out before it
    // goes out of scope.
    setUserReporter(&reports);
    fs::remove_all(home + "/jmods");
    // In a modular JDK lib/modules is the runtime image that holds the classes, which is what
    // remains when the jmods folder is left out.
    folder.write("jdk/lib/modules", "image");
    // Taken before the activation so that a change made to the profile by it would show.
    const std::vector<std::string> listed = jdk->getResolvedClasspath();
    activateJdkAndServerProfiles(registry, jdk, nullptr, targets);
    // Done ahead of the assertions: a failed ASSERT returns from the test at once and would leave
    // the program pointing at a dead reporter.
    setUserReporter(nullptr);
    ASSERT_EQ(handed.size(), 3u);
    // One image replaces the whole list of two jmods, as it holds the classes of both.
    EXPECT_EQ(handed[2], PathList{String(home + "/lib/modules").value()});
    EXPECT_EQ(jdk->getResolvedClasspath(), listed);
    // One message for the whole profile, with the number of missing files in it, not one message
    // per file.
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_NE(reports.texts[0].find("lists 2 jmods that its home " + home + " no longer has"),
              std::string::npos)
        << reports.texts[0];
}

} // namespace
} // namespace talvor
