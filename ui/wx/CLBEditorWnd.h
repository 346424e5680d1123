#pragma once

#include "ui/PathEntryValidator.h"

#include <wx/textctrl.h>

// The in-place editor of a ZemitListBox entry. While it is open the entry exists only in it; Enter
// and Tab commit, Esc drops the entry. Focus leaving commits, except to a tree (a page frame's page
// tree: the entry is dropped) or to a Cancel button (the dialog closes, nothing is added). An entry
// that fails its check keeps the editor open with its text.
namespace talvor {

class ZemitListBox;

class CLBEditorWnd : public wxTextCtrl {
public:
    // Opens over item index of the list (which must hold it) and takes the item out.
    CLBEditorWnd(ZemitListBox& list, int index, PathListMode mode);

    int itemIndex() const { return index_; }
    // Checks the entry; a valid one joins the list and the editor closes. False when it stays.
    bool commit();
    // Closes without adding the entry.
    void drop();
    // The focus went to the window (nullptr: to none): commit, or drop for a tree or Cancel.
    void focusMovedTo(wxWindow* focus);

private:
    void onCharHook(wxKeyEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void focusSettled();
    void close();

    ZemitListBox& list_;
    int index_;
    PathListMode mode_;
    bool committing_ = false;
    bool closing_ = false;
};

} // namespace talvor
