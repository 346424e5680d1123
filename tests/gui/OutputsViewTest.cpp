#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "project/build/ToolRunner.h"
#include "project/output/OutputTabHost.h"
#include "project/wx/OutputsView.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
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
