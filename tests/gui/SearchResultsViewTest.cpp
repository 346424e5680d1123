#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "project/wx/SearchResultsView.h"

#include <gtest/gtest.h>

#include <wx/sizer.h>

#include <string>
#include <vector>

namespace talvor {

using talvor::OutputSearchLine;
using talvor::SearchResultsView;

namespace {

class SearchResultsViewTest : public GuiTest {
protected:
    SearchResultsView& newView() {
        wxFrame& frame = newFrame();
        auto* view = new SearchResultsView(&frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame.SetSizer(sizer);
        view->StyleSetFont(wxSTC_STYLE_DEFAULT,
                           wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono")));
        view->StyleSetForeground(wxSTC_STYLE_DEFAULT, *wxBLACK);
        view->StyleSetBackground(wxSTC_STYLE_DEFAULT, *wxWHITE);
        view->StyleClearAll();
        view->SetCaretWidth(0);
        frame.Show();
        frame.Layout();
        guitest::settle();
        return *view;
    }

    // A search's output as the engine writes it: header, two results, the summary.
    static void writeResults(SearchResultsView& view) {
        talvor::SearchResultsModel& model = view.model();
        model.clear();
        model.bufferText(">Find in Files\n");
        model.setLineInfo(OutputSearchLine::kPlain, "", -1, 0);
        model.beginBuffer();
        model.bufferText("\"/w/A.java\"(1,4):int x;\n\"/w/A.java\"(3,0):x = 2;\n");
        model.setLineInfo(OutputSearchLine::kMatch, "/w/A.java", -1, 4, 1000);
        model.setLineInfo(OutputSearchLine::kMatch, "/w/A.java", -1, 12, 1000);
        model.flushBuffer();
        model.bufferText("2 occurrence(s) have been found.Completed in 0 sec(s)\n");
        model.setLineInfo(OutputSearchLine::kPlain, "", -1, 0);
        model.setLineInfo(OutputSearchLine::kPlain, "", -1, 0);
    }

    static void doubleClick(SearchResultsView& view, int line) {
        wxMouseEvent event(wxEVT_LEFT_DCLICK);
        event.SetPosition(view.PointFromPosition(view.PositionFromLine(line)) + wxPoint(20, 4));
        event.SetEventObject(&view);
        view.ProcessWindowEvent(event);
        guitest::settle();
    }
};

} // namespace

TEST_F(SearchResultsViewTest, ADoubleClickOpensTheResultAndBandsItsLineOnly) {
    SearchResultsView& view = newView();
    std::vector<OutputSearchLine> opened;
    view.setOpener([&](const OutputSearchLine& place) {
        opened.push_back(place);
        return true;
    });
    writeResults(view);
    guitest::settle();
    ASSERT_EQ(view.GetLineCount(), 5);
    EXPECT_TRUE(view.GetReadOnly());

    // Header and summary open nothing and mark nothing.
    doubleClick(view, 0);
    doubleClick(view, 3);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(view.model().highlightedLine(), -1);

    doubleClick(view, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "/w/A.java");
    EXPECT_EQ(opened[0].position, 12);
    EXPECT_EQ(opened[0].timeMs, 1000u) << "the record's time goes with it, for the edits made since";
    EXPECT_EQ(view.GetSelectionStart(), view.GetSelectionEnd()) << "no word selected";

    // The band: white under a grey of alpha 0x64, on the line's rows only.
    const wxImage shot = guitest::capture(view);
    guitest::keepScreenshot(shot, "search-results-band");
    const wxColour band(202, 202, 202);
    const int top = view.PointFromPosition(view.PositionFromLine(2)).y;
    const int height = view.TextHeight(2);
    // Rows mostly of the band's colour (text pixels elsewhere may share it now and then).
    int firstBandRow = -1;
    int lastBandRow = -1;
    for (int y = 0; y < shot.GetHeight(); ++y)
        if (guitest::countPixels(shot, band, wxRect(0, y, shot.GetWidth(), 1)) > shot.GetWidth() / 2) {
            if (firstBandRow < 0)
                firstBandRow = y;
            lastBandRow = y;
        }
    // Inside the line's rows (its edges are drawn a shade darker), across nearly all of them.
    EXPECT_GE(firstBandRow, top);
    EXPECT_LE(lastBandRow, top + height - 1);
    EXPECT_GE(lastBandRow - firstBandRow, height - 3);

    // A result whose file does not open changes nothing.
    view.setOpener([](const OutputSearchLine&) { return false; });
    doubleClick(view, 1);
    EXPECT_EQ(view.model().highlightedLine(), 2);

    // Clear empties text and records.
    view.clearOutput();
    EXPECT_EQ(view.GetTextLength(), 0);
    EXPECT_TRUE(view.model().records().empty());
}

} // namespace talvor
