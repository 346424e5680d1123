#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

class wxKeyEvent;
class wxMouseEvent;
class wxSize;
class wxStyledTextEvent;
class wxWindow;

// The editing control's completion list: the stock list, sized as the user left the last one (by
// the grip in its corner), turned by the wheel, and closed by a fill-up character with the entry the
// typed word selects for sure (EVT_EDITOR_COMPLETION_CHOSEN); a guess never replaces typed text.
namespace talvor {

class CompletionListSize;
class EditorControl;

class EditorCompletionList {
public:
    explicit EditorCompletionList(EditorControl& control);

    void setSize(CompletionListSize* size) { size_ = size; }
    void setFillUps(std::string_view characters) { fillUps_ = characters; }
    void show(int lengthEntered, const wxString& items);
    // The entries of the list shown last, as they read (without their image numbers).
    const std::vector<std::string>& entries() const { return entries_; }

    // The control's events while a list may be up.
    void onSelection(wxStyledTextEvent& event);
    void onChar(wxKeyEvent& event);
    void onWheel(wxMouseEvent& event);

private:
    // The list shown now, for its size and grip.
    wxWindow* popup();
    void resized(const wxSize& size);
    // The entry a fill-up character may commit (index in the list), -1 when the typed word selects
    // none exactly or alone by prefix (the first of entries that share one name).
    int fillUpEntry();

    EditorControl& control_;
    CompletionListSize* size_ = nullptr;
    std::vector<std::string> entries_; // the shown list's entries, without their images
    int wordStart_ = 0;                // where the word the list completes starts
    std::string fillUps_;
    int pendingFillUp_ = -1;
    bool fillUpConsumed_ = false;
};

} // namespace talvor
