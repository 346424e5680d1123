// The name parts of package and import clauses.

#include "symbols/ImportDeclaration.h"
#include "symbols/PackageDeclaration.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

// The name is joined from the parts added so far, with dots only between parts. With no part it is
// empty but not null.
TEST(HeaderDeclarationTest, NamePartsJoinWithDots) {
    PackageDeclaration package;
    EXPECT_EQ(package.getName().toStdString(), "");
    EXPECT_FALSE(package.getName().isNull());
    package.addNamePart("a", 65001);
    EXPECT_EQ(package.getName().toStdString(), "a") << "one part, no dot";
    package.addNamePart("b", 65001);
    package.addNamePart(String("c"));
    EXPECT_EQ(package.getName().toStdString(), "a.b.c");
    EXPECT_EQ(package.getNamePartCount(), 3);
}

// Each part carries its own code page: the single byte E9 in 1252 and the pair C3 A9 in 65001
// (UTF-8) both become U+00E9, even within one name.
TEST(HeaderDeclarationTest, PartsAreConvertedFromTheirCodePage) {
    HeaderDeclaration name;
    name.addNamePart("\xE9t\xE9", 1252); // "été" in Windows-1252
    name.addNamePart("caf\xC3\xA9", 65001);
    EXPECT_EQ(name.getName().value(), u"\u00E9t\u00E9.caf\u00E9");
}

TEST(HeaderDeclarationTest, ImportFlagsAndCopies) {
    ImportDeclaration import;
    EXPECT_FALSE(import.isStatic()) << "a new import is no static import";
    EXPECT_FALSE(import.isOnDemand());
    for (const char* part : {"java", "util", "*"})
        import.addNamePart(part, 65001);
    import.staticImport = 1;
    import.line = 3;
    // The "*" added as the last part is what makes the import on demand, and it stays in the
    // joined name.
    EXPECT_TRUE(import.isOnDemand());
    EXPECT_EQ(import.getName().toStdString(), "java.util.*");

    // The copy is a separate object that carries over the name parts, the static flag and the
    // line.
    const ImportDeclaration::Ref copy = import.copy();
    EXPECT_NE(copy.get(), &import);
    EXPECT_EQ(copy->getName().toStdString(), "java.util.*");
    EXPECT_TRUE(copy->isStatic());
    EXPECT_EQ(copy->line, 3);
}

} // namespace

} // namespace talvor
