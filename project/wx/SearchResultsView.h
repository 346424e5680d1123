#pragma once

#include "editing/wx/EditorControl.h"
#include "project/output/SearchResultsModel.h"

#include <functional>
#include <string_view>

// The search results pane's text: a read-only editing control showing the lines the search writes
// into its model. A double click on a result line opens the file at the match through the opener
// and marks the line with a translucent band; headers and summaries do nothing. No word selection.
// Its context menu is the output panes' one, Clear emptying text and records.
// UI thread only.
namespace talvor {

class SearchResultsView : public EditorControl {
public:
    // The marker that draws the band over the highlighted line.
    static constexpr int kBandMarker = 21;

    SearchResultsView(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The records and the buffer; its text comes here.
    SearchResultsModel& model() { return model_; }
    // Opens the record's file at its position (as it has moved since the record's time), shows it
    // and gives it the focus; false when nothing opened.
    void setOpener(SearchResultsModel::Open opener) { opener_ = std::move(opener); }

    // Appends text at the end, read-only as the control stays.
    void appendText(std::string_view text);
    // The Clear command: records and text; the band stays on its line index.
    void clearOutput();
    // A double click on the line; true when it opened a result.
    bool openLineAt(int line);

private:
    void onDoubleClick(wxMouseEvent& event);
    // Clear, Copy and Select All of the output panes' menu.
    void onContextMenu(wxContextMenuEvent& event);
    void showBand();

    SearchResultsModel model_;
    SearchResultsModel::Open opener_;
};

} // namespace talvor
