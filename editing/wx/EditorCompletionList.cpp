#include "editing/wx/EditorCompletionList.h"

#include "core/CaseFolding.h"
#include "editing/CompletionListSize.h"
#include "editing/FillUpChoice.h"
#include "editing/wx/CompletionListGrip.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"

#include <wx/popupwin.h>
#include <wx/vlbox.h>

#include <algorithm>

namespace talvor {

namespace {

// Highlights the entry the typed word (from `wordStart` to the caret) begins as the list's entries are
// matched, ignoring case for every letter (Unicode simple case folding), where the stock list compares
// ASCII letters only; closes the list when the word begins none.
void followTypedWord(EditorControl& control, const std::vector<std::string>& entries, int wordStart) {
    if (!control.AutoCompActive())
        return;
    const int caret = control.GetCurrentPos();
    // Before the word's start the stock list has closed itself.
    if (caret < wordStart)
        return;
    const std::string typed =
        caret > wordStart ? control.textModel().textRange(wordStart, caret) : std::string();
    const int current = control.AutoCompGetCurrent();
    // The stock choice stands where it fits: among entries alike but for case it prefers the exact one.
    if (current >= 0 && current < static_cast<int>(entries.size()) &&
        CaseFolding::startsWith(entries[static_cast<std::size_t>(current)], typed))
        return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!CaseFolding::startsWith(entries[i], typed))
            continue;
        // The stock selection by text compares as the stock list does; its list box takes the row.
        for (wxWindow* child : control.GetChildren()) {
            if (dynamic_cast<wxPopupWindow*>(child) == nullptr || !child->IsShown())
                continue;
            for (wxWindow* inner : child->GetChildren()) {
                if (auto* rows = dynamic_cast<wxVListBox*>(inner);
                    rows != nullptr && i < rows->GetItemCount()) {
                    rows->SetSelection(static_cast<int>(i));
                    return;
                }
            }
        }
        control.AutoCompSelect(wxString::FromUTF8(entries[i]));
        return;
    }
    control.AutoCompCancel();
}

} // namespace

EditorCompletionList::EditorCompletionList(EditorControl& control) : control_(control) {}

void EditorCompletionList::show(int lengthEntered, const wxString& items) {
    control_.AutoCompSetFillUps(wxEmptyString);
    // The list's own start is the caret's place when it opened, after the word entered so far.
    wordStart_ = std::max(0, control_.GetCurrentPos() - std::max(0, lengthEntered));
    entries_.clear();
    const std::string all(items.utf8_str());
    const char separator = static_cast<char>(control_.AutoCompGetSeparator());
    const char image = static_cast<char>(control_.AutoCompGetTypeSeparator());
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t to = all.find(separator, from);
        if (to == std::string::npos)
            to = all.size();
        std::string entry = all.substr(from, to - from);
        if (const std::size_t mark = entry.find(image); mark != std::string::npos)
            entry.erase(mark);
        entries_.push_back(std::move(entry));
        from = to + 1;
    }
    control_.AutoCompSetMaxWidth(0);
    control_.AutoCompSetMaxHeight(5);
    // The stock list would close, or not open, for a word whose letters it matches by ASCII only
    // (typed "üb" before "Übung"): followTypedWord closes it instead.
    control_.AutoCompSetAutoHide(false);
    control_.AutoCompShow(lengthEntered, items);
    followTypedWord(control_, entries_, wordStart_);
    wxWindow* list = popup();
    if (list == nullptr)
        return;
    const int width = size_ != nullptr ? size_->completionListWidth() : 0;
    const int height = size_ != nullptr ? size_->completionListHeight() : 0;
    if (width > 0 && height > 0) {
        // The size the user left the last list at. Below the caret's line as the stock list opens,
        // or above it when the stock list went there for want of room.
        const wxRect stock = list->GetScreenRect();
        const wxPoint caret = control_.ClientToScreen(control_.PointFromPosition(control_.GetCurrentPos()));
        const bool above = stock.GetBottom() < caret.y;
        const int top = above ? caret.y - height : caret.y + control_.TextHeight(control_.GetCurrentLine());
        list->SetSize(stock.x, top, width, height);
        list->Layout();
    }
    auto* grip = new CompletionListGrip(list, [this](const wxSize& size) { resized(size); });
    grip->place();
    EditorControlEvent shown(EVT_EDITOR_LIST_SHOWN, control_.GetId());
    shown.SetEventObject(&control_);
    control_.ProcessWindowEvent(shown);
}

wxWindow* EditorCompletionList::popup() {
    if (!control_.AutoCompActive())
        return nullptr;
    // The stock list is a popup window whose parent is the control.
    for (wxWindow* child : control_.GetChildren())
        if (dynamic_cast<wxPopupWindow*>(child) != nullptr && child->IsShown())
            return child;
    return nullptr;
}

void EditorCompletionList::resized(const wxSize& size) {
    if (size_ != nullptr)
        size_->rememberCompletionListSize(size.x, size.y);
}

void EditorCompletionList::onSelection(wxStyledTextEvent& event) {
    EditorControlEvent chosen(EVT_EDITOR_COMPLETION_CHOSEN, control_.GetId());
    chosen.SetEventObject(&control_);
    chosen.setText(std::string(event.GetText().utf8_str()));
    chosen.setPosition(event.GetPosition());
    int ch = 0;
    if (pendingFillUp_ >= 0)
        ch = pendingFillUp_;
    else if (event.GetListCompletionMethod() == wxSTC_AC_TAB)
        ch = '\t';
    else if (event.GetListCompletionMethod() == wxSTC_AC_NEWLINE)
        ch = '\n';
    chosen.setCh(ch);
    control_.ProcessWindowEvent(chosen);
    if (pendingFillUp_ >= 0)
        fillUpConsumed_ = chosen.fillUpConsumed();
}

void EditorCompletionList::onChar(wxKeyEvent& event) {
    const int ch =
        event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : event.GetKeyCode();
    const bool fillUp = ch > 0 && ch < 128 && fillUps_.find(static_cast<char>(ch)) != std::string::npos;
    if (!fillUp || !control_.AutoCompActive()) {
        // Once the stock list has handled the character; queued on the control, so dropped with it.
        if (control_.AutoCompActive())
            control_.CallAfter([this] { followTypedWord(control_, entries_, wordStart_); });
        event.Skip();
        return;
    }
    // The highlighted entry goes in, whatever the number of entries the typed word begins.
    const int caret = control_.GetCurrentPos();
    const std::string typed =
        caret > wordStart_ ? control_.textModel().textRange(wordStart_, caret) : std::string();
    if (FillUpChoice::entryToCommit(entries_, typed, control_.AutoCompGetCurrent()) < 0) {
        control_.AutoCompCancel();
        event.Skip();
        return;
    }
    pendingFillUp_ = ch;
    fillUpConsumed_ = false;
    control_.AutoCompComplete();
    pendingFillUp_ = -1;
    // Not consumed: the stock handling types the character after the entry.
    if (!fillUpConsumed_)
        event.Skip();
}

void EditorCompletionList::onWheel(wxMouseEvent& event) {
    if (!control_.AutoCompActive()) {
        event.Skip();
        return;
    }
    // One step of the wheel setting's lines per turn, whatever its size; the list stops at its ends.
    const int lines = std::max(0, event.GetLinesPerAction());
    for (int i = 0; i < lines; ++i) {
        if (event.GetWheelRotation() < 0)
            control_.LineDown();
        else
            control_.LineUp();
    }
}

} // namespace talvor
