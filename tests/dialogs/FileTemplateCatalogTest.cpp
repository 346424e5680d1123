/*
 * Checks how templates for new files are found in a folder tree and turned into text. The catalog
 * lists the category folders below its root, templates() reads the info.cpt descriptions in one
 * category, readText() loads the text a description names, and expandFileTemplate() puts in the
 * name and the date. The later steps are static and work from the folder or file held in the value
 * they are given, so they need no catalog object. One test builds a tree with good and bad
 * entries, and the last one reads the templates in the source tree.
 */
#include "dialogs/FileTemplateCatalog.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

// Puts the attributes into the XML as they are, so the caller writes the quotes. The root element
// ftemplate is what tells a description from a foreign one.
std::string info(const std::string& attributes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ftemplate><general " + attributes +
           "/></ftemplate>\n";
}

TEST(FileTemplateCatalogTest, CategoriesTemplatesAndTheirDescriptions) {
    testsupport::TemporaryFolder root;
    // Web is written first but expected second, so the categories must come back sorted by name.
    // The prefixes a- to f- fix the order of the Java templates in the same way.
    root.write("Web/page/info.cpt", info("name=\"Page\" templateFile=\"p.html\" extension=\".html\""));
    root.write("Web/page/p.html", "<title>FileName</title>\r\n");
    root.write("Java Source Code/a-class/info.cpt",
               info("name=\"Class\" templateFile=\"C.java\" extension=\".java\" description=\"A class\" "
                    "defaultSelected=\"\""));
    root.write("Java Source Code/b-main/info.cpt",
               info("name=\"Main\" templateFile=\"M.java\" extension=\".java\""));
    root.write("Java Source Code/c-broken/info.cpt", "<ftemplate><general name=\"x\"");
    root.write("Java Source Code/d-other-root/info.cpt", "<template><general name=\"x\"/></template>");
    root.write("Java Source Code/e-no-info/C.java", "class C {}");
    // The file this path leads to exists, so the empty text expected below comes from refusing the
    // path and not from a missing file.
    root.write("Java Source Code/f-escape/info.cpt",
               info("name=\"Escape\" templateFile=\"../../Web/page/p.html\""));
    root.write("loose.txt", "not a category");

    const FileTemplateCatalog catalog(root.path().string());
    const std::vector<FileTemplateCategory> categories = catalog.categories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].name, "Java Source Code");
    EXPECT_EQ(categories[1].name, "Web");
    // The result is an index into the list, here that of Java Source Code, and -1 for a list
    // without it.
    EXPECT_EQ(FileTemplateCatalog::preselected(categories), 0);
    EXPECT_EQ(FileTemplateCatalog::preselected({categories[1]}), -1);

    const std::vector<FileTemplate> java = FileTemplateCatalog::templates(categories[0].folder);
    ASSERT_EQ(java.size(), 3u); // the broken, foreign and missing descriptions are left out
    EXPECT_EQ(java[0].name, "Class");
    // The path comes from the description alone: no C.java was written in this folder.
    EXPECT_EQ(java[0].file, root / "Java Source Code/a-class/C.java");
    EXPECT_EQ(java[0].description, "A class");
    EXPECT_TRUE(java[0].defaultSelected); // present with any value
    EXPECT_FALSE(java[1].defaultSelected);
    EXPECT_EQ(java[2].name, "Escape");
    EXPECT_EQ(java[2].file, ""); // a text outside its folder is not read
    EXPECT_EQ(FileTemplateCatalog::readText(java[2]), "");
    EXPECT_EQ(FileTemplateCatalog::readText(java[1]), ""); // named but missing

    const std::vector<FileTemplate> web = FileTemplateCatalog::templates(categories[1].folder);
    ASSERT_EQ(web.size(), 1u);
    // The file was written with a carriage return and a line feed, and the text comes back with a
    // line feed alone.
    EXPECT_EQ(FileTemplateCatalog::readText(web[0]), "<title>FileName</title>\n");
}

TEST(FileTemplateCatalogTest, KindsVariablesAndDate) {
    struct Case {
        const char* extension;
        NewDocumentKind kind;
    };
    // The case of the extension does not matter, .xsd and .xsl count as XML, and .css or no
    // extension falls back to plain text.
    const Case cases[] = {{".java", NewDocumentKind::Java}, {".XSD", NewDocumentKind::Xml},
                          {".xsl", NewDocumentKind::Xml},   {".Htm", NewDocumentKind::Html},
                          {".jsp", NewDocumentKind::Jsp},   {".js", NewDocumentKind::JavaScript},
                          {".css", NewDocumentKind::Text},  {"", NewDocumentKind::Text}};
    for (const Case& c : cases) {
        EXPECT_EQ(FileTemplateCatalog::kindFor(c.extension), c.kind) << c.extension;
    }

    // The variable is replaced inside a longer word too: FileNameTest becomes Untitled1Test.
    EXPECT_EQ(FileTemplateCatalog::expandFileTemplate("class FileName {} // FileNameTest FileDate",
                                                      "Untitled1", "01-02-2026 03:04 PM"),
              "class Untitled1 {} // Untitled1Test 01-02-2026 03:04 PM");
    // A title that holds the variable is not replaced again.
    EXPECT_EQ(FileTemplateCatalog::expandFileTemplate("FileName FileName", "FileNameX", ""),
              "FileNameX FileNameX");

    // In std::tm the year counts from 1900 and the month from 0, so 126 and 11 mean December 2026.
    // Hour 0 is written as 12 AM and hour 16 as 04 PM.
    std::tm morning{};
    morning.tm_year = 126;
    morning.tm_mon = 11;
    morning.tm_mday = 3;
    morning.tm_hour = 0;
    morning.tm_min = 5;
    EXPECT_EQ(FileTemplateCatalog::formatFileDate(morning), "03-12-2026 12:05 AM");
    morning.tm_hour = 16;
    EXPECT_EQ(FileTemplateCatalog::formatFileDate(morning), "03-12-2026 04:05 PM");
}

// A description that cannot be read is left out without an error, and a missing text reads as
// empty, so bad template data would show nowhere but in checks like these.
TEST(FileTemplateCatalogTest, TheBundledTemplatesAllLoad) {
    const FileTemplateCatalog catalog(std::string(TALVOR_SOURCE_DIR) + "/data/fTemplates");
    const auto categories = catalog.categories();
    ASSERT_GE(FileTemplateCatalog::preselected(categories), 0);
    for (const FileTemplateCategory& category : categories) {
        const auto templates = FileTemplateCatalog::templates(category.folder);
        EXPECT_FALSE(templates.empty()) << category.name;
        for (const FileTemplate& t : templates) {
            EXPECT_FALSE(FileTemplateCatalog::readText(t).empty()) << t.name;
        }
    }
}

} // namespace
} // namespace talvor
