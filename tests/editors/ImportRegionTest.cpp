/*
 * Checks how the import lines of a Java text are located and rewritten. A StyledJava is styled
 * first, ImportRegionScanner then finds the lines that matter, and ImportEditPlan turns that
 * region and a list of import statements into one edit with a report. The three steps share the
 * text model, so the region holds only for the text it was scanned from. Scanner tests compare
 * line numbers and offsets; plan tests compare whole texts, report lines and the undo state.
 */
#include "editors/language/ImportEditPlan.h"
#include "editors/language/ImportRegionScanner.h"

#include "editing/JavaStylingSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

using testsupport::StyledJava;

namespace {

const char* const kFoldProperties = "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1";

// Lines:              0              1     2               3         4               5
const char* const kMixed = "package p;\n\nimport a.A;\n// kept\nimport b.B;\nimport static x.Y.z;\n"
                           //  6           7                     8              9
                           "\npublic class C {\n    void f() {}\n}\n";

// Styling has to come before the scan, which reads the line states the styler leaves in the model.
// The reference is not const because styling, and a scan that drops a stale state, both write to
// the model.
ImportRegion scanned(StyledJava& java) {
    java.styleAll();
    return ImportRegionScanner::scan(java.model);
}

// The expected numbers are lines counted from 0, with -1 for a line that does not exist. In kMixed
// 2 and 5 are the first and last import, 7 is the class header, 1 the blank line above the
// imports, 6 the blank line above the class and 0 the package line.
TEST(ImportRegionScanner, FindsPackageBlanksImportsAndTheFirstHeader) {
    struct Case {
        const char* name;
        const char* text;
        ImportRegion expected; // start and end are checked against the lines below
    } cases[] = {
        {"imports around a comment, a static import last", kMixed, {2, 5, 7, 1, 6, 0}},
        {"package directly before the class", "package p;\nclass C { }\n", {-1, -1, 1, -1, -1, 0}},
        {"no package, a blank line before the class", "// head\n\nclass C { }\n", {-1, -1, 2, -1, 1, -1}},
        {"nothing but a class", "class C { }\n", {-1, -1, 0, -1, -1, -1}},
        {"imports at the top, no class", "import a.A;\n\nimport b.*;\n", {0, 2, -1, -1, 3, -1}},
        {"the word package in a comment", "// package q\nimport a.A;\nclass C {}\n", {1, 1, 2, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledJava java(c.text, kFoldProperties);
        const ImportRegion region = scanned(java);
        ImportRegion expected = c.expected;
        if (expected.firstImportLine >= 0) {
            expected.start = java.model.lineStart(expected.firstImportLine);
            // The end is exclusive and takes in the line end of the last import. Where no line
            // follows, there is no next line start to ask for, so the length of the text stands
            // in.
            expected.end = expected.lastImportLine + 1 < java.model.lineCount()
                               ? java.model.lineStart(expected.lastImportLine + 1)
                               : java.model.length();
        }
        EXPECT_EQ(region, expected);
        EXPECT_EQ(region.hasImports(), expected.firstImportLine >= 0);
    }
}

TEST(ImportRegionScanner, DropsAnImportStateTheTextNoLongerHolds) {
    StyledJava java("package p;\nint x;\nimport a.A;\nclass C {\n}\n", kFoldProperties);
    // Styled directly and not through scanned(), because the stale state has to be planted between
    // the styling and the scan; styling afterwards could overwrite it.
    java.styleAll();
    java.model.setLineState(1, 100); // as left by an edit the styler has not seen
    const ImportRegion region = ImportRegionScanner::scan(java.model);
    EXPECT_EQ(java.model.lineState(1), 0);
    EXPECT_EQ(region.firstImportLine, 2);
    EXPECT_EQ(region.lastImportLine, 2);
    EXPECT_TRUE(region.contains(java.model.lineStart(2)));
    EXPECT_FALSE(region.contains(java.model.lineStart(1)));
    // Styling is needed up to offset 30, the start of the line after the only import, and not to
    // the end of the text.
    EXPECT_EQ(ImportRegionScanner::styleNeededBefore(java.model, region), java.model.lineStart(3));
}

// What one run leaves behind, as copies, so that a later run or an undo on the same model does not
// alter a result already taken.
struct Organized {
    std::string text;
    std::vector<std::string> report;
};

// Runs the edit as the Java view does: style, scan, plan, apply.
Organized organize(StyledJava& java, const std::string& imports, int flags = 0,
                   const std::vector<std::string>& kept = {}) {
    // Styled and scanned afresh on each call, so a second run works from the text the first one
    // left and not from its old line numbers.
    const ImportRegion region = scanned(java);
    // The line end is taken from the text before the edit. The imports may therefore arrive with
    // CR LF and still be written with the line end the text uses.
    const ImportEditPlan plan = ImportEditPlan::make(java.model, region, imports, flags, kept,
                                                     ImportEditPlan::lineEndOf(java.model.characters()));
    plan.apply(java.model);
    return {std::string(java.model.characters()), plan.report()};
}

// Each row is run twice and then undone. Where a text has no import, a blank line sets the new
// block off from its neighbours: "package p;" directly above the class gets one on either side of
// the block. Where imports exist, the spacing around them stays, so the CR LF row gains no blank
// line.
TEST(ImportEditPlan, GoldenTextsTwiceEqualsOnceOneUndoRestores) {
    const std::string list = "import java.util.List;\r\n";
    struct Case {
        const char* name;
        std::string before;
        std::string imports;
        std::string after;
    } cases[] = {
        {"imports around a comment: the statements in their groups at the first old import line, the "
         "static import kept in a group of its own, the comment where it was",
         kMixed, "import a.A;\r\nimport b.B;\r\n",
         "package p;\n\nimport a.A;\n\nimport b.B;\n\nimport static x.Y.z;\n// kept\n\npublic class C {\n"
         "    void f() {}\n}\n"},
        {"package directly followed by the class", "package p;\nclass C { List l; }\n", list,
         "package p;\n\nimport java.util.List;\n\nclass C { List l; }\n"},
        {"package, a blank line, the class", "package p;\n\nclass C { List l; }\n", list,
         "package p;\n\nimport java.util.List;\n\nclass C { List l; }\n"},
        {"no package, a blank line before the class", "// head\n\nclass C { List l; }\n", list,
         "// head\n\nimport java.util.List;\n\nclass C { List l; }\n"},
        {"nothing before the class", "class C { List l; }\n", list,
         "import java.util.List;\n\nclass C { List l; }\n"},
        {"CR LF text", "package p;\r\nimport a.B;\r\nclass C { List l; }\r\n", list,
         "package p;\r\nimport java.util.List;\r\nclass C { List l; }\r\n"},
        {"package line last, no line end", "package p;", list, "package p;\n\nimport java.util.List;\n\n"},
        // Two groups of imports stay two, one blank line apart.
        {"two groups of imports", "package p;\n\nimport a.A;\nimport a.B;\n\nimport b.C;\n\nclass C {}\n",
         "import a.A;\r\nimport a.B;\r\nimport b.C;\r\n",
         "package p;\n\nimport a.A;\nimport a.B;\n\nimport b.C;\n\nclass C {}\n"},
        // From nothing: java's group, javax's, then the others by name, the static imports last.
        {"groups from nothing", "package p;\n\nimport static org.junit.Assert.fail;\n\nclass C {}\n",
         "import org.joda.time.tz.Provider;\r\nimport java.util.List;\r\nimport javax.swing.JList;\r\n"
         "import junit.framework.TestCase;\r\nimport java.io.File;\r\n",
         "package p;\n\nimport java.io.File;\nimport java.util.List;\n\nimport javax.swing.JList;\n\n"
         "import junit.framework.TestCase;\n\nimport org.joda.time.tz.Provider;\n\n"
         "import static org.junit.Assert.fail;\n\nclass C {}\n"},
        {"static imports first, plain ones after",
         "import static a.B.c;\nimport static a.B.d;\n\nimport x.Y;\n\nclass C {}\n", "import x.Z;\r\n",
         "import x.Z;\n\nimport static a.B.c;\nimport static a.B.d;\n\nclass C {}\n"},
        // A commented alternative is written again below its import, never left behind a second time.
        {"an alternative inside the block", "import java.util.List;\nclass C { List l; Map m; }\n",
         "import java.util.List;\r\n  // import java.awt.List;\r\nimport java.util.Map;\r\n",
         "import java.util.List;\n  // import java.awt.List;\nimport java.util.Map;\nclass C { List l; Map "
         "m; }\n"},
        {"an alternative last", "import java.util.List;\n\nclass C { List l; }\n",
         "import java.util.List;\r\n  // import java.awt.List;\r\n",
         "import java.util.List;\n  // import java.awt.List;\n\nclass C { List l; }\n"},
        // An import written again without its alternative (a second run): the alternative stays
        // below it.
        {"an alternative of an import written again",
         "import java.util.List;\n  // import java.awt.List;\nimport java.util.Map;\nclass C { List l; Map "
         "m; }\n",
         "import java.util.List;\r\nimport java.util.Map;\r\n",
         "import java.util.List;\n  // import java.awt.List;\nimport java.util.Map;\nclass C { List l; Map "
         "m; }\n"},
        // The alternatives of an import that goes go with it; another comment stays.
        {"the alternative of an import that goes",
         "import java.util.List;\n  // import java.awt.List;\n// mine\nimport a.B;\nclass C { B b; }\n",
         "import a.B;\r\n", "import a.B;\n// mine\nclass C { B b; }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledJava java(c.before, kFoldProperties);
        const Organized once = organize(java, c.imports);
        EXPECT_EQ(once.text, c.after);
        EXPECT_EQ(once.report, std::vector<std::string>{"Organize Imports done."});
        // The second run meets its own output, with groups, blank lines and commented alternatives
        // already in place, and must neither double nor move them.
        EXPECT_EQ(organize(java, c.imports).text, c.after) << "a second run changed the text";
        // Two calls must bring back the original text, as many as there were runs, however many
        // lines the edits touched.
        java.model.undo();
        java.model.undo();
        EXPECT_EQ(java.model.characters(), c.before) << "two undos, one per run";
    }
}

// The lines the computation kept stay where they are (also when written with other blanks); a line
// the new text writes again is replaced, not doubled.
TEST(ImportEditPlan, KeepsTheImportsTheComputationKept) {
    // Five imports, each with its own fate: q.Foo and r.* are only kept, s.Bar is both kept and
    // written again but appears once, t.Baz is written again with an alternative, and u.Gone is in
    // neither list and goes. "r . *" matches the kept name "r.*" and comes out without its blanks.
    StyledJava java("import q.Foo;\nimport r . *;\nimport s.Bar;\nimport t.Baz;\nimport u.Gone;\n"
                    "class C { Foo f; Bar b; Baz z; }\n",
                    kFoldProperties);
    // The flags 1 and 8 bring the two warnings expected below; without lists of names the report
    // falls back on their general wording.
    const Organized result = organize(java, "import s.Bar;\r\nimport t.Baz;\r\n  // import v.Baz;\r\n", 1 | 8,
                                      std::vector<std::string>{"q.Foo", "r.*", "s.Bar"});
    EXPECT_EQ(result.text,
              "import q.Foo;\n\nimport r.*;\n\nimport s.Bar;\n\nimport t.Baz;\n  // import v.Baz;\n"
              "class C { Foo f; Bar b; Baz z; }\n");
    EXPECT_EQ(result.report,
              (std::vector<std::string>{"Organize Imports done.", "Warning: some packages may be missing.",
                                        "Warning: some packages may be duplicated."}));
    // Nothing kept: every old plain import gives way.
    StyledJava resolved("import q.Foo;\nimport r.*;\nclass C { Foo f; }\n", kFoldProperties);
    // With an empty kept list r.* disappears, although q.Foo from the same block is written again.
    EXPECT_EQ(organize(resolved, "import q.Foo;\r\n").text, "import q.Foo;\nclass C { Foo f; }\n");
}

// With syntax errors no import line goes but those written again, and the report says why.
TEST(ImportEditPlan, SyntaxErrorsKeepEveryImport) {
    StyledJava java("import q.Foo;\nimport r.*;\nimport s.Bar;\nclass C { Foo f = new Foo<>(); }\n",
                    kFoldProperties);
    // Flag 16 does what a kept list would: none is passed here, yet r.* and s.Bar survive. q.Foo
    // is written again without being doubled, and w.Wanted is added in its own group.
    const Organized result = organize(java, "import q.Foo;\r\nimport w.Wanted;\r\n", 16);
    EXPECT_EQ(result.text, "import q.Foo;\n\nimport r.*;\n\nimport s.Bar;\n\nimport w.Wanted;\n"
                           "class C { Foo f = new Foo<>(); }\n");
    EXPECT_EQ(result.report, (std::vector<std::string>{
                                 "Organize Imports done.",
                                 "Warning: parts of the file could not be read, so no import was removed."}));
}

// The report names what was found nowhere, the calls nothing binds and what more than one class
// bears; with nothing to import too, where a line newer than the grammar stands first.
TEST(ImportEditPlan, TheReportNamesTheNames) {
    StyledJava java("class C { Provider p; Gone g; Lost l; }\n", kFoldProperties);
    const ImportRegion region = scanned(java);
    // The plan is made but not applied, since only its report matters. The last argument carries
    // the names found nowhere, those borne by several classes, the unbound calls, and a line
    // number with its text, where 0 means there is no such line.
    const ImportEditPlan plan = ImportEditPlan::make(
        java.model, region, "import org.joda.time.tz.Provider;\r\n  // import java.security.Provider;\r\n",
        1 | 8, {}, "\n", {{"Gone", "Lost"}, {"Provider"}, {"assertThrows"}, 0, {}});
    const std::string unbound =
        "Warning: nothing in scope declares these methods and no class import can supply "
        "them (a static import may be missing): assertThrows.";
    EXPECT_EQ(
        plan.report(),
        (std::vector<std::string>{
            "Organize Imports done.",
            "Warning: no class was found for these names, so nothing imports them: Gone and Lost.", unbound,
            "Warning: more than one class bears these names; the first of each is imported, the others "
            "follow "
            "it as comments: Provider."}));
    const ImportEditPlan nothing =
        ImportEditPlan::make(java.model, region, "", 1 | 16, {}, "\n",
                             {{"Gone"}, {}, {"assertThrows"}, 4, "List<String> names = new ArrayList<>();"});
    EXPECT_EQ(
        nothing.report(),
        (std::vector<std::string>{
            "Line 4 holds syntax this program does not read (newer than Java 6, or a mistake), so the names "
            "there were not looked up: List<String> names = new ArrayList<>();",
            "Warning: no class was found for these names, so nothing imports them: Gone.", unbound}));
    EXPECT_FALSE(nothing.changesText());
}

// An empty list means there is nothing to do, not that the old imports should go: a.A stays even
// though it is not in the kept list. Applying such a plan must also leave no undo step.
TEST(ImportEditPlan, NothingToImportChangesNothing) {
    StyledJava java("package p;\nimport a.A;\nclass C {}\n", kFoldProperties);
    const Organized result = organize(java, "");
    EXPECT_EQ(result.text, "package p;\nimport a.A;\nclass C {}\n");
    EXPECT_EQ(result.report, std::vector<std::string>{"No package is imported."});
    EXPECT_FALSE(java.model.canUndo());
}

// The first line end decides in a mixed text, and a lone CR counts as one. A text without any,
// such as the "package p;" row above, gets "\n".
TEST(ImportEditPlan, LineEndOfText) {
    EXPECT_EQ(ImportEditPlan::lineEndOf("a\r\nb\n"), "\r\n");
    EXPECT_EQ(ImportEditPlan::lineEndOf("a\nb\r\n"), "\n");
    EXPECT_EQ(ImportEditPlan::lineEndOf("a\rb"), "\r");
    EXPECT_EQ(ImportEditPlan::lineEndOf("ab"), "\n");
}

} // namespace

} // namespace talvor
