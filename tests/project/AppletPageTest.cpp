/*
 * Checks the HTML page written for an applet against golden files and small templates. The fixture
 * sets up an applet project in a folder whose name holds a space; each test builds writers from a
 * template path and a folder for test pages, generates pages and reads them back as bytes. One
 * test covers the built-in text and both target folders, the other covers templates, repeated
 * placeholders and refused class names.
 */
#include "ProjectTestBed.h"
#include "project/build/AppletPageWriter.h"
#include "project/model/AdmAptProject.h"
#include "project/model/ModelPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::expectGolden;
using testsupport::readFileBytes;

class AppletPageTest : public ::testing::Test {
protected:
    AppletPageTest() {
        folder = bed.folder("my demo");
        applet.setFullPath(folder + "/demo.cpj");
        applet.setOutputPath(folder + "/output");
    }
    // All calls write the same file, so a later call replaces the template that an earlier writer
    // names. Each accepted page is therefore generated before the next template is written.
    std::string templatePath(const std::string& text) {
        return bed.folderRoot.write("templates/ProjectName.html", text);
    }

    // Declared before applet, which is built from bed.services and, as members go in reverse
    // order, is destroyed before the bed.
    testsupport::ProjectTestBed bed;
    std::string folder;
    AdmAptProject applet{bed.services};
};

TEST_F(AppletPageTest, PagesFromTheBuiltInText) {
    const AppletPageWriter writer(bed.folder("no-template.html"), bed.folder("private/applets"));
    struct Case {
        std::string className;
        bool toTemp;
        std::string page;
        std::string golden;
    };
    // A project page is named after the last part of the class name: demo.sub.MyApplet gives
    // MyApplet.html in the output folder. The test page takes its name from the project file
    // instead, so demo.cpj gives demo.html.
    const Case cases[] = {
        {"demo.sub.MyApplet", false, folder + "/output/MyApplet.html", "applet-page-project.html"},
        {"MyApplet", false, folder + "/output/MyApplet.html", "applet-page-no-package.html"},
        {"demo.sub.MyApplet", true, bed.folder("private/applets/demo.html"), "applet-page-test.html"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(writer.generate(applet, c.className, c.toTemp, &error), c.page) << error;
        // The golden's test page names the folder of this run: compare with it put back.
        std::string text = readFileBytes(c.page);
        const std::string encodedRoot = "file://" + replaceEvery(bed.folder(), " ", "%20");
        text = replaceEvery(text, encodedRoot, "file://ROOT");
        expectGolden(text, c.golden);
    }
    // Test pages lie in a folder of the user's own.
    struct stat info {};
    ASSERT_EQ(::stat(bed.folder("private/applets").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(AppletPageTest, TemplatesAndRefusals) {
    std::string error;
    // Empty template: the built-in text.
    const AppletPageWriter empty(templatePath(""), bed.folder("private"));
    const std::string page = empty.generate(applet, "A", false, &error);
    EXPECT_EQ(readFileBytes(page),
              replaceEvery(replaceEvery(AppletPageWriter::builtinPage(), "[$CODEBASE]", "./classes"),
                           "[$PROJECTNAME]", "A"));
    // A template without placeholders is written as it is.
    const AppletPageWriter plain(templatePath("<p>no applet here</p>\n"), bed.folder("private"));
    EXPECT_EQ(readFileBytes(plain.generate(applet, "A", false, &error)), "<p>no applet here</p>\n");
    const AppletPageWriter twice(templatePath("[$PROJECTNAME]/[$PROJECTNAME] at [$CODEBASE]"),
                                 bed.folder("private"));
    EXPECT_EQ(readFileBytes(twice.generate(applet, "p.A", false, &error)), "p.A/p.A at ./classes");

    // Names that are no Java class names never reach the markup or the file name.
    for (const std::string bad : {"", "a..b", ".a", "a.", "1a", "a\" onload=\"x", "../../x", "a b"}) {
        error.clear();
        EXPECT_EQ(plain.generate(applet, bad, false, &error), "") << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_TRUE(isJavaQualifiedName("a.b$C_1"));
}

} // namespace
} // namespace talvor
