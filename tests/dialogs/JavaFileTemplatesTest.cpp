// The New File wizard's Java templates as File > New fills them for a new document ("Untitled1", which
// is saved as Untitled1.java): each compiles with the machine's JDK.

#include "dialogs/FileTemplateCatalog.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {
namespace {

TEST(JavaFileTemplatesTest, EachJavaTemplateCompilesAsItsNewDocument) {
    TALVOR_REQUIRE_JDK();
    const FileTemplateCatalog catalog(std::string(TALVOR_SOURCE_DIR) + "/data/fTemplates");
    int compiled = 0;
    for (const FileTemplateCategory& category : catalog.categories()) {
        for (const FileTemplate& one : FileTemplateCatalog::templates(category.folder)) {
            if (FileTemplateCatalog::kindFor(one.extension) != NewDocumentKind::Java)
                continue;
            SCOPED_TRACE(category.name + " / " + one.name);
            const std::string text = FileTemplateCatalog::expandFileTemplate(
                FileTemplateCatalog::readText(one), "Untitled1", FileTemplateCatalog::currentFileDate());
            ASSERT_FALSE(text.empty());
            testsupport::TemporaryFolder folder;
            const testsupport::ProgramRun run =
                testsupport::runProgram({testsupport::machineJdk()->home + "/bin/javac", "-d", folder / "out",
                                         folder.write("Untitled1" + one.extension, text)},
                                        120000);
            EXPECT_TRUE(run.succeeded()) << run.errors << text;
            ++compiled;
        }
    }
    EXPECT_GE(compiled, 3);
}

} // namespace
} // namespace talvor
