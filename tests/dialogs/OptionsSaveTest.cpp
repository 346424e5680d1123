/*
 * Follows a save of the options dialog from the page values through the live settings to
 * settings.xml. OptionsBed holds the live settings, the file types and a desktop in memory, and
 * OptionsPages takes its copies from them, so a test prepares the bed first and builds the pages
 * after. OptionsSave::run() ends in one of three ways: saved, refused with nothing changed, or
 * failed while writing, where the new values are live but the old file is kept. Stored files give
 * the expected bytes, and a text snapshot compares the live objects before and after.
 */
#include "dialogs/OptionsSave.h"
#include "OptionsPagesFixture.h"
#include "dialogs/ClampedNumber.h"
#include "project/files/FileTypesXml.h"
#include "project/files/ProjectXml.h"
#include "project/settings/DocumentKeywords.h"
#include "project/settings/DocumentTypes.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace talvor {
namespace {

using testsupport::MemoryDesktop;
using testsupport::OptionsPages;
using testsupport::readFileBytes;
using testsupport::TemporaryFolder;
using testsupport::writeFileBytes;

std::string fixturePath(const std::string& name) {
    return std::string(TALVOR_FIXTURES_DIR) + "/options/" + name;
}

// Byte-exact against tests/fixtures/options; TALVOR_UPDATE_GOLDENS=1 rewrites the file.
void expectGolden(const std::string& bytes, const std::string& name) {
    // The presence of the variable counts and not its value, so setting it to 0 rewrites the files
    // too. The stream is closed before the comparison, which makes an updating run compare the
    // file with the bytes just written.
    if (std::getenv("TALVOR_UPDATE_GOLDENS") != nullptr)
        std::ofstream(fixturePath(name), std::ios::binary) << bytes;
    EXPECT_EQ(bytes, readFileBytes(fixturePath(name))) << name;
}

// Everything the pages can change, as one text, for comparing two settings objects.
std::string snapshot(const CGlobalSetting& settings, AdmFileTypes& types) {
    // A fresh desktop without associations is used, so the association states are not part of the
    // snapshot.
    MemoryDesktop desktop;
    OptionsPages pages(settings, types, desktop);
    TiXmlElement element = OptionsSave::buildElement(pages.inOrder());
    // These two values are added by hand because the element does not show them fully: the start
    // page flag is written to the file elsewhere, and the Ant home is written empty while the
    // default Ant is in use.
    return printXml(element) + " start=" + std::to_string(settings.showStartUpPage) +
           " antHome=" + settings.antHome;
}

// The folder is declared before the settings because their path is built from it.
struct OptionsBed {
    OptionsBed() : settings(folder / "config/settings.xml") {
        types.setDefaults();
        // A folder that exists on the machine, so the General page accepts it, and one without a
        // temporary name, so the written file can be compared byte for byte.
        settings.defaultpath = "/";
    }
    TemporaryFolder folder;
    CGlobalSetting settings;
    AdmFileTypes types;
    MemoryDesktop desktop;
};

// Changes every value of every page away from its first-run value.
void changeEverything(OptionsPages& pages, const std::string& folder) {
    GeneralOptions& g = pages.general;
    // The blanks around the path have to be cut off by the save.
    g.defaultPath = "  " + folder + "  ";
    g.showStartUpPage = false;
    g.useZemitDockingStyle = false;
    g.enableTabCloseButton = false;
    g.silentReload = true;
    g.showChildFrameToolbar = false;
    // Both counts lie outside the range 0 to 16 on purpose. They are numbers, so they are moved to
    // 16 and 0 and not refused.
    g.maxRecentFile = "40";
    g.maxRecentWorkspace = "-3";
    EditorOptions& e = pages.editor;
    e.tabWidth = "8";
    e.indentWidth = "2";
    e.useSpace = e.backspaceUnindent = true;
    e.smartHome = e.smartIndent = false;
    e.foldMethods = e.foldInnerClasses = e.foldImports = e.foldJavadocs = e.foldComments = true;
    e.curlineHighlight = 0x123456;
    e.breakpointHighlight = 0xABCDEF;
    // One Java style gets its own colours and flags, while the face and size go to the styles of
    // all documents. The read-back test therefore looks for the new face in a CSS style.
    EditorTextStyle& keyword = pages.syntax.styles().get(kDocJava)->at(1);
    keyword.fore = 0x0000FF;
    keyword.back = 0x00FF00;
    keyword.bold = keyword.italic = keyword.underline = true;
    pages.syntax.setFaceAndSizeForAll("DejaVu Sans Mono", 14);
    pages.keyword("java").keywords = "class record sealed";
    pages.keyword("java").commentKeywords = "author since";
    pages.keyword("generic").keywords = "TODO";
    pages.keyword("css").commentKeywords = "FIXME";
    WorkspaceOptions& w = pages.workspace;
    w.saveBeforeExit = true;
    w.promptForBuild = w.showExternalFiles = w.loadLastOpenFiles = w.showCompatibleFiles = false;
    w.saveWorkspaceInterval = 3;
    w.saveDocumentInterval = 10;
    AntOptions& a = pages.ant;
    a.useDefaultAnt = false;
    a.antHome = "/opt/ant home";
    a.quiet = a.verbose = a.keepgoing = true;
    // The row is looked up by name, as its position depends on the sorting. Its extensions change
    // but not its check, so no association is asked for.
    for (std::size_t i = 0; i < pages.association.rows().size(); ++i)
        if (pages.association.rows()[i].name == "XML File")
            pages.association.setExtensions(i, "xml;xsl");
}

TEST(OptionsSaveTest, FirstRunDefaultsWriteTheGoldenElement) {
    OptionsBed bed;
    OptionsPages pages(bed.settings, bed.types, bed.desktop);
    const OptionsSaveResult result = OptionsSave::run(pages.inOrder(), bed.settings);
    ASSERT_EQ(result.outcome, OptionsSaveResult::Outcome::Saved) << result.message;
    // The file is read from disk, so this covers the writing as well as the element that was
    // built. The test itself makes no config folder.
    expectGolden(readFileBytes(bed.settings.settingsPath()), "defaults.xml");
}

TEST(OptionsSaveTest, EveryValueChangedIsWrittenAndReadBackEqual) {
    OptionsBed bed;
    OptionsPages pages(bed.settings, bed.types, bed.desktop);
    changeEverything(pages, bed.folder.path().string());
    const OptionsSaveResult result = OptionsSave::run(pages.inOrder(), bed.settings);
    ASSERT_EQ(result.outcome, OptionsSaveResult::Outcome::Saved) << result.message;
    // The flags are compared as a whole, so a flag too many fails just like a missing one.
    const unsigned expected = kOptionsChangeIndent | kOptionsChangeTabWidth | kOptionsChangeKeywords |
                              kOptionsChangeStyles | kOptionsChangeDocking | kOptionsChangeTabClose |
                              kOptionsChangeChildToolbar | kOptionsChangeProjectTree |
                              kOptionsChangeFileTypes;
    EXPECT_EQ(result.changes, expected);

    // The golden holds the folder's name: write the element alone with a fixed path instead.
    pages.general.defaultPath = "/home/dev/work ";
    // Builds the element from the pages without applying them. The live settings keep the
    // temporary folder, which is checked further down.
    TiXmlElement fixed = OptionsSave::buildElement(pages.inOrder());
    expectGolden(printXml(fixed), "changed.xml");

    // A second settings object reads the file just written. What it holds can have come from the
    // file alone, not from the live objects.
    CGlobalSetting read(bed.settings.settingsPath());
    read.load();
    const CGlobalSetting& live = bed.settings;
    const TabAndIndent& r = *read.tabAndIndent;
    const TabAndIndent& l = *live.tabAndIndent;
    // Pairs a field's name with a way to read it as text, so that numbers, flags and paths go
    // through one loop and a difference is reported by name.
    struct Field {
        const char* name;
        std::function<std::string(const CGlobalSetting&)> value;
    };
    const Field fields[] = {
        {"defaultpath", [](const CGlobalSetting& s) { return s.defaultpath; }},
        {"maxRecentFile", [](const CGlobalSetting& s) { return std::to_string(s.maxRecentFile); }},
        {"maxRecentWorkspace", [](const CGlobalSetting& s) { return std::to_string(s.maxRecentWorkspace); }},
        {"useZemitDockingStyle",
         [](const CGlobalSetting& s) { return std::to_string(s.useZemitDockingStyle); }},
        {"enableTabCloseButton",
         [](const CGlobalSetting& s) { return std::to_string(s.enableTabCloseButton); }},
        {"silentReload", [](const CGlobalSetting& s) { return std::to_string(s.silentReload); }},
        {"showChildFrameToolbar",
         [](const CGlobalSetting& s) { return std::to_string(s.showChildFrameToolbar); }},
        {"foldMethods", [](const CGlobalSetting& s) { return std::to_string(s.foldMethods); }},
        {"foldInnerClasses", [](const CGlobalSetting& s) { return std::to_string(s.foldInnerClasses); }},
        {"foldImports", [](const CGlobalSetting& s) { return std::to_string(s.foldImports); }},
        {"foldJavadocs", [](const CGlobalSetting& s) { return std::to_string(s.foldJavadocs); }},
        {"foldComments", [](const CGlobalSetting& s) { return std::to_string(s.foldComments); }},
        {"curlineHighlight", [](const CGlobalSetting& s) { return std::to_string(s.curlineHighlight); }},
        {"breakpointHighlight",
         [](const CGlobalSetting& s) { return std::to_string(s.breakpointHighlight); }},
        {"saveBeforeExit", [](const CGlobalSetting& s) { return std::to_string(s.saveBeforeExit); }},
        {"promptForBuild", [](const CGlobalSetting& s) { return std::to_string(s.promptForBuild); }},
        {"showCompatibleFiles",
         [](const CGlobalSetting& s) { return std::to_string(s.showCompatibleFiles); }},
        {"showExternalFiles", [](const CGlobalSetting& s) { return std::to_string(s.showExternalFiles); }},
        {"loadLastOpenFiles", [](const CGlobalSetting& s) { return std::to_string(s.loadLastOpenFiles); }},
        {"saveWorkspaceInterval",
         [](const CGlobalSetting& s) { return std::to_string(s.saveWorkspaceInterval); }},
        {"saveDocumentInterval",
         [](const CGlobalSetting& s) { return std::to_string(s.saveDocumentInterval); }},
        {"useDefaultAnt", [](const CGlobalSetting& s) { return std::to_string(s.useDefaultAnt); }},
        {"antHome", [](const CGlobalSetting& s) { return s.antHome; }},
        {"quiet", [](const CGlobalSetting& s) { return std::to_string(s.quiet); }},
        {"verbose", [](const CGlobalSetting& s) { return std::to_string(s.verbose); }},
        {"keepgoing", [](const CGlobalSetting& s) { return std::to_string(s.keepgoing); }},
    };
    for (const Field& field : fields)
        EXPECT_EQ(field.value(read), field.value(live)) << field.name;
    // The page held 40 and -3, and the range is 0 to 16.
    EXPECT_EQ(live.maxRecentFile, 16);
    EXPECT_EQ(live.maxRecentWorkspace, 0);
    EXPECT_EQ(live.defaultpath, bed.folder.path().string());
    EXPECT_FALSE(live.showStartUpPage); // reaches the file with the view flags at exit
    // The first element names the tuple type, and the other braces are converted to it. Each entry
    // holds the name, the value read from the file and the live one.
    for (auto [field, a, b] : {std::tuple{"tabWidth", r.tabWidth, l.tabWidth},
                               {"indentWidth", r.indentWidth, l.indentWidth},
                               {"useSpace", r.useSpace, l.useSpace},
                               {"backspaceUnindent", r.backspaceUnindent, l.backspaceUnindent},
                               {"smartHome", r.smartHome, l.smartHome},
                               {"smartIndent", r.smartIndent, l.smartIndent}})
        EXPECT_EQ(a, b) << field;
    EXPECT_EQ(l.tabWidth, 8);
    for (int id = 0; id < EditorTextStylesInDocuments::count(); ++id) {
        const EditorTextStyles& a = *read.documentTextStyles->get(id);
        const EditorTextStyles& b = *live.documentTextStyles->get(id);
        EXPECT_EQ(a.getKeywords(), b.getKeywords()) << id;
        EXPECT_EQ(a.getCommentKeywords(), b.getCommentKeywords()) << id;
        // The styles are compared by position, so both sets must list them in the same order. The
        // output names the document id and the style's key.
        for (std::size_t i = 0; i < a.size(); ++i) {
            const EditorTextStyle& x = a.at(i);
            const EditorTextStyle& y = b.at(i);
            // The seven properties of a style are compared as one tuple of references, without
            // copying them.
            EXPECT_EQ(std::tie(x.fore, x.back, x.size, x.face, x.bold, x.italic, x.underline),
                      std::tie(y.fore, y.back, y.size, y.face, y.bold, y.italic, y.underline))
                << id << " " << x.key;
        }
    }
    EXPECT_EQ(live.documentTextStyles->get(kDocJava)->getKeywords(), "class record sealed");
    // This document's styles were not edited one by one: the face got here through the call that
    // sets it for all documents.
    EXPECT_EQ(live.documentTextStyles->get(kDocCss)->at(0).face, "DejaVu Sans Mono");

    TiXmlDocument file;
    ASSERT_TRUE(file.LoadFile(bed.settings.settingsPath().c_str()));
    AdmFileTypes readTypes;
    // The file types are loaded from the same XML file, but by a loader of their own and not by
    // the settings object.
    FileTypesXml::load(readTypes, &file);
    // An assertion, because the loop below uses one index for both lists.
    ASSERT_EQ(readTypes.types().size(), bed.types.types().size());
    for (std::size_t i = 0; i < readTypes.types().size(); ++i) {
        EXPECT_EQ(readTypes.types()[i]->getName(), bed.types.types()[i]->getName());
        EXPECT_EQ(readTypes.types()[i]->getExtensions(), bed.types.types()[i]->getExtensions());
    }
    // The live types have to know the new extension as well as the file.
    ASSERT_NE(bed.types.findByExtension("xsl"), nullptr);
    EXPECT_EQ(bed.types.findByExtension("xsl")->getName(), "XML File");
}

TEST(OptionsSaveTest, ARefusingPageChangesNothingAndWritesNothing) {
    OptionsBed bed;
    {
        // A first save makes sure that a file exists, so that "unchanged" is compared with real
        // content.
        OptionsPages first(bed.settings, bed.types, bed.desktop);
        ASSERT_EQ(OptionsSave::run(first.inOrder(), bed.settings).outcome, OptionsSaveResult::Outcome::Saved);
    }
    const std::string fileBefore = readFileBytes(bed.settings.settingsPath());
    // Taken after the first save, so a normal save's own effects do not count as a change.
    const std::string liveBefore = snapshot(bed.settings, bed.types);

    // A case damages one value with spoil. The refusing page is a position in inOrder(): 0 is
    // General and 2 is Editor.
    struct Case {
        const char* name;
        std::function<void(OptionsPages&)> spoil;
        int refusingPage;
        std::string message;
    };
    const Case cases[] = {
        {"missing default path", [&](OptionsPages& p) { p.general.defaultPath = bed.folder / "missing"; }, 0,
         "Error: Invalid default path."},
        {"empty default path", [](OptionsPages& p) { p.general.defaultPath = "  "; }, 0,
         "Error: Invalid default path."},
        {"default path a file",
         [&](OptionsPages& p) {
             // The path exists but is not a folder, which earns a longer message. The blank added
             // behind it shows that the path is trimmed before it is checked and named.
             writeFileBytes(bed.folder / "note.txt", "x");
             p.general.defaultPath = (bed.folder / "note.txt") + " ";
         },
         0,
         "Error: Invalid default path. " + (bed.folder / "note.txt") +
             " is a file; the default path names a folder."},
        {"recent count not a number", [](OptionsPages& p) { p.general.maxRecentFile = "x"; }, 0,
         "Please enter an integer between 0 and 16."},
        {"tab width not a number", [](OptionsPages& p) { p.editor.tabWidth = "4a"; }, 2,
         "Please enter an integer between 0 and 30."},
    };
    for (const Case& c : cases) {
        OptionsPages pages(bed.settings, bed.types, bed.desktop);
        // The other values are all changed too, so a save that applied some pages before it met
        // the bad one would show in the snapshot. With the bad tab width, General and File
        // Association come earlier in the order and must still be left alone.
        changeEverything(pages, bed.folder.path().string());
        c.spoil(pages);
        const OptionsSaveResult result = OptionsSave::run(pages.inOrder(), bed.settings);
        EXPECT_EQ(result.outcome, OptionsSaveResult::Outcome::Refused) << c.name;
        EXPECT_EQ(result.refusingPage, c.refusingPage) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(snapshot(bed.settings, bed.types), liveBefore) << c.name;
        // The bytes are compared, so rewriting the file with other content would be noticed.
        EXPECT_EQ(readFileBytes(bed.settings.settingsPath()), fileBefore) << c.name;
        EXPECT_TRUE(bed.desktop.associated.empty()) << c.name;
    }
}

// Settings that name no folder of their own show the user's data folder, which a first start with a
// file to open has not made: the page makes it, and Apply takes it.
TEST(OptionsSaveTest, TheDefaultFolderShownIsMadeAndTaken) {
    OptionsBed bed;
    testsupport::ScopedEnvironment environment;
    // The variables have to be set before the pages are built, because the General page works out
    // the data folder while it is read from the settings.
    environment.set("HOME", bed.folder / "home");
    environment.set("XDG_CONFIG_HOME", bed.folder / "home/.config");
    // Blanks alone count as no folder.
    bed.settings.defaultpath = "  ";
    const std::string data = bed.folder / "home/TALVOR Pro";
    OptionsPages pages(bed.settings, bed.types, bed.desktop);
    EXPECT_EQ(pages.general.defaultPath, data);
    // Nothing has been saved yet, so building the pages made the folder. Without it the save below
    // would refuse the path as missing.
    EXPECT_TRUE(std::filesystem::is_directory(data));
    const OptionsSaveResult result = OptionsSave::run(pages.inOrder(), bed.settings);
    EXPECT_EQ(result.outcome, OptionsSaveResult::Outcome::Saved) << result.message;
    EXPECT_EQ(bed.settings.getDefaultFolder(), data);

    // A folder of the user's own that is missing is still refused, and not made.
    bed.settings.defaultpath = bed.folder / "gone";
    // New pages are needed, since the first ones still hold the data folder.
    OptionsPages own(bed.settings, bed.types, bed.desktop);
    EXPECT_EQ(OptionsSave::run(own.inOrder(), bed.settings).outcome, OptionsSaveResult::Outcome::Refused);
    EXPECT_FALSE(std::filesystem::exists(bed.folder / "gone"));
}

TEST(OptionsSaveTest, AFailedWriteNamesTheFileKeepsItAndKeepsTheAppliedValues) {
    OptionsBed bed;
    {
        // Gives the failing saves an earlier file that they have to keep.
        OptionsPages first(bed.settings, bed.types, bed.desktop);
        ASSERT_EQ(OptionsSave::run(first.inOrder(), bed.settings).outcome, OptionsSaveResult::Outcome::Saved);
    }
    const std::string fileBefore = readFileBytes(bed.settings.settingsPath());
    OptionsPages pages(bed.settings, bed.types, bed.desktop);
    pages.editor.tabWidth = "8";
    // Declared outside the block, so that it can be checked after the size limit has ended.
    OptionsSaveResult result;
    {
        // A full disk: the new file cannot grow past a few bytes.
        testsupport::FileSizeLimit limit(16);
        result = OptionsSave::run(pages.inOrder(), bed.settings);
    }
    EXPECT_EQ(result.outcome, OptionsSaveResult::Outcome::WriteFailed);
    // The message has to name the file, so that the user knows what could not be written.
    EXPECT_NE(result.message.find(bed.settings.settingsPath()), std::string::npos) << result.message;
    // The old file is still whole, so the failed attempt did not write over it.
    EXPECT_EQ(readFileBytes(bed.settings.settingsPath()), fileBefore);
    // Values are applied before the file is written, and a failed write does not take them back.
    EXPECT_EQ(bed.settings.tabAndIndent->tabWidth, 8);

    // File permissions do not hold back the superuser, so this part would not fail as wanted when
    // the tests run as root.
    if (::geteuid() != 0) {
        // A folder the user may not write into.
        std::filesystem::permissions(bed.folder.path() / "config",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        pages.editor.tabWidth = "6";
        result = OptionsSave::run(pages.inOrder(), bed.settings);
        // The rights are given back before the checks. Otherwise the temporary folder could not be
        // emptied at the end of the test.
        std::filesystem::permissions(bed.folder.path() / "config", std::filesystem::perms::owner_all);
        EXPECT_EQ(result.outcome, OptionsSaveResult::Outcome::WriteFailed);
        EXPECT_NE(result.message.find(bed.settings.settingsPath()), std::string::npos);
        EXPECT_EQ(readFileBytes(bed.settings.settingsPath()), fileBefore);
    }
}

// applyTo() returns flags that tell open editors what to read again. A tab width also counts as an
// indent change, while a fold flag is stored without asking for anything.
TEST(OptionsSaveTest, TheEditorPageSaysWhatTheOpenViewsMustReRead) {
    struct Case {
        const char* name;
        std::function<void(EditorOptions&)> change;
        unsigned changes;
    };
    const Case cases[] = {
        {"nothing", [](EditorOptions&) {}, kOptionsChangeNone},
        {"tab width", [](EditorOptions& e) { e.tabWidth = "8"; },
         kOptionsChangeIndent | kOptionsChangeTabWidth},
        {"indent width alone", [](EditorOptions& e) { e.indentWidth = "2"; }, kOptionsChangeIndent},
        {"current line colour", [](EditorOptions& e) { e.curlineHighlight = 0x00FF00; },
         kOptionsChangeIndent},
        {"a fold flag alone", [](EditorOptions& e) { e.foldImports = true; }, kOptionsChangeNone},
    };
    for (const Case& c : cases) {
        // New settings for each case, so that a change from one case is not taken for the starting
        // value of the next.
        CGlobalSetting settings{std::string()};
        EditorOptions editor = EditorOptions::fromSettings(settings);
        c.change(editor);
        // The page is applied directly, without OptionsSave, so no other page can add flags and no
        // file is written.
        EXPECT_EQ(editor.applyTo(settings), c.changes) << c.name;
    }
    CGlobalSetting settings{std::string()};
    EditorOptions editor = EditorOptions::fromSettings(settings);
    editor.foldImports = true;
    editor.applyTo(settings);
    EXPECT_TRUE(settings.foldImports); // stored all the same
}

// A number outside the range is moved to its nearest end, and a text that is not a whole number
// gives no value.
TEST(OptionsSaveTest, NumbersAreClampedToTheirRangeAndNonNumbersRefused) {
    struct Case {
        const char* text;
        int low, high;
        std::optional<int> expected;
    };
    // Blanks around a number are ignored, so " 7 " gives 7. A lone minus sign, an empty text and
    // 3.5 are refused. The number with twenty digits does not fit into an int, yet it counts as
    // too large and gives 30.
    const Case cases[] = {
        {"40", 0, 16, 16},
        {"-3", 0, 16, 0},
        {" 7 ", 0, 16, 7},
        {"16", 0, 16, 16},
        {"x", 0, 16, {}},
        {"", 0, 16, {}},
        {"-", 0, 16, {}},
        {"3.5", 0, 30, {}},
        {"0", 1, 48, 1},
        {"99", 1, 48, 48},
        {"99999999999999999999", 0, 30, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampedNumber::parse(c.text, c.low, c.high), c.expected) << c.text;
        // check() returns a message exactly when parse() gives no value, so the text the user sees
        // and the value that is stored cannot disagree.
        EXPECT_EQ(ClampedNumber::check(c.text, c.low, c.high).has_value(), !c.expected.has_value()) << c.text;
    }
}

// After a save each page holds what was stored, so that it shows that: a number beyond its range as
// the range's end, the folder without its blanks.
TEST(OptionsSaveTest, ASavedPageHoldsWhatWasStored) {
    OptionsBed bed;
    OptionsPages pages(bed.settings, bed.types, bed.desktop);
    const std::string folder = bed.folder.path().string();
    // A blank in front and a tab behind: both have to go.
    pages.general.defaultPath = " " + folder + "\t";
    pages.general.maxRecentFile = "40";
    pages.general.maxRecentWorkspace = "-3";
    // The tab width reaches to 30, so 99 becomes 30 both on the page and in the live settings.
    pages.editor.tabWidth = "99";
    pages.editor.indentWidth = " 7 ";
    ASSERT_EQ(OptionsSave::run(pages.inOrder(), bed.settings).outcome, OptionsSaveResult::Outcome::Saved);
    EXPECT_EQ(pages.general.defaultPath, folder);
    // The page's fields are texts, so the corrected number is written back as one.
    EXPECT_EQ(pages.general.maxRecentFile, "16");
    EXPECT_EQ(pages.general.maxRecentWorkspace, "0");
    EXPECT_EQ(pages.editor.tabWidth, "30");
    // This value was within its range and changes in its blanks alone.
    EXPECT_EQ(pages.editor.indentWidth, "7");
    EXPECT_EQ(bed.settings.tabAndIndent->tabWidth, 30);
    EXPECT_EQ(bed.settings.maxRecentFile, 16);
}

TEST(OptionsSaveTest, RestoreGivesEachPageItsDefaults) {
    OptionsBed bed;
    OptionsPages pages(bed.settings, bed.types, bed.desktop);
    changeEverything(pages, bed.folder.path().string());
    // changeEverything() sets the tab width to 8, which is also the default. With 3 the check
    // below can tell whether it was really restored.
    pages.editor.tabWidth = "3";
    for (OptionsPageValues* page : pages.inOrder())
        if (page != &pages.general) // the General page makes the user's data folder
            page->restoreDefaults();

    TiXmlElement options("options");
    // The Workspace values are checked in the form in which they are written. The intervals were 3
    // and 10 before and are 15 now, while showCompatibleFiles keeps the 0 that changeEverything()
    // gave it.
    pages.workspace.appendTo(options);
    const TiXmlElement* workspace = options.FirstChildElement("Workspace");
    EXPECT_STREQ(workspace->Attribute("saveWorkspaceInterval"), "15");
    EXPECT_STREQ(workspace->Attribute("saveDocumentInterval"), "15");
    EXPECT_STREQ(workspace->Attribute("showCompatibleFiles"), "0"); // left as it was

    EXPECT_EQ(pages.editor.tabWidth, "8");
    // The indent width was 2 before the restore, and the two flags that follow were on.
    EXPECT_EQ(pages.editor.indentWidth, "8");
    EXPECT_FALSE(pages.editor.useSpace);
    EXPECT_FALSE(pages.editor.backspaceUnindent);
    EXPECT_EQ(pages.editor.curlineHighlight, 0xAAF56Eu);
    EXPECT_EQ(pages.editor.breakpointHighlight, 0x8080FFu);
    EXPECT_FALSE(pages.editor.smartHome); // left as it was
    // The fold flag still has the value from changeEverything() too.
    EXPECT_TRUE(pages.editor.foldMethods);

    struct KeywordCase {
        const char* key;
        std::string keywords;
        std::string commentKeywords;
    };
    const KeywordCase keywordCases[] = {
        {"java", kJavaKeywords, kJavaCommentKeywords},
        {"jsp", "", ""},
        {"generic", "", ""},
        {"html", "", ""},
        {"js", kJavaScriptKeywords, ""},
    };
    for (const KeywordCase& c : keywordCases) {
        EXPECT_EQ(pages.keyword(c.key).keywords, c.keywords) << c.key;
        EXPECT_EQ(pages.keyword(c.key).commentKeywords, c.commentKeywords) << c.key;
    }
    // The comparison above uses the same constants on both sides and would not notice an edit to
    // them. The lengths do.
    EXPECT_EQ(std::string(kJavaKeywords).size(), 343u);
    EXPECT_EQ(std::string(kJavaCommentKeywords).size(), 109u);

    // A fresh set of defaults gives the expected values. The page's Java colour and its face had
    // both been changed before.
    EditorTextStylesInDocuments builtIn;
    builtIn.setDefaults();
    EXPECT_EQ(pages.syntax.styles().get(kDocJava)->at(1).fore, builtIn.get(kDocJava)->at(1).fore);
    EXPECT_EQ(pages.syntax.face(), builtIn.get(kDocGeneric)->at(0).face);

    // Restoring also clears the Ant path, whereas saving with the default Ant keeps it in the live
    // settings.
    EXPECT_TRUE(pages.ant.useDefaultAnt);
    EXPECT_TRUE(pages.ant.antHome.empty());
    EXPECT_FALSE(pages.ant.quiet || pages.ant.verbose || pages.ant.keepgoing);
}

TEST(OptionsSaveTest, DefaultAntWritesAnEmptyHomeWhileTheLiveSettingKeepsThePath) {
    OptionsBed bed;
    OptionsPages pages(bed.settings, bed.types, bed.desktop);
    // The box for the default Ant is checked while a path is still filled in.
    pages.ant.useDefaultAnt = true;
    pages.ant.antHome = "/opt/ant";
    ASSERT_EQ(OptionsSave::run(pages.inOrder(), bed.settings).outcome, OptionsSaveResult::Outcome::Saved);
    // The path stays live, so it is still there in this session if the default Ant is switched off
    // again.
    EXPECT_EQ(bed.settings.antHome, "/opt/ant");
    const TiXmlElement element = OptionsSave::buildElement(pages.inOrder());
    const TiXmlElement* ant = element.FirstChildElement("Ant");
    // The position matters because the stored files are compared byte for byte.
    EXPECT_STREQ(ant->FirstAttribute()->Name(), "antHome");
    EXPECT_STREQ(ant->Attribute("antHome"), "");
    EXPECT_STREQ(ant->Attribute("useDefaultAnt"), "1");
}

TEST(OptionsSaveTest, PageTreeOrderTitlesAndIntervalTexts) {
    const std::vector<OptionsPageEntry> entries = OptionsPageTree::entries();
    std::vector<std::string> titles;
    // A title is made from an entry and those above it in the tree, which is why title() takes the
    // whole list and a position.
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        titles.push_back(OptionsPageTree::title(entries, i));
    const std::vector<std::string> expected = {"General",
                                               "File Association",
                                               "Editor",
                                               "Editor > Syntax",
                                               "Editor > Keyword",
                                               "Editor > Keyword > Java",
                                               "Editor > Keyword > HTML",
                                               "Editor > Keyword > XML",
                                               "Editor > Keyword > JSP",
                                               "Editor > Keyword > JavaScript",
                                               "Editor > Keyword > CSS",
                                               "Workspace",
                                               "Ant"};
    EXPECT_EQ(titles, expected);
    // The page Editor > Keyword is both a parent of the language pages and a page of its own, with
    // the key generic.
    EXPECT_EQ(entries[4].languageKey, "generic");
    EXPECT_TRUE(entries[4].shared);
    EXPECT_EQ(entries[9].languageKey, "js");
    // A page can be found by its short key or by its full title, and an unknown one gives -1.
    EXPECT_EQ(OptionsPageTree::find(entries, "syntax"), 3);
    EXPECT_EQ(OptionsPageTree::find(entries, "Editor > Keyword > Java"), 5);
    EXPECT_EQ(OptionsPageTree::find(entries, "Debugger"), -1);

    const std::vector<std::string> intervals = WorkspaceOptions::intervalTexts();
    ASSERT_EQ(intervals.size(), 16u);
    // The first text of the minutes and of the hours is in the singular. The last choice switches
    // the saving off.
    EXPECT_EQ(intervals[0], "1 minute");
    EXPECT_EQ(intervals[1], "2 minutes");
    EXPECT_EQ(intervals[9], "45 minutes");
    EXPECT_EQ(intervals[10], "1 hour");
    EXPECT_EQ(intervals[14], "5 hours");
    EXPECT_EQ(intervals[15], "Never");
}

// The ids 7 and -1 lie on either side of the table. The accessors throw for them and do not read
// outside it.
TEST(OptionsSaveTest, KeywordAccessorsRefuseAnIdOutsideTheTable) {
    EditorTextStylesInDocuments styles;
    styles.setDefaults();
    EXPECT_EQ(getKeywordsOfDocumentType(kDocJava, styles), kJavaKeywords);
    EXPECT_EQ(getCommentKeywordsOfDocumentType(kDocJava, styles), kJavaCommentKeywords);
    // A document type without keywords gives an empty text and is not an error.
    EXPECT_EQ(getKeywordsOfDocumentType(kDocGeneric, styles), "");
    EXPECT_THROW(getKeywordsOfDocumentType(7, styles), std::invalid_argument);
    EXPECT_THROW(getCommentKeywordsOfDocumentType(-1, styles), std::invalid_argument);
}

TEST(OptionsSaveTest, AssociationRowsEditACopyUntilApplied) {
    OptionsBed bed;
    // Set before the page is filled. HTML Page covers html and htm, so one of two is associated
    // and its row becomes mixed.
    bed.desktop.associated = {"html", "java"};
    FileAssociationOptions page(bed.types, bed.desktop);
    page.fromTypes();
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < page.rows().size(); ++i)
        index[page.rows()[i].name] = i;
    // Sorted by name.
    EXPECT_EQ(page.rows().front().name, "Cascading Style Sheets");
    EXPECT_EQ(page.rows()[index["HTML Page"]].state, 2); // html yes, htm no
    EXPECT_EQ(page.rows()[index["Java Source Code"]].state, 1);
    EXPECT_EQ(page.rows()[index["XML File"]].state, 0);
    EXPECT_TRUE(page.rows()[index["TALVOR Workspace File"]].readOnly);
    // A read-only row refuses new extensions and says so by returning false.
    EXPECT_FALSE(page.setExtensions(index["TALVOR Workspace File"], "cws;zip"));
    EXPECT_TRUE(page.setExtensions(index["XML File"], "xml;xsl"));
    EXPECT_EQ(bed.types.findByExtension("xsl"), nullptr); // not yet live

    page.setState(index["XML File"], 1);
    page.setState(index["Java Source Code"], 0);
    // The refusal is set after the rows were read, so the Cascading Style Sheets row meets it
    // during the save.
    bed.desktop.refused = {"css"};
    page.setState(index["Cascading Style Sheets"], 1);
    page.applyTo(bed.settings);
    // The set follows from the rows: java was cleared, xml and xsl were checked, and css was
    // refused. The mixed HTML row was not touched, so html stays and htm is not added.
    EXPECT_EQ(bed.desktop.associated, (std::set<std::string>{"html", "xml", "xsl"}));
    ASSERT_EQ(page.failures().size(), 1u);
    // The desktop's own error text is part of the failure shown to the user.
    EXPECT_NE(page.failures()[0].find("refused css"), std::string::npos) << page.failures()[0];
    EXPECT_EQ(page.rows()[index["Cascading Style Sheets"]].state, 0); // corrected
    EXPECT_EQ(page.rows()[index["HTML Page"]].state, 2);              // left as it was
    ASSERT_NE(bed.types.findByExtension("xsl"), nullptr);

    // Restore lists the built-in types with the states the desktop has now.
    page.restoreDefaults();
    // The built-in type has xml alone. That extension is associated, so the state is 1, and xsl no
    // longer counts towards it.
    EXPECT_EQ(page.rows()[index["XML File"]].extensions, "xml");
    EXPECT_EQ(page.rows()[index["XML File"]].state, 1);
    EXPECT_EQ(page.rows()[index["Java Source Code"]].state, 0);
    EXPECT_EQ(page.rows()[index["HTML Page"]].state, 2);
}

} // namespace
} // namespace talvor
