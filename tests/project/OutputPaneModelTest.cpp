/*
 * Pins down the output panes from the parsing of single lines up to the tab host that ties panes
 * to a tool runner. A pane's text is output followed by an input area that begins at inputStart();
 * typing, deleting and pasting act behind that point, and tool output moves it to the end.
 * Selections, runs and change marks are byte offsets into that one text. The host adds command
 * start times and passes entered lines to the runner, which a recording fake replaces here.
 */
#include "project/output/OutputPaneModel.h"

#include "project/build/ToolRunner.h"
#include "project/output/OutputTabHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvor {

namespace {

using talvor::OutputLocation;
using talvor::OutputPane;
using talvor::OutputPaneModel;
using talvor::TextKind;

// The line number follows the first colon and needs a second colon behind it, so "B.java:12" gives
// nothing. Blanks before the number and stray characters after it are accepted, zero and negative
// numbers are not, and a number too large for int is held at 2147483647. The two parsers differ
// over "[javac]": the build parser leaves it in the path, the Ant parser strips it.
TEST(OutputLocationTest, ParsesCompilerLinesOfTheBuildAndAntPanes) {
    struct Case {
        const char* line;
        std::optional<OutputLocation> build;
        std::optional<OutputLocation> ant;
    } cases[] = {
        {"/src/a/B.java:7: error: x", OutputLocation{"/src/a/B.java", 7}, OutputLocation{"/src/a/B.java", 7}},
        {"    [javac] /src/a/B.java:7: warning", OutputLocation{"    [javac] /src/a/B.java", 7},
         OutputLocation{"/src/a/B.java", 7}},
        {"B.java:0: error", std::nullopt, std::nullopt},
        {"B.java:x: error", std::nullopt, std::nullopt},
        {"B.java:-4: error", std::nullopt, std::nullopt},
        {"B.java:12", std::nullopt, std::nullopt},
        {"B.java:", std::nullopt, std::nullopt},
        {"B.java: 12 :", OutputLocation{"B.java", 12}, OutputLocation{"B.java", 12}},
        {"B.java:12x:", OutputLocation{"B.java", 12}, OutputLocation{"B.java", 12}},
        {"A.java:3: see C.java:9: too", OutputLocation{"A.java", 3}, OutputLocation{"A.java", 3}},
        {"B.java:99999999999999:", OutputLocation{"B.java", 2147483647},
         OutputLocation{"B.java", 2147483647}},
        {"Note: Some input files use unchecked operations.", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(talvor::parseBuildOutputLine(c.line), c.build) << c.line;
        EXPECT_EQ(talvor::parseAntOutputLine(c.line), c.ant) << c.line;
    }
}

// The folder comes from the qualified class name and the file name from the parentheses:
// "a.b.C$Inner.run(C.java:7)" drops class and method, leaving a/b, and gives a/b/C.java. A module
// or loader prefix up to the last slash is dropped first. A file name with a path in it, a line of
// 0 and text before "at" are refused.
TEST(OutputLocationTest, ParsesStackFramesOfTheRunPane) {
    // Frames name a path relative to some source root, so the expected location carries the flag
    // as well as path and line.
    const auto below = [](const char* path, int line) {
        OutputLocation location{path, line};
        location.belowSourceRoot = true;
        return std::optional<OutputLocation>(location);
    };
    struct Case {
        const char* line;
        std::optional<OutputLocation> frame;
    } cases[] = {
        {"\tat a.b.C.m(C.java:42)", below("a/b/C.java", 42)},
        {"    at a.b.C$Inner.run(C.java:7)", below("a/b/C.java", 7)},
        {"at Hello.main(Hello.java:3)", below("Hello.java", 3)},
        {"\tat java.base/java.lang.Thread.run(Thread.java:833)", below("java/lang/Thread.java", 833)},
        {"\tat app//a.C.<init>(C.java:5)", below("a/C.java", 5)},
        {"\tat a.b.C.m(Native Method)", std::nullopt},
        {"\tat a.b.C.m(Unknown Source)", std::nullopt},
        {"\tat a.b.C.m(C.java:0)", std::nullopt},
        {"\tat a.b.C.m(../C.java:3)", std::nullopt},
        {"Exception in thread \"main\" java.lang.IllegalStateException: at x(C.java:3)", std::nullopt},
        {"/src/a/B.java:7: error: x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talvor::parseStackTraceLine(c.line), c.frame) << c.line;
}

// A pane whose tool wrote "out\n" and whose user typed "ab" behind it.
OutputPaneModel paneWithInput(OutputPane pane) {
    // Leaves "out\nab": four bytes of output, input start at 4, caret at 6. The offsets in the
    // tables below count on this text. The output must come first, since a fresh pane refuses
    // typing.
    OutputPaneModel model(pane);
    model.appendToolOutput("out\n", TextKind::Plain);
    model.typeCharacter("a");
    model.typeCharacter("b");
    return model;
}

TEST(OutputPaneModelTest, KeysFollowTheInputAreaRules) {
    struct Case {
        const char* name;
        OutputPane pane;
        std::size_t anchor, caret; // the selection before the key
        // Gives what Enter sends; the lambdas for other keys answer nullopt, as they send nothing.
        std::function<std::optional<std::string>(OutputPaneModel&)> key;
        std::string text;
        std::size_t inputStart;
        std::optional<std::string> sent;
    } cases[] = {
        {"typing in the input area", OutputPane::Build, 6, 6,
         [](auto& m) {
             m.typeCharacter("c");
             return std::nullopt;
         },
         "out\nabc", 4, std::nullopt},
        {"typing in the output is swallowed", OutputPane::Build, 1, 1,
         [](auto& m) {
             // Caret 1 lies before the input start at 4, and the build pane refuses the key
             // instead of moving the caret.
             m.typeCharacter("c");
             return std::nullopt;
         },
         "out\nab", 4, std::nullopt},
        {"the run console moves the caret to the input", OutputPane::Run, 1, 1,
         [](auto& m) {
             // The caret jumps to the input start, not to the end of the text, so "c" lands in
             // front of "ab".
             m.typeCharacter("c");
             return std::nullopt;
         },
         "out\ncab", 4, std::nullopt},
        {"a selection reaching into the output is swallowed", OutputPane::Ant, 2, 6,
         [](auto& m) {
             // The caret is in the input area, but the anchor at 2 is not. Replacing the selection
             // would remove output, so the whole key is refused.
             m.typeCharacter("c");
             return std::nullopt;
         },
         "out\nab", 4, std::nullopt},
        {"backspace at the input start", OutputPane::Build, 4, 4,
         [](auto& m) {
             // The byte before the caret is the output's line break, which must stay.
             m.pressBackspace();
             return std::nullopt;
         },
         "out\nab", 4, std::nullopt},
        {"backspace in the input", OutputPane::Build, 6, 6,
         [](auto& m) {
             m.pressBackspace();
             return std::nullopt;
         },
         "out\na", 4, std::nullopt},
        {"delete in the output", OutputPane::Server, 0, 0,
         [](auto& m) {
             m.pressDelete();
             return std::nullopt;
         },
         "out\nab", 4, std::nullopt},
        {"delete in the input", OutputPane::Server, 4, 4,
         [](auto& m) {
             // At the input start Delete is allowed, since it removes the byte behind the caret:
             // "a" goes and the start stays at 4.
             m.pressDelete();
             return std::nullopt;
         },
         "out\nb", 4, std::nullopt},
        {"tab in the output", OutputPane::Ant, 0, 0,
         [](auto& m) {
             m.typeCharacter("\t");
             return std::nullopt;
         },
         "out\nab", 4, std::nullopt},
        {"enter in the run console sends the line", OutputPane::Run, 6, 6,
         [](auto& m) { return m.pressEnter(); }, "out\nab\n", 7, "ab"},
        {"enter sends up to the caret", OutputPane::Ant, 5, 5, [](auto& m) { return m.pressEnter(); },
         "out\na\nb", 6, "a"},
        {"enter in the output of the run console sends an empty line", OutputPane::Run, 1, 1,
         [](auto& m) { return m.pressEnter(); }, "out\n\nab", 5, ""},
        {"enter in the output of the Ant pane is swallowed", OutputPane::Ant, 1, 1,
         [](auto& m) { return m.pressEnter(); }, "out\nab", 4, std::nullopt},
        {"enter in the build pane sends nothing", OutputPane::Build, 6, 6,
         [](auto& m) { return m.pressEnter(); }, "out\nab\n", 4, std::nullopt},
    };
    for (const Case& c : cases) {
        OutputPaneModel model = paneWithInput(c.pane);
        model.setSelection(c.anchor, c.caret);
        // Enter sends the input from its start to the caret and moves the start past the new line
        // break. With the caret at 5 in the Ant pane, "a" is sent, the break goes in at 5 and "b"
        // stays as input from 6. In the run console's output the caret first moves to 4, so an
        // empty line is sent and "ab" stays. The build pane takes the break but sends nothing and
        // keeps its start at 4.
        std::optional<std::string> sent = c.key(model);
        EXPECT_EQ(model.text(), c.text) << c.name;
        EXPECT_EQ(model.inputStart(), c.inputStart) << c.name;
        EXPECT_EQ(sent, c.sent) << c.name;
    }
}

// A view redraws the text from the first byte changed since it last looked: every edit lowers that
// mark to where it acted, a refused key or a selection leaves it at the end.
TEST(OutputPaneModelTest, TheChangeMarkIsTheFirstByteChanged) {
    struct Case {
        const char* name;
        std::size_t anchor, caret;
        std::function<void(OutputPaneModel&)> edit;
        std::size_t changedFrom;
    } cases[] = {
        {"nothing", 6, 6, [](auto&) {}, 6},
        {"a selection", 1, 3, [](auto&) {}, 6},
        {"output appended", 6, 6, [](auto& m) { m.appendToolOutput("more\n", TextKind::ToolError); }, 6},
        {"a line appended", 2, 2, [](auto& m) { m.append(">done\n", TextKind::Success); }, 6},
        {"typed inside the input", 5, 5, [](auto& m) { m.typeCharacter("x"); }, 5},
        {"a refused key in the output", 1, 1, [](auto& m) { m.typeCharacter("x"); }, 6},
        {"backspace", 6, 6, [](auto& m) { m.pressBackspace(); }, 5},
        {"delete at the input start", 4, 4, [](auto& m) { m.pressDelete(); }, 4},
        {"a paste over the input", 4, 6, [](auto& m) { m.paste("pasted"); }, 4},
        {"a cut", 5, 6, [](auto& m) { m.cut(); }, 5},
        {"enter", 6, 6, [](auto& m) { m.pressEnter(); }, 6},
        {"enter then more output", 5, 5,
         [](auto& m) {
             // The break goes in at 5 and the later output at the end, yet the mark stays at 5:
             // the lowest position since the last look wins.
             m.pressEnter();
             m.appendToolOutput("x", TextKind::Plain);
         },
         5},
        {"cleared", 6, 6, [](auto& m) { m.clear(); }, 0},
        {"cleared and written again", 6, 6,
         [](auto& m) {
             // Text written after the clear starts at 0 too, and the mark must not rise with it,
             // or a view would keep old bytes.
             m.clear();
             m.appendToolOutput("new output\n", TextKind::Plain);
         },
         0},
    };
    for (const Case& c : cases) {
        OutputPaneModel model = paneWithInput(OutputPane::Build);
        // Taking the mark also resets it to the end of the text. The first call answers 0 because
        // a view has drawn nothing yet; the second answers 6, the baseline that the cases measure
        // from.
        EXPECT_EQ(model.takeChangedFrom(), 0u) << c.name << ": never looked at";
        EXPECT_EQ(model.takeChangedFrom(), 6u) << c.name;
        model.setSelection(c.anchor, c.caret);
        c.edit(model);
        EXPECT_EQ(model.takeChangedFrom(), c.changedFrom) << c.name;
        // The text may have grown or shrunk, so the reset mark is compared with its present size
        // rather than 6.
        EXPECT_EQ(model.takeChangedFrom(), model.text().size()) << c.name << ": taken";
    }
}

TEST(OutputPaneModelTest, CommandsAreGatedByTheInputArea) {
    OutputPaneModel model = paneWithInput(OutputPane::Run);
    model.setSelection(2, 6); // from the output into the input
    // Copying changes nothing, so it is allowed across the boundary where the three editing
    // commands are refused.
    EXPECT_TRUE(model.canCopy());
    EXPECT_FALSE(model.canCut());
    EXPECT_FALSE(model.canDelete());
    EXPECT_FALSE(model.canPaste());
    // A refused command must report failure and leave the text as it was, even when called without
    // asking the matching can... method first.
    EXPECT_FALSE(model.cut());
    EXPECT_FALSE(model.paste("x"));
    EXPECT_FALSE(model.deleteSelection());
    EXPECT_EQ(model.copy(), "t\nab");
    EXPECT_EQ(model.text(), "out\nab");

    model.setSelection(4, 5);
    EXPECT_TRUE(model.canCut());
    EXPECT_EQ(model.cut(), "a");
    // The cut leaves the caret at 4, so the paste lands there, in front of the remaining "b".
    EXPECT_TRUE(model.paste("xyz"));
    EXPECT_EQ(model.text(), "out\nxyzb");
    // Bytes 5 to 7 are "yz" of the pasted text, so "x" and the older "b" remain.
    model.setSelection(5, 7);
    EXPECT_TRUE(model.deleteSelection());
    EXPECT_EQ(model.text(), "out\nxb");

    // Selecting is not bound to the input area: the selection runs from the first output byte to
    // the end.
    model.selectAll();
    EXPECT_EQ(model.selectionStart(), 0u);
    EXPECT_EQ(model.selectionEnd(), model.text().size());
}

TEST(OutputPaneModelTest, ReadOnlyUntilOutputArrivesAndAfterItEnds) {
    OutputPaneModel model(OutputPane::Run);
    EXPECT_TRUE(model.readOnly());
    model.typeCharacter("x");
    EXPECT_EQ(model.text(), "");
    EXPECT_FALSE(model.canPaste());
    // Enter still sends an empty line, but no line break goes in.
    EXPECT_EQ(model.pressEnter(), "");
    EXPECT_EQ(model.text(), "");

    // The program's own lines do not open the input area; the tool's output does.
    model.append("Command: java A\n", TextKind::Success);
    EXPECT_TRUE(model.readOnly());
    model.appendToolOutput("prompt> ", TextKind::Plain);
    EXPECT_FALSE(model.readOnly());
    // 16 bytes of command line and 8 of prompt put the input start at 24.
    EXPECT_EQ(model.inputStart(), 24u);
    // Two bytes but one character. The two backspaces below take "x" and then both bytes of this
    // one; removing a single byte would leave broken UTF-8 in the text.
    model.typeCharacter("\xC3\xA9"); // é
    model.typeCharacter("x");
    model.pressBackspace();
    model.pressBackspace();
    EXPECT_EQ(model.text(), "Command: java A\nprompt> ");

    // Output arriving while the user types goes behind the typed part, which becomes output.
    model.typeCharacter("y");
    model.appendToolOutput("late\n", TextKind::ToolError);
    EXPECT_EQ(model.text(), "Command: java A\nprompt> ylate\n");
    // The typed "y" now lies before the input start, so Backspace can no longer reach it and Enter
    // would not send it.
    EXPECT_EQ(model.inputStart(), model.text().size());

    model.toolOutputEnded();
    EXPECT_TRUE(model.readOnly());
    model.clear();
    EXPECT_TRUE(model.readOnly()); // clearing keeps the state
    EXPECT_EQ(model.inputStart(), 0u);
    // New output opens the input area again, so the clear that follows shows the open state being
    // kept, as the earlier one showed the closed state.
    model.appendToolOutput("x", TextKind::Plain);
    model.clear();
    EXPECT_FALSE(model.readOnly());
}

// A run is a start, a length and a kind. Neighbours of one kind are held as one run: "out " and
// "more" become {6, 8}, from the end of "Start\n" to the error text at 14.
TEST(OutputPaneModelTest, RunsKeepTheKindsOfTheirText) {
    using Run = OutputPaneModel::Run;
    OutputPaneModel model(OutputPane::Run);
    model.append("Start\n", TextKind::Success);
    model.appendToolOutput("out ", TextKind::Plain);
    model.appendToolOutput("more", TextKind::Plain);
    model.appendToolOutput("err\n", TextKind::ToolError);
    EXPECT_EQ(
        model.runs(),
        (std::vector<Run>{{0, 6, TextKind::Success}, {6, 8, TextKind::Plain}, {14, 4, TextKind::ToolError}}));
    // Typing inside the error run splits it; deleting the typed text joins it again.
    model.appendToolOutput("", TextKind::Plain);
    // Typed text is Plain whatever stands before it, so it can't extend the error run that ends at
    // 18.
    model.typeCharacter("i");
    model.typeCharacter("n");
    EXPECT_EQ(model.runs().back(), (Run{18, 2, TextKind::Plain}));
    // Removes the whole typed run. No run of length 0 may remain behind the error text.
    model.setSelection(18, 20);
    EXPECT_TRUE(model.deleteSelection());
    EXPECT_EQ(
        model.runs(),
        (std::vector<Run>{{0, 6, TextKind::Success}, {6, 8, TextKind::Plain}, {14, 4, TextKind::ToolError}}));
    // Typed in front of typed text, right behind the error output: the typed runs join.
    model.typeCharacter("x");
    model.setSelection(18, 18);
    // "y" goes in exactly between the error run and the run of "x". It must join the Plain one
    // behind it, giving one run of two bytes at 18.
    model.typeCharacter("y");
    EXPECT_EQ(model.text().substr(18), "yx");
    EXPECT_EQ(model.runs(), (std::vector<Run>{{0, 6, TextKind::Success},
                                              {6, 8, TextKind::Plain},
                                              {14, 4, TextKind::ToolError},
                                              {18, 2, TextKind::Plain}}));
}

// Stands in for real processes: each start succeeds, each pane counts as running, and input is
// kept in order with its pane so a test can check what would have reached the tool.
class RecordingRunner : public talvor::ToolRunner {
public:
    bool start(OutputPane, const talvor::CommandSpec&) override { return true; }
    bool isRunning(OutputPane) const override { return true; }
    void stop(OutputPane) override {}
    bool writeInput(OutputPane pane, std::string_view text) override {
        // The view is copied into a string, because the text it points to need not outlive the
        // call.
        written.emplace_back(pane, std::string(text));
        return true;
    }
    void setEndListener(talvor::ToolEndListener*) override {}
    std::vector<std::pair<OutputPane, std::string>> written;
};

TEST(OutputTabHostTest, ShowsOnePaneAndActsOnIt) {
    RecordingRunner runner;
    std::uint64_t now = 1000;
    // The clock reads the local variable by reference, so assigning to it moves the host's time
    // on.
    talvor::OutputTabHost host(&runner, [&] { return now; });
    EXPECT_EQ(host.shown(), OutputPane::Build);

    host.append(OutputPane::Build, "build line\n", TextKind::Plain);
    host.append(OutputPane::Ant, "ant line\n", TextKind::Plain);
    host.show(OutputPane::Ant);
    // Acts on the shown Ant pane alone. The build pane keeps its line although both received text.
    host.clearShown();
    EXPECT_EQ(host.pane(OutputPane::Ant).text(), "");
    EXPECT_EQ(host.pane(OutputPane::Build).text(), "build line\n");
    host.selectAllShown();
    EXPECT_EQ(host.pane(OutputPane::Build).selectionEnd(), 11u); // the caret after the append, untouched
    EXPECT_EQ(host.pane(OutputPane::Build).selectionStart(), 11u);

    // Starts of builds, runs and Ant runs are noted; a compiler line or a stack frame gives its
    // location with that time.
    host.toolStarting(OutputPane::Build);
    // The build has already noted 1000, so moving the clock must change only the run's start time.
    now = 2000;
    host.toolStarting(OutputPane::Run);
    EXPECT_EQ(host.pane(OutputPane::Build).commandStartMs(), 1000u);
    EXPECT_EQ(host.pane(OutputPane::Run).commandStartMs(), 2000u);
    host.appendToolOutput(OutputPane::Build, "/p/src/A.java:3: error: x\n", TextKind::ToolError);
    // "build line\n" takes 11 bytes, so 14 falls within the compiler line. The location found
    // there carries the build's start time, 1000, not the present 2000.
    host.pane(OutputPane::Build).setSelection(14, 14);
    EXPECT_EQ(host.pane(OutputPane::Build).locationAtCaret(), (OutputLocation{"/p/src/A.java", 3, 1000}));
    // The caret is now on "build line", which has no file and number, so the later compiler line
    // must not be picked up.
    host.pane(OutputPane::Build).setSelection(0, 0);
    EXPECT_EQ(host.pane(OutputPane::Build).locationAtCaret(), std::nullopt);

    // Typed lines of the run console go to its tool with "\n".
    host.appendToolOutput(OutputPane::Run, "name? ", TextKind::Plain);
    host.pane(OutputPane::Run).typeCharacter("x");
    host.pressEnter(OutputPane::Run);
    // Enter in the server pane hands nothing to the runner, which leaves the single entry checked
    // below.
    host.pressEnter(OutputPane::Server);
    ASSERT_EQ(runner.written.size(), 1u);
    EXPECT_EQ(runner.written[0], std::make_pair(OutputPane::Run, std::string("x\n")));
}

// Starting a tool opens the input area of the run console alone, before any output. Without that,
// a program that waits for input first could not be answered.
TEST(OutputTabHostTest, TheRunConsoleTakesTypingFromItsProgramsStart) {
    RecordingRunner runner;
    talvor::OutputTabHost host(&runner);
    host.append(OutputPane::Run, "Command: java Echo\n", TextKind::Success);
    host.toolStarting(OutputPane::Run);
    host.toolStarting(OutputPane::Build);
    EXPECT_TRUE(host.pane(OutputPane::Build).readOnly()); // the build pane waits for output as before
    OutputPaneModel& run = host.pane(OutputPane::Run);
    EXPECT_FALSE(run.readOnly());
    // A program that reads before it writes gets what is typed; the program's line stays output.
    run.setSelection(0, 0);
    run.typeCharacter("h");
    run.typeCharacter("i");
    run.pressBackspace();
    run.pressBackspace();
    // Two backspaces have used up "hi". The third stands at 19, right behind the command line, and
    // must not eat its line break.
    run.pressBackspace(); // at the input's start: nothing more goes
    run.typeCharacter("o");
    run.typeCharacter("k");
    host.pressEnter(OutputPane::Run);
    ASSERT_EQ(runner.written.size(), 1u);
    // Only what is left in the input area at Enter is sent, not the keys as they were pressed, so
    // the deleted "hi" does not appear.
    EXPECT_EQ(runner.written[0].second, "ok\n");
    EXPECT_EQ(run.text(), "Command: java Echo\nok\n");
    host.toolOutputEnded(OutputPane::Run);
    EXPECT_TRUE(run.readOnly());
}

// The line a message quotes: shown in a box, so it never ends the message with something unseen.
TEST(OutputPaneModelTest, TheLastErrorLineIsAVisibleLineOrNothing) {
    // The line is picked by its wording: "not found on the java.library.path" in an INFO line
    // doesn't count. Carriage returns, colour sequences and other control characters are removed
    // and blanks trimmed at both ends. The last literal is split because "\x02e" would be read as
    // one hex escape and swallow the "e" of "error".
    const struct {
        const char* name;
        const char* output;
        const char* expected;
    } cases[] = {
        {"none", "Starting\nINFO [main] not found on the java.library.path\n", ""},
        {"plain", "Cannot find /opt/tc/bin/setclasspath.sh\nThis file is needed\n",
         "Cannot find /opt/tc/bin/setclasspath.sh"},
        {"carriage returns", "waiting...\rSEVERE: port in use\r\n\r\n", "waiting...SEVERE: port in use"},
        {"colour sequence", "\x1b[31mError:\x1b[0m bind failed\n", "Error: bind failed"},
        {"blank around", "  \tjava.net.BindException: Address already in use \t \n",
         "java.net.BindException: Address already in use"},
        {"control characters only around a mark",
         "\x01\x02"
         "error\x07\n",
         "error"},
    };
    for (const auto& c : cases) {
        OutputPaneModel model(OutputPane::Server);
        // Appended as Plain, so the error line has to be found from the text and not from its
        // kind.
        model.appendToolOutput(c.output, TextKind::Plain);
        EXPECT_EQ(model.lastErrorLine(), c.expected) << c.name;
    }
}

} // namespace

} // namespace talvor
