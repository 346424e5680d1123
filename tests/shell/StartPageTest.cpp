#include "shell/StartPage.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

// Each marker is an HTML comment that is replaced whole, while the tags and line breaks around it
// stay.
const std::string kTemplate = "<table><!--RECENT_FILES--></table>\n<table><!--RECENT_PROJECTS--></table>\n"
                              "<p><!--SHOW_STARTUPPAGE--></p>";

// Builds one expected row. It encodes nothing itself: the caller passes href percent-encoded and
// title and name HTML-escaped, so each test spells out the encoded form and does not repeat the
// generator's work.
std::string fileRow(const std::string& href, const std::string& title, const std::string& name,
                    const std::string& command = "OpenFile") {
    return "<tr class=text><td width=10 align=center valign=middle><img src=images/space.gif width=10 "
           "height=1></td><td width=4 align=center valign=middle><img src=images/img08.gif width=4 "
           "height=16></td><td><font color=#333333 size=1 face=\"Verdana, Arial, Helvetica, "
           "sans-serif\"><font "
           "size=1><a href=\"talvorp://" +
           command + "|" + href + "\" title=\"" + title + "\">" + name + "</a></td></tr>\r\n";
}

TEST(StartPageTest, RowsForTheFirstRecentEntriesUpToTheSettings) {
    const std::vector<std::string> files{"/w/src/Alpha.java", "", "/w/src/Beta.jsp;demo", "/w/Gamma.xml",
                                         "/w/Delta.css"};
    const std::vector<std::string> workspaces{"/w/Hello.cws", "/w/Other.cws"};
    StartPageSettings settings;
    // The limit counts the entries looked at, not the rows made: 3 covers Alpha, the empty entry
    // and Beta, which gives two rows, and Gamma does not move up to fill the gap.
    settings.maxRecentFiles = 3;
    settings.maxRecentWorkspaces = 1;
    settings.showStartUpPage = true;
    const std::string page = StartPage::generateStartPage(kTemplate, files, workspaces, settings);
    // Entry 1 is empty and skipped; the ";" tail is cut; only three entries are looked at.
    const std::string expected =
        "<table>" + fileRow("/w/src/Alpha.java", "/w/src/Alpha.java", "Alpha.java") +
        fileRow("/w/src/Beta.jsp", "/w/src/Beta.jsp", "Beta.jsp") + "</table>\n<table>" +
        fileRow("/w/Hello.cws", "/w/Hello.cws", "Hello.cws", "OpenProject") +
        "</table>\n<p><span class=startup><a href=\"talvorp://showstartuppage\">[x] Show this page at "
        "start-up</a> <a href=\"talvorp://donotshowstartuppage\">[ ] Do not show it</a></span></p>";
    EXPECT_EQ(page, expected);

    settings.showStartUpPage = false;
    // Switching the setting off only moves the x from one link to the other. Both links stay on
    // the page, so the choice can be taken back there.
    const std::string off = StartPage::generateStartPage(kTemplate, {}, {}, settings);
    EXPECT_EQ(off, "<table></table>\n<table></table>\n<p><span class=startup><a "
                   "href=\"talvorp://showstartuppage\">[ ] Show this page at start-up</a> <a "
                   "href=\"talvorp://donotshowstartuppage\">[x] Do not show it</a></span></p>");
    // A template without markers comes back as it is.
    EXPECT_EQ(StartPage::generateStartPage("<p>plain</p>", files, workspaces, settings), "<p>plain</p>");
}

TEST(StartPageTest, NamesAreShortenedEscapedAndEncoded) {
    const std::string forty(40, 'N');
    StartPageSettings settings;
    settings.maxRecentFiles = 4;
    settings.maxRecentWorkspaces = 4;
    const std::string page =
        StartPage::generateStartPage("<!--RECENT_FILES-->|<!--RECENT_PROJECTS-->",
                                     {"/w/" + forty + ".java", "/w/My Files/a\"b<c>&d%e.java", "/w/x|y.java"},
                                     {"/w/" + forty + ".cws"}, settings);
    EXPECT_NE(
        page.find(fileRow("/w/" + forty + ".java", "/w/" + forty + ".java", std::string(30, 'N') + "...")),
        std::string::npos);
    // One path in two encodings: in the link a space becomes %20 and the percent sign itself %25,
    // while title and name use HTML entities and leave both of these as they are.
    EXPECT_NE(
        page.find(fileRow("/w/My%20Files/a%22b%3Cc%3E%26d%25e.java",
                          "/w/My Files/a&quot;b&lt;c&gt;&amp;d%e.java", "a&quot;b&lt;c&gt;&amp;d%e.java")),
        std::string::npos);
    // A "|" in a path cannot end the command's argument early.
    EXPECT_NE(page.find("OpenFile|/w/x%7Cy.java\""), std::string::npos);
    // Workspaces show their whole name.
    EXPECT_NE(page.find(">" + forty + ".cws</a>"), std::string::npos);

    // 30 characters are kept whole, not 30 bytes: a two-byte letter at the cut is not split.
    std::string wide;
    // The letter takes two bytes in UTF-8, so 31 of them are 62 bytes, and a cut after 30
    // characters falls at byte 60.
    for (int i = 0; i < 31; ++i)
        wide += "\xC3\xA4";
    EXPECT_EQ(StartPage::displayName("/w/" + wide + ".java", true), wide.substr(0, 60) + "...");
    // The extension does not count towards the limit: the 30 letters before it just fit, so all 35
    // characters stay. With one letter more, as above, the cut takes the extension too.
    EXPECT_EQ(StartPage::displayName("/w/" + std::string(30, 'a') + ".java", true),
              std::string(30, 'a') + ".java");

    // Every generated link leads back to its path.
    for (const std::string path : {"/w/My Files/a\"b<c>&d%e.java", "/w/x|y.java", "/w/\xC3\xA4 100%.java"}) {
        // One path per page, so the first link found is the one under test.
        const std::string row = StartPage::generateStartPage("<!--RECENT_FILES-->", {path}, {}, settings);
        const std::size_t start = row.find("talvorp://OpenFile|");
        // Has to stop the test, because substr throws when it is given npos as its start.
        ASSERT_NE(start, std::string::npos);
        // The link ends at the attribute's closing quote. This holds only because a quote within a
        // path is written as %22.
        const std::string href = row.substr(start, row.find('"', start) - start);
        EXPECT_EQ(StartPage::parseStartPageCommand(href),
                  (StartPageCommand{StartPageCommand::Kind::OpenFile, path}))
            << href;
    }
}

// Runs a table of links through the parser, which drops one slash at the end, whether it follows a
// command or an argument. Scheme and command names must match in case, but OpenProject accepts the
// extension in capitals, as Lib.CPJ shows, and gives nothing for a .txt file.
TEST(StartPageTest, CommandsOfTheLinks) {
    using K = StartPageCommand::Kind;
    struct Case {
        std::string url;
        // Written as {} it is the default command, the result expected for a link that is not
        // accepted. A bad argument thus loses its command too: "/a%2" does not come back as
        // OpenFile with an empty path.
        StartPageCommand command;
    };
    const Case cases[] = {
        {"talvorp://OpenFile|/My%20Files/a.java/", {K::OpenFile, "/My Files/a.java"}},
        {"talvorp://OpenFile|/My%20Files/a.java", {K::OpenFile, "/My Files/a.java"}},
        {"talvorp://OpenFile|/a%7Cb%25c%C3%A4.java", {K::OpenFile, "/a|b%c\xC3\xA4.java"}},
        {"talvorp://OpenProject|/w/Hello.cws/", {K::OpenProject, "/w/Hello.cws"}},
        {"talvorp://OpenProject|/w/Lib.CPJ", {K::OpenProject, "/w/Lib.CPJ"}},
        {"talvorp://OpenProject|/w/notes.txt", {}},
        {"talvorp://donotshowstartuppage/", {K::DoNotShowStartUpPage, ""}},
        {"talvorp://showstartuppage", {K::ShowStartUpPage, ""}},
        {"talvorp://FileOpenExisting", {K::FileOpenExisting, ""}},
        {"talvorp://ProjectOpenExisting/", {K::ProjectOpenExisting, ""}},
        {"talvorp://FileNew", {K::FileNew, ""}},
        {"talvorp://ProjectNew", {K::ProjectNew, ""}},
        // Unknown, wrong case, another scheme, broken or relative arguments: nothing.
        {"talvorp://DeleteEverything|/", {}},
        {"talvorp://filenew", {}},
        {"http://FileNew", {}},
        {"TALVORP://FileNew", {}},
        {"talvorp://OpenFile|/a%2", {}},
        {"talvorp://OpenFile|/a%00b", {}},
        {"talvorp://OpenFile|relative.java", {}},
        {"talvorp://OpenFile", {}},
    };
    for (const Case& c : cases) {
        // Adds the link to each failure message, since the cases share a single EXPECT_EQ.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(StartPage::parseStartPageCommand(c.url), c.command);
    }
}

} // namespace
} // namespace talvor
