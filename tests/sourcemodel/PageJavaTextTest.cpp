// The Java of a JSP page: imports from page directives, declarations in the class body, scriptlets
// and expressions in a method, each on its page line's copy with the page's columns.

#include "sourcemodel/PageJavaText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(PageJavaTextTest, KeepsEachBlockOnItsLineAndColumns) {
    const std::string page = "<%@ page import=\"java.util.*, java.io.File\" %>\n"
                             "<p>é<% int n = 1; %></p><%! int count; %>\n"
                             "<%-- <% not code %> --%><%= n + count %>\n"
                             "<% if (n > 0) { %>yes<% } %>\n";
    const PageJavaText java(page);
    const std::vector<std::string> lines = linesOf(java.java());
    const int header = java.headerLines();
    ASSERT_GE(header, 4);
    EXPECT_EQ(lines[0], "import java.lang.*;");
    EXPECT_NE(java.java().find("import java.util.*;\nimport java.io.File;\n"), std::string::npos);
    EXPECT_NE(java.java().find("import jakarta.servlet.http.*;\n"), std::string::npos);
    EXPECT_EQ(lines[static_cast<std::size_t>(header) - 3], "public class _JspPage_ {");

    using Block = PageJavaText::Block;
    // The declaration in the class body's copy; the é is one blank, so the columns stay.
    EXPECT_EQ(lines[static_cast<std::size_t>(java.javaLine(1, Block::Declaration))],
              std::string(28, ' ') + "int count;   ");
    EXPECT_EQ(lines[static_cast<std::size_t>(java.javaLine(1, Block::Scriptlet))],
              std::string(7, ' ') + "int n = 1;" + std::string(24, ' '));
    EXPECT_EQ(lines[static_cast<std::size_t>(java.javaLine(2, Block::Expression))],
              "                        $(  n + count );");
    EXPECT_EQ(lines[static_cast<std::size_t>(java.javaLine(3, Block::Scriptlet))],
              "   if (n > 0) {         }   ");
    EXPECT_EQ(lines[static_cast<std::size_t>(java.javaLine(1, Block::Scriptlet)) - 2],
              "void _jspService() throws Throwable {");

    EXPECT_EQ(java.blockAt(static_cast<int>(page.find("int n"))), Block::Scriptlet);
    EXPECT_EQ(java.blockAt(static_cast<int>(page.find("int count"))), Block::Declaration);
    EXPECT_EQ(java.blockAt(static_cast<int>(page.find("n + count"))), Block::Expression);
    EXPECT_EQ(java.blockAt(static_cast<int>(page.find("not code"))), Block::None);
    EXPECT_EQ(java.blockAt(static_cast<int>(page.find("yes"))), Block::None);
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(java.pageLine(java.javaLine(line, Block::Declaration)), line);
        EXPECT_EQ(java.pageLine(java.javaLine(line, Block::Scriptlet)), line);
    }
    EXPECT_EQ(java.pageLine(0), -1);
}

// A scriptlet still being typed runs to the page's end, and the place after its last character
// is in it.
TEST(PageJavaTextTest, AnUnclosedScriptletRunsToTheEnd) {
    const std::string page = "<html>\n<% java.util.Date g = null;\n   g.";
    const PageJavaText java(page);
    EXPECT_EQ(java.blockAt(static_cast<int>(page.size())), PageJavaText::Block::Scriptlet);
    EXPECT_NE(java.java().find("\n   g.\n}}"), std::string::npos) << java.java();
}

} // namespace

} // namespace talvor
