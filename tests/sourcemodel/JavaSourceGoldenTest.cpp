// Golden symbol dumps of the valid fixtures and the broken ones: names, kinds, modifier bits,
// positions, extents, members, initializers, local and anonymous classes, the statement scope
// tree of every body and the error lists as the model holds them after one parse.

#include "parsers/java/SourceSymbolDump.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/JavaSourceTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace talvor {

namespace {

using javasourcetest::readFixture;

class JavaSourceGoldenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(JavaSourceGoldenTest, SymbolsMatchTheGoldenDump) {
    const std::string base = GetParam();
    const std::string expected = readFixture(base + ".symbols");
    ASSERT_FALSE(expected.empty());
    JavaSourceFile file;
    file.setPath(String("/src/" + base + ".java"));
    std::istringstream in(readFixture(base + ".java"));
    ASSERT_TRUE(file.parseStream(in, base + ".java", 8, nullptr, 0, 0));
    EXPECT_EQ(SourceSymbolDump::dump(file, true), expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JavaSourceGoldenTest,
                         ::testing::Values("Java5All", "scopes/Scopes", "broken/B1", "broken/B2", "broken/B3",
                                           "broken/B4", "broken/B5", "broken/B6", "broken/B7", "broken/B8",
                                           "broken/B9", "broken/B10", "broken/B11", "broken/B12"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             const auto slash = name.find('/');
                             return slash == std::string::npos ? name : name.substr(slash + 1);
                         });

} // namespace

} // namespace talvor
