/*
 * Checks how file types are associated with the program on a freedesktop desktop and released
 * again, with the XDG folders led into a temporary folder. A file type splits its extension list
 * and passes the work to the desktop integration, whose associations object looks up MIME types
 * and keeps a desktop file, a MIME package and mimeapps.list. The long test is one sequence: each
 * step builds on the files the steps before it left behind.
 */
#include "ProjectTestBed.h"
#include "project/model/AdmFileType.h"
#include "project/workspace/PlatformDesktopIntegration.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::expectGolden;
using testsupport::readFileBytes;

// A desktop in temporary folders: a system type database that knows .java and .html/.htm, and a
// mimeapps.list with another program's defaults.
struct TemporaryDesktop {
    TemporaryDesktop() {
        // Each line is weight, type and pattern, with flags at the end. The last one is marked cs,
        // so it matches the upper-case .HTML alone, and with weight 10 it ranks below the 50 of
        // text/html. No line knows .cpj or .cws.
        folder.write("system/mime/globs2", "# glob database\n"
                                           "50:text/x-java:*.java\n"
                                           "50:text/html:*.html\n"
                                           "50:text/html:*.htm\n"
                                           "50:text/plain:*.txt\n"
                                           "10:text/x-other:*.HTML:cs\n");
        folder.write("config/mimeapps.list", "[Default Applications]\n"
                                             "text/plain=editor.desktop\n"
                                             "text/html=browser.desktop;\n"
                                             "\n"
                                             "[Added Associations]\n"
                                             "text/x-java=editor.desktop;\n");
        // These are set after the desktop member has been built, so the folders have to be looked
        // up when they are used and not when the integration is constructed.
        environment.set("XDG_DATA_DIRS", folder / "system");
        environment.set("XDG_DATA_HOME", folder / "data");
        environment.set("XDG_CONFIG_HOME", folder / "config");
    }

    testsupport::TemporaryFolder folder;
    testsupport::ScopedEnvironment environment;
    // The space and the dollar sign in the program's path are there because both need quoting in
    // the Exec line of a desktop file.
    PlatformDesktopIntegration desktop{
        platform::DesktopProgram{"talvor-vare.desktop", "TALVOR Vare", "/opt/talvor vare/bin/talvor$1"}};
};

AdmFileType fileType(const std::string& name, const std::string& extensions) {
    AdmFileType type;
    type.setName(name);
    type.setExtensions(extensions);
    // Setting the list does not split it; without this call the single extensions would not be
    // there to associate.
    type.parseExtensions();
    return type;
}

TEST(DesktopAssociationTest, AssociateWritesTheThreeFilesAndUnassociateTakesBackOnlyOurs) {
    TemporaryDesktop desktop;
    platform::FreedesktopAssociations& associations = desktop.desktop.associations();
    EXPECT_EQ(associations.mimeTypeOf("java"), "text/x-java");
    EXPECT_EQ(associations.mimeTypeOf("HTM"), "text/html"); // globs ignore case unless marked
    EXPECT_EQ(associations.mimeTypeOf("cpj"), "");

    const AdmFileType java = fileType("Java Source Code", "java");
    const AdmFileType html = fileType("HTML Page", "html;htm");
    const AdmFileType project = fileType("TALVOR Java Project File", "cpj");
    // The ampersand has to be escaped when the name is written into the XML of the MIME package.
    const AdmFileType workspace = fileType("TALVOR Workspace & Co", "cws");
    std::string error;
    // State 0 says that none of the type's extensions is associated, state 1 that all of them are.
    for (const AdmFileType* type : {&java, &project, &workspace}) {
        EXPECT_EQ(type->getAssociationState(desktop.desktop), 0);
        ASSERT_TRUE(type->associateAll(desktop.desktop, &error)) << error;
        EXPECT_EQ(type->getAssociationState(desktop.desktop), 1);
    }
    // No database knew .cpj, so associating it made a type of its own, named after the extension.
    EXPECT_EQ(associations.mimeTypeOf("cpj"), "application/x-talvor-cpj");
    // Both extensions of "HTML Page" share one type: associating one associates both.
    ASSERT_TRUE(html.associate("html", desktop.desktop, &error)) << error;
    EXPECT_EQ(html.getAssociationState(desktop.desktop), 1);
    expectGolden(readFileBytes(associations.desktopFilePath()), "desktop/talvor-vare.desktop");
    expectGolden(readFileBytes(associations.mimePackagePath()), "desktop/talvor-vare.xml");
    expectGolden(readFileBytes(associations.mimeAppsPath()), "desktop/mimeapps.list");

    // Some of a type's extensions associated: state 2.
    const AdmFileType mixed = fileType("Mixed", "java;txt;cws");
    // java and cws were associated above, while txt still belongs to the editor: two of three.
    EXPECT_EQ(mixed.getAssociationState(desktop.desktop), 2);

    ASSERT_TRUE(java.unassociateAll(desktop.desktop));
    ASSERT_TRUE(project.unassociateAll(desktop.desktop));
    ASSERT_TRUE(workspace.unassociateAll(desktop.desktop));
    // Both extensions share text/html, so releasing the first already removes the entry; the
    // second must still count as a success.
    ASSERT_TRUE(html.unassociateAll(desktop.desktop));
    for (const AdmFileType* type : {&java, &html, &project, &workspace})
        EXPECT_EQ(type->getAssociationState(desktop.desktop), 0);
    // With the program's own types released, the package file is removed and not left behind
    // empty.
    EXPECT_FALSE(fs::exists(associations.mimePackagePath()));
    EXPECT_EQ(associations.mimeTypeOf("cpj"), "");
    // What other programs set is as it was, but for the type we took over.
    EXPECT_EQ(readFileBytes(associations.mimeAppsPath()), "[Default Applications]\n"
                                                          "text/plain=editor.desktop\n"
                                                          "\n"
                                                          "[Added Associations]\n"
                                                          "text/x-java=editor.desktop;\n");
    // Another program's default is never taken away.
    EXPECT_FALSE(associations.isAssociated("txt"));
    // Releasing an extension that is not associated with the program succeeds and changes nothing.
    ASSERT_TRUE(associations.unassociate("txt", &error));
    EXPECT_NE(readFileBytes(associations.mimeAppsPath()).find("text/plain=editor.desktop"),
              std::string::npos);
}

TEST(DesktopAssociationTest, AFolderThatCannotBeWrittenGivesFalseWithTheReason) {
    TemporaryDesktop desktop;
    // A plain file stands where the configuration folder should be, so nothing can be created
    // below it, whatever rights the user running the test has.
    const std::string notAFolder = desktop.folder.write("plain-file", "x");
    desktop.environment.set("XDG_CONFIG_HOME", notAFolder);
    std::string error;
    EXPECT_FALSE(fileType("Java Source Code", "java").associateAll(desktop.desktop, &error));
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
    // Asked through a new file type object, so the answer comes from the desktop's files and not
    // from anything the failed attempt kept in memory.
    EXPECT_FALSE(fileType("Java Source Code", "java").isAssociated("java", desktop.desktop));
}

} // namespace
} // namespace talvor
