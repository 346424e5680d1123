#pragma once

#include <wx/event.h>

#include <string>

namespace talvor {

// What the editing control tells its view beyond the stock notifications:
// - EVT_EDITOR_COMPLETION_CHOSEN: a completion list closed with an entry: `text`, the entered word's
//   start `position`, the character that closed it (`ch`: the typed fill-up, 9 Tab, 10 Enter, 0 a
//   double click or a command). A handler that inserts the fill-up's effect itself calls
//   `consumeFillUp()`, and the typed character is then not inserted.
// - EVT_EDITOR_FOLD_HOVER: the fold header of the block under the mouse in a fold margin changed
//   (`line`, -1 outside every block).
// - EVT_EDITOR_BLOCK_DELETED: one Delete took a collapsed block whole (`line` its header, `lines` the
//   lines it spanned); undoing it brings the block back collapsed.
// - EVT_EDITOR_FOLDS_RESTORED: an undo brought such a block back and collapsed it again (`line` its
//   header), after the text's levels were made anew.
// - EVT_EDITOR_TIP_SHOWN: a tip (call tip, hover tip, preview) was shown or shown anew with `text`;
//   its window is up when the event comes.
// - EVT_EDITOR_LIST_SHOWN: a completion list was opened; its window is up when the event comes.
class EditorControlEvent : public wxCommandEvent {
public:
    explicit EditorControlEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new EditorControlEvent(*this); }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }
    int ch() const { return ch_; }
    void setCh(int ch) { ch_ = ch; }
    bool fillUpConsumed() const { return consumed_; }
    void consumeFillUp() { consumed_ = true; }

    int line() const { return line_; }
    void setLine(int line) { line_ = line; }
    int lines() const { return lines_; }
    void setLines(int lines) { lines_ = lines; }

private:
    std::string text_;
    int position_ = 0;
    int ch_ = 0;
    bool consumed_ = false;
    int line_ = -1;
    int lines_ = 0;
};

wxDECLARE_EVENT(EVT_EDITOR_COMPLETION_CHOSEN, EditorControlEvent);
wxDECLARE_EVENT(EVT_EDITOR_FOLD_HOVER, EditorControlEvent);
wxDECLARE_EVENT(EVT_EDITOR_BLOCK_DELETED, EditorControlEvent);
wxDECLARE_EVENT(EVT_EDITOR_FOLDS_RESTORED, EditorControlEvent);
wxDECLARE_EVENT(EVT_EDITOR_TIP_SHOWN, EditorControlEvent);
wxDECLARE_EVENT(EVT_EDITOR_LIST_SHOWN, EditorControlEvent);

} // namespace talvor
