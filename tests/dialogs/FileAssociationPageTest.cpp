/*
 * Runs the File Association page against a desktop made of files in temporary folders, so that a
 * checked or cleared row can be followed into the text of mimeapps.list. A page is filled from the
 * file types with fromTypes(), its rows are edited by position, and applyTo() carries the edits to
 * the types and the desktop. After that the rows show the states the desktop really has, and
 * failures() tells what could not be done. Rows are addressed by index, so the tests first map row
 * names to positions.
 */
#include "dialogs/FileAssociationOptions.h"
#include "project/workspace/PlatformDesktopIntegration.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace talvor {
namespace {

using testsupport::readFileBytes;
using testsupport::TemporaryFolder;

// A desktop in temporary folders whose type database knows .java, .html and .htm.
struct TemporaryDesktop {
    // The members are built before this body runs, so the desktop object exists before the
    // variables are set. That works because the folders are looked up when the desktop is used: a
    // later test changes XDG_CONFIG_HOME after the page is filled and still sees the effect.
    TemporaryDesktop() {
        // A globs2 line holds weight, type and pattern. The patterns *.html and *.htm share
        // text/html, so associating one of them associates the other as well.
        folder.write("system/mime/globs2", "50:text/x-java:*.java\n50:text/html:*.html\n50:text/html:*.htm\n"
                                           "50:application/xml:*.xml\n");
        // The entry for text/plain belongs to another program, so the file has content to compare
        // when a save should change nothing.
        folder.write("config/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n");
        environment.set("XDG_DATA_DIRS", folder / "system");
        environment.set("XDG_DATA_HOME", folder / "data");
        environment.set("XDG_CONFIG_HOME", folder / "config");
    }
    std::string mimeApps() const { return readFileBytes(folder / "config/mimeapps.list"); }

    // Members are destroyed in reverse order, so the folder outlives the environment and the
    // desktop that point into it.
    TemporaryFolder folder;
    testsupport::ScopedEnvironment environment;
    PlatformDesktopIntegration desktop{
        platform::DesktopProgram{"talvor-vare.desktop", "TALVOR Vare", "/opt/talvor"}};
};

// Maps a row's name to its position, which setState() and setExtensions() take. If two rows had
// the same name, the later one would win.
std::map<std::string, std::size_t> rowIndex(const FileAssociationOptions& page) {
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < page.rows().size(); ++i)
        index[page.rows()[i].name] = i;
    return index;
}

TEST(FileAssociationPageTest, ChecksChangeTheDesktopsAssociationsAndMixedOnesStay) {
    TemporaryDesktop desktop;
    AdmFileTypes types;
    types.setDefaults();
    std::string error;
    // Java is associated before the page is filled, so that its row starts at 1 and the XML type
    // below can become mixed.
    ASSERT_TRUE(types.findByExtension("java")->associateAll(desktop.desktop, &error)) << error;
    // "HTML Page" is html;htm: one type for both, so a mixed state needs a type of two families.
    types.findByExtension("xml")->setExtensions("xml;java");
    // The extension java now belongs to two types. XML File holds xml, which is not associated,
    // and java, which is, and this gives it state 2: 0 stands for none, 1 for all, 2 for some.
    types.findByExtension("xml")->parseExtensions();

    CGlobalSetting settings(desktop.folder / "settings.xml");
    FileAssociationOptions page(types, desktop.desktop);
    page.fromTypes();
    auto index = rowIndex(page);
    EXPECT_EQ(page.rows()[index["Java Source Code"]].state, 1);
    EXPECT_EQ(page.rows()[index["XML File"]].state, 2);
    EXPECT_EQ(page.rows()[index["HTML Page"]].state, 0);
    EXPECT_TRUE(page.rows()[index["TALVOR Workspace File"]].readOnly);

    const std::string before = desktop.mimeApps();
    page.applyTo(settings); // nothing changed: the file stays as it was
    EXPECT_EQ(desktop.mimeApps(), before);

    page.setState(index["HTML Page"], 1);
    page.setState(index["Java Source Code"], 0);
    // Dropping java here keeps the two edits apart: otherwise the checked XML File would hold on
    // to the type that the cleared Java row gives up. No pattern in globs2 covers xsl, yet its
    // state must be 1 after the save.
    EXPECT_TRUE(page.setExtensions(index["XML File"], "xml;xsl"));
    page.setState(index["XML File"], 1);
    page.applyTo(settings);
    EXPECT_TRUE(page.failures().empty());
    const std::string after = desktop.mimeApps();
    EXPECT_NE(after.find("text/html=talvor-vare.desktop"), std::string::npos) << after;
    EXPECT_EQ(after.find("text/x-java=talvor-vare.desktop"), std::string::npos) << after;
    EXPECT_NE(after.find("application/xml=talvor-vare.desktop"), std::string::npos) << after;
    // The extension typed for XML was used on the same save.
    EXPECT_EQ(types.findByExtension("xsl")->getAssociationState(desktop.desktop), 1);

    // Restore shows the real states, not every type checked.
    page.restoreDefaults();
    // The positions are taken again because restoring lists the built-in types anew.
    index = rowIndex(page);
    EXPECT_EQ(page.rows()[index["HTML Page"]].state, 1);
    EXPECT_EQ(page.rows()[index["Java Source Code"]].state, 0);
    // The row shows the built-in extension again, although the save had stored xml;xsl.
    EXPECT_EQ(page.rows()[index["XML File"]].extensions, "xml");
}

TEST(FileAssociationPageTest, AFailedAssociationIsReportedAndItsCheckCorrected) {
    TemporaryDesktop desktop;
    AdmFileTypes types;
    types.setDefaults();
    FileAssociationOptions page(types, desktop.desktop);
    page.fromTypes();
    // The map is const, so the lookups use at(), which throws for a name that has no row.
    const auto index = rowIndex(page);
    // The desktop's config folder cannot be written: a file stands where it should be.
    desktop.environment.set("XDG_CONFIG_HOME", desktop.folder.write("plain-file", "x"));
    page.setState(index.at("Java Source Code"), 1);
    CGlobalSetting settings(desktop.folder / "settings.xml");
    page.applyTo(settings);
    // An assertion, since the next lines read the first failure.
    ASSERT_EQ(page.failures().size(), 1u);
    EXPECT_NE(page.failures()[0].find("Java Source Code"), std::string::npos) << page.failures()[0];
    EXPECT_NE(page.failures()[0].find("plain-file"), std::string::npos) << page.failures()[0];
    // The check asked for 1, but the desktop could not be written, so the row falls back to 0.
    EXPECT_EQ(page.rows()[index.at("Java Source Code")].state, 0);
}

// XML File and XML Schema Definition share the desktop's type application/xml: a checked XML File is
// associated whatever the cleared schema row says, and the schema row shows, and says, why it stays.
TEST(FileAssociationPageTest, ACheckedTypeWinsOverAClearedOneOfTheSameDesktopType) {
    // Both directions are run, so the winner cannot come from the order of the rows or of their
    // names.
    for (const bool xmlChecked : {true, false}) {
        SCOPED_TRACE(xmlChecked ? "XML File checked" : "XML Schema Definition checked");
        TemporaryDesktop desktop;
        // Replaces the list written by the constructor, so that .xsd has the type application/xml
        // too. It has to happen before the page reads the states.
        desktop.folder.write("system/mime/globs2", "50:application/xml:*.xml\n50:application/xml:*.xsd\n");
        AdmFileTypes types;
        types.setDefaults();
        FileAssociationOptions page(types, desktop.desktop);
        page.fromTypes();
        const auto index = rowIndex(page);
        const std::string checked = xmlChecked ? "XML File" : "XML Schema Definition";
        const std::string cleared = xmlChecked ? "XML Schema Definition" : "XML File";
        page.setState(index.at(checked), 1);
        // This row already stood at 0, because nothing is associated at the start. It still ends
        // at 1, since the desktop keeps one default program for the shared type.
        page.setState(index.at(cleared), 0);
        CGlobalSetting settings(desktop.folder / "settings.xml");
        page.applyTo(settings);
        const std::string after = desktop.mimeApps();
        EXPECT_NE(after.find("application/xml=talvor-vare.desktop"), std::string::npos) << after;
        EXPECT_EQ(types.findByExtension(xmlChecked ? "xml" : "xsd")->getAssociationState(desktop.desktop), 1);
        EXPECT_EQ(page.rows()[index.at(checked)].state, 1);
        EXPECT_EQ(page.rows()[index.at(cleared)].state, 1);
        ASSERT_EQ(page.failures().size(), 1u);
        EXPECT_EQ(page.failures()[0],
                  cleared + " stays associated: its files have the type application/xml, as those of " +
                      checked + ", which is checked.");
    }
}

} // namespace
} // namespace talvor
