/*
 * Edits one list entry in a text box laid over it. The constructor takes the entry out of the
 * list, and the box then ends either through commit, which checks the text and puts it back, or
 * through drop, which leaves it out. Keys lead to commit directly, while a lost focus first waits
 * for a deferred look at where it went. The flags committing_ and closing_ keep these paths from
 * running into each other.
 */
#include "ui/wx/CLBEditorWnd.h"

#include "platform/wx/AccessibleName.h"
#include "ui/wx/ZemitListBox.h"

#include <wx/treectrl.h>

namespace talvor {

namespace {

std::string trimmedUtf8(const wxString& text) {
    std::string value = text.utf8_string();
    auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    auto last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

bool isInTree(wxWindow* window) {
    for (; window != nullptr; window = window->GetParent()) {
        if (dynamic_cast<wxTreeCtrl*>(window) != nullptr)
            return true;
        if (window->IsTopLevel())
            break;
    }
    return false;
}

wxRect editorRect(ZemitListBox& list, int index) {
    wxRect rect = list.GetItemRect(static_cast<size_t>(index));
    rect.Inflate(1);
    return rect;
}

} // namespace

CLBEditorWnd::CLBEditorWnd(ZemitListBox& list, int index, PathListMode mode)
    : wxTextCtrl(&list, 1, wxString::FromUTF8(list.getListBoxItemText(index)),
                 editorRect(list, index).GetPosition(), editorRect(list, index).GetSize(),
                 wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxWANTS_CHARS),
      list_(list), index_(index), mode_(mode) {
    SetFont(list.GetFont());
    // The box stands where the entry was: it is read by the list's name.
    AccessibleName::set(*this, AccessibleName::of(list));
    Bind(wxEVT_CHAR_HOOK, &CLBEditorWnd::onCharHook, this);
    Bind(wxEVT_KILL_FOCUS, &CLBEditorWnd::onKillFocus, this);
    SetFocus();
    SelectAll();
    SetInsertionPointEnd();
    SelectAll();
    // This comes last, since the text and the rectangle above are read from the entry by its
    // index.
    list_.removeItem(index_);
}

void CLBEditorWnd::onCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        // With the text emptied, a commit that passes the check inserts nothing, so the entry
        // stays out of the list.
        Clear();
        commit();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_TAB:
        commit();
        return;
    default:
        event.Skip();
    }
}

void CLBEditorWnd::onKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (closing_ || committing_)
        return;
    // GTK's event may not name the new focus: read it once the focus has settled.
    CallAfter(&CLBEditorWnd::focusSettled);
}

void CLBEditorWnd::focusSettled() {
    focusMovedTo(wxWindow::FindFocus());
}

void CLBEditorWnd::focusMovedTo(wxWindow* focus) {
    // Tested again because the editor may have closed between the focus event and this deferred
    // call.
    if (closing_ || committing_ || focus == this)
        return;
    if (focus != nullptr && focus->GetId() == wxID_CANCEL) {
        // The Cancel button closes the dialog itself; the entry is not added.
        drop();
        return;
    }
    if (focus != nullptr && isInTree(focus)) {
        drop();
        return;
    }
    commit();
}

bool CLBEditorWnd::commit() {
    if (committing_ || closing_)
        return false;
    // Set before the check: a prompt shown by it can take the focus, and that must not start a
    // second commit.
    committing_ = true;
    std::string text = trimmedUtf8(GetValue());
    PathEntryValidator validator(list_.prompter());
    if (!validator.validate(text, mode_, list_.items())) {
        committing_ = false;
        SetFocus();
        return false;
    }
    if (!text.empty())
        list_.insertItem(index_, text);
    // If the last of three entries was left out, index 2 is past the two remaining, so 1 is
    // selected; an emptied list gives -1.
    list_.select(std::min(index_, static_cast<int>(list_.items().size()) - 1));
    close();
    return true;
}

void CLBEditorWnd::drop() {
    if (closing_)
        return;
    close();
}

void CLBEditorWnd::close() {
    // Set first, so that a focus event raised by hiding the box is ignored.
    closing_ = true;
    list_.editorClosed();
    Hide();
    // Destroyed once the event that closed it has finished with it.
    CallAfter([this] { Destroy(); });
}

} // namespace talvor
