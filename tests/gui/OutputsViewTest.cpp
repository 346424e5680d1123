#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "project/build/ToolRunner.h"
#include "project/output/OutputTabHost.h"
#include "project/wx/OutputsView.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace {

// Records the lines the panes send to their tools.
struct RecordingRunner : ToolRunner {
    bool start(OutputPane, const CommandSpec&) override { return true; }
    bool isRunning(OutputPane) const override { return true; }
    void stop(OutputPane) override {}
    bool writeInput(OutputPane, std::string_view text) override {
        sent.emplace_back(text);
        return true;
    }
    void setEndListener(ToolEndListener*) override {}
    std::vector<std::string> sent;
};

class OutputsViewTest : public GuiTest {
protected:
    OutputsView& newView() {
        wxFrame& frame = newFrame(wxSize(640, 240));
        auto* view = new OutputsView(&frame, host);
        fillFrame(frame, *view);
        return *view;
    }

    RecordingRunner runner;
    OutputTabHost host{&runner};
};

// Each kind of text in its colour: a tool's standard output black, its error stream (javac's
// messages) navy, the program's own lines of success green and of notice maroon; in the text's
// style and on the screen.
TEST_F(OutputsViewTest, EachKindOfTextInItsColour) {
    OutputsView& view = newView();
    view.show(OutputPane::Build);
    view.toolStarting(OutputPane::Build);
    const struct {
        const char* text;
        TextKind kind;
        wxColour colour;
    } kinds[] = {
        {"Start compiling [Demo]\n", TextKind::Success, wxColour(0x00, 0x80, 0x00)},
        {"Note: some input files use unchecked operations\n", TextKind::Plain, *wxBLACK},
        {"Hello.java:12: error: illegal start of expression\n", TextKind::ToolError,
         wxColour(0x00, 0x00, 0x80)},
        {"Failed to compile\n", TextKind::Notice, wxColour(0x80, 0x00, 0x00)},
    };
    for (const auto& k : kinds)
        view.appendToolOutput(OutputPane::Build, k.text, k.kind);
    guitest::settle();
    wxTextCtrl& text = view.textControl(OutputPane::Build);
    const wxImage shot = guitest::capture(text);
    guitest::keepScreenshot(shot, "output-kinds");
    long position = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.text);
        wxTextAttr style;
        ASSERT_TRUE(text.GetStyle(position + 2, style));
        EXPECT_EQ(style.HasTextColour() ? style.GetTextColour() : *wxBLACK, k.colour);
        // The line's glyphs: their darkest pixels are the colour itself.
        const wxPoint at = text.PositionToCoords(position);
        const wxRect line(at.x, at.y + 1, 200, text.GetCharHeight() - 2);
        int found = guitest::countPixels(shot, k.colour, line, 24);
        EXPECT_GT(found, 5) << "the line drawn in its colour";
        position += static_cast<long>(std::string(k.text).size());
    }
}

// A tool's burst of output (half a megabyte before the loop turns once, characters of two, three and four
// bytes across the control's slices) reaches the pane whole and in order, each run in its kind's colour, with
// what comes meanwhile behind it: more output, a key typed into the run console, a Clear; and a Clear once it
// is all shown, which takes it out of the control in slices.
TEST_F(OutputsViewTest, ABurstOfOutputIsShownWholeInOrderAndColoured) {
    struct Piece {
        std::string text;
        TextKind kind;
    };
    // Runs of every length from one line to 40 KB, the kinds in turn.
    std::vector<Piece> burst;
    constexpr TextKind kKinds[] = {TextKind::Plain, TextKind::ToolError, TextKind::Success, TextKind::Notice};
    for (int i = 0; i < 60; ++i) {
        std::string text;
        for (int line = 0; line <= (i * 37) % 400; ++line)
            text += "G" + std::to_string(i) + ".java:" + std::to_string(line) + ": é → ✓ 😀 line\n";
        burst.push_back({text, kKinds[i % 4]});
    }
    struct Case {
        const char* name;
        OutputPane pane;
        // What happens before the burst is all in; answers the text that must then be shown.
        std::function<std::string(OutputsView&, std::string shown)> meanwhile;
    } cases[] = {
        {"more output", OutputPane::Build,
         [](OutputsView& view, std::string shown) {
             view.appendToolOutput(OutputPane::Build, "Note: one more line\n", TextKind::ToolError);
             return shown + "Note: one more line\n";
         }},
        {"a key into the run console", OutputPane::Run,
         [](OutputsView& view, std::string shown) {
             guitest::typeChar(view.textControl(OutputPane::Run), 'k');
             view.appendToolOutput(OutputPane::Run, "after\n", TextKind::Plain);
             return shown + "kafter\n";
         }},
        {"a clear", OutputPane::Ant,
         [](OutputsView& view, std::string) {
             view.clear(OutputPane::Ant);
             view.appendToolOutput(OutputPane::Ant, "fresh\n", TextKind::Success);
             return std::string("fresh\n");
         }},
        {"a clear once all is shown", OutputPane::Server,
         [](OutputsView& view, std::string shown) {
             guitest::settle();
             EXPECT_EQ(view.shownText(OutputPane::Server), shown);
             view.clear(OutputPane::Server);
             view.appendToolOutput(OutputPane::Server, "fresh\n", TextKind::Success);
             // Taken out from the end, before the new text goes in: the control holds a beginning of
             // the old text, or of the new one once the old is out.
             const std::string fresh = "fresh\n";
             const std::string left = view.shownText(OutputPane::Server);
             EXPECT_TRUE(left == shown.substr(0, left.size()) || left == fresh.substr(0, left.size()))
                 << left.substr(0, 80);
             return fresh;
         }},
    };
    OutputsView& view = newView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.show(c.pane);
        view.toolStarting(c.pane);
        std::string all;
        std::vector<std::pair<std::size_t, TextKind>> runs; // each piece's middle byte
        for (const Piece& piece : burst) {
            runs.emplace_back(all.size() + piece.text.size() / 2, piece.kind);
            all += piece.text;
            view.appendToolOutput(c.pane, piece.text, piece.kind);
        }
        // The control holds a beginning of it at every moment.
        const std::string early = view.shownText(c.pane);
        EXPECT_EQ(early, all.substr(0, early.size()));
        const std::string expected = c.meanwhile(view, all);
        guitest::settle();
        const std::string shown = view.shownText(c.pane);
        ASSERT_EQ(shown.size(), expected.size());
        EXPECT_TRUE(shown == expected)
            << "the first difference at byte "
            << std::mismatch(shown.begin(), shown.end(), expected.begin()).first - shown.begin();
        EXPECT_EQ(shown, host.pane(c.pane).text());
        if (expected != all)
            continue;
        wxTextCtrl& text = view.textControl(c.pane);
        for (const auto& [byte, kind] : runs) {
            const long position = static_cast<long>(wxString::FromUTF8(all.data(), byte).length());
            wxTextAttr style;
            ASSERT_TRUE(text.GetStyle(position, style));
            const wxColour colour = style.HasTextColour() ? style.GetTextColour() : *wxBLACK;
            EXPECT_EQ(colour, kind == TextKind::Plain       ? *wxBLACK
                              : kind == TextKind::ToolError ? wxColour(0x00, 0x00, 0x80)
                              : kind == TextKind::Success   ? wxColour(0x00, 0x80, 0x00)
                                                            : wxColour(0x80, 0x00, 0x00))
                << "at byte " << byte;
        }
        // The caret at the end, where the next output and typing go.
        EXPECT_EQ(text.GetInsertionPoint(), text.GetLastPosition());
    }
}

// A change the control makes by itself (its own menu's paste, a drop) is undone: the pane shows the
// model's text again, with output written after it.
TEST_F(OutputsViewTest, AChangeOfTheControlsOwnIsUndone) {
    OutputsView& view = newView();
    view.show(OutputPane::Build);
    view.toolStarting(OutputPane::Build);
    view.appendToolOutput(OutputPane::Build, "compiled é\n", TextKind::Plain);
    guitest::settle();
    view.textControl(OutputPane::Build).AppendText("dropped text");
    view.appendToolOutput(OutputPane::Build, "done\n", TextKind::Success);
    guitest::settle();
    EXPECT_EQ(view.shownText(OutputPane::Build), "compiled é\ndone\n");
}

// A build, Ant or a search shows its pane while the user types elsewhere: the keys stay where they
// were. The Run console takes them, for the program's input.
TEST_F(OutputsViewTest, AShownPaneLeavesTheKeysWhereTheyWereButTheRunConsoleTakesThem) {
    wxFrame& frame = newFrame(wxSize(640, 320));
    auto* editor =
        new wxTextCtrl(&frame, wxID_ANY, "class A {}", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    auto* view = new OutputsView(&frame, host);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(editor, 1, wxEXPAND);
    sizer->Add(view, 1, wxEXPAND);
    frame.SetSizer(sizer);
    frame.Layout();
    guitest::settle();
    editor->SetFocus();
    guitest::settle();
    if (wxWindow::FindFocus() != editor)
        GTEST_SKIP() << "the display gives the text no keyboard focus";
    for (const OutputPane pane : {OutputPane::Build, OutputPane::Ant, OutputPane::Build}) {
        view->show(pane);
        guitest::settle();
        EXPECT_EQ(wxWindow::FindFocus(), editor) << static_cast<int>(pane);
    }
    view->show(OutputPane::Run);
    guitest::settle();
    EXPECT_TRUE(view->IsDescendant(wxWindow::FindFocus()));
}

// A click on a tab leaves the keys on the tabs, where they went nowhere: once the click is over, its
// text takes them (the Run console's input, the other panes' caret and copy keys).
TEST_F(OutputsViewTest, AClickOnATabGivesItsTextTheKeys) {
    OutputsView& view = newView();
    view.show(OutputPane::Run);
    view.toolStarting(OutputPane::Run);
    guitest::settle();
    auto* tabs = dynamic_cast<wxNotebook*>(view.textControl(OutputPane::Run).GetGrandParent());
    ASSERT_NE(tabs, nullptr);
    // The toolkit tells no tab's place: the first point of the tabs' row that is on the tab.
    const auto tabPoint = [tabs](int index) {
        const wxSize size = tabs->GetClientSize();
        for (int y = size.y - 4; y > size.y / 2; y -= 3)
            for (int x = 4; x < size.x; x += 4)
                if (tabs->HitTest(wxPoint(x, y)) == index)
                    return tabs->ClientToScreen(wxPoint(x + 6, y));
        return wxDefaultPosition;
    };
    wxUIActionSimulator mouse;
    const auto click = [&](wxPoint at) {
        mouse.MouseMove(at);
        guitest::settle();
        mouse.MouseClick();
        guitest::settle();
    };
    const struct {
        OutputPane pane;
        int index;
    } clicks[] = {{OutputPane::Build, 0}, {OutputPane::Ant, 2}, {OutputPane::Ant, 2}, {OutputPane::Run, 1}};
    for (const auto& tab : clicks) {
        SCOPED_TRACE(tab.index);
        const wxPoint at = tabPoint(tab.index);
        ASSERT_NE(at, wxDefaultPosition);
        click(at);
        EXPECT_EQ(tabs->GetSelection(), tab.index);
        if (wxWindow::FindFocus() == nullptr)
            GTEST_SKIP() << "the display gives the frame no keyboard focus";
        EXPECT_EQ(wxWindow::FindFocus(), &view.textControl(tab.pane));
    }
    // What is typed next goes to the program run.
    for (const char ch : std::string("ok"))
        mouse.Text(std::string(1, ch).c_str());
    mouse.Char(WXK_RETURN);
    guitest::settle();
    EXPECT_EQ(runner.sent, std::vector<std::string>{"ok\n"});
}

// A tab behind the one in front gets its text when it first comes to the front or first has text:
// brought to the front as a click brings it, each shows the whole of its pane, and takes typing
// when its pane does (the Run console started while it was behind).
TEST_F(OutputsViewTest, ATabBroughtToTheFrontShowsItsWholePane) {
    OutputsView& view = newView();
    view.show(OutputPane::Build);
    view.toolStarting(OutputPane::Run);
    view.append(OutputPane::Ant, "Buildfile: build.xml\n", TextKind::Plain);
    view.clear(OutputPane::Ant);
    view.append(OutputPane::Ant, "BUILD SUCCESSFUL\n", TextKind::Success);
    guitest::settle();
    auto* tabs = dynamic_cast<wxNotebook*>(view.textControl(OutputPane::Build).GetGrandParent());
    ASSERT_NE(tabs, nullptr);
    // The text the page in front shows on the screen.
    const auto shownControl = [tabs]() -> wxTextCtrl* {
        for (wxWindow* child : tabs->GetCurrentPage()->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child); text != nullptr && text->IsShownOnScreen())
                return text;
        return nullptr;
    };
    const struct {
        OutputPane pane;
        int index;
    } inTurn[] = {
        {OutputPane::Server, 3}, {OutputPane::Ant, 2}, {OutputPane::Run, 1}, {OutputPane::Build, 0}};
    for (const auto& tab : inTurn) {
        SCOPED_TRACE(tab.index);
        tabs->SetSelection(static_cast<size_t>(tab.index));
        guitest::settle();
        wxTextCtrl* shown = shownControl();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, &view.textControl(tab.pane));
        EXPECT_EQ(shown->GetValue().utf8_string(), host.pane(tab.pane).text());
        EXPECT_EQ(shown->IsEditable(), !host.pane(tab.pane).readOnly());
    }
    EXPECT_EQ(view.shownText(OutputPane::Ant), "BUILD SUCCESSFUL\n");
    EXPECT_TRUE(view.textControl(OutputPane::Run).IsEditable());
}

// Typed at the keyboard after the program's question, every key goes to the console: capitals and
// signs made with Shift as much as the rest; Enter sends the line.
TEST_F(OutputsViewTest, TheRunConsoleTakesEachKeyTypedAfterOutput) {
    OutputsView& view = newView();
    view.show(OutputPane::Run);
    view.toolStarting(OutputPane::Run);
    view.appendToolOutput(OutputPane::Run, "Name?\n", TextKind::Plain);
    guitest::settle();
    wxTextCtrl& text = view.textControl(OutputPane::Run);
    wxUIActionSimulator keyboard;
    keyboard.MouseMove(text.GetScreenPosition() + wxPoint(40, 40));
    guitest::settle();
    keyboard.MouseClick();
    guitest::settle();
    if (wxWindow::FindFocus() != &text)
        GTEST_SKIP() << "the display gives the console no keyboard focus";
    keyboard.Char(WXK_END, wxMOD_CONTROL);
    guitest::settle();
    const char* const lines[] = {"Bob", "sue", "Bob O'Neil: 42! (\"x\" & y?)"};
    std::vector<std::string> sent;
    std::string shown = "Name?\n";
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        for (const char ch : std::string(line)) {
            keyboard.Text(std::string(1, ch).c_str());
            guitest::settle();
        }
        keyboard.Char(WXK_RETURN);
        guitest::settle();
        sent.push_back(std::string(line) + "\n");
        shown += std::string(line) + "\n";
        EXPECT_EQ(runner.sent, sent);
        EXPECT_EQ(view.shownText(OutputPane::Run), shown);
        // The program answers; the next line is typed after its output.
        view.appendToolOutput(OutputPane::Run, "Next?\n", TextKind::Plain);
        shown += "Next?\n";
        guitest::settle();
    }
}

} // namespace

} // namespace talvor
