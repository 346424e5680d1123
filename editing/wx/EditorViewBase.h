#pragma once

#include <wx/panel.h>

class wxKeyEvent;
class wxMouseEvent;
class wxStyledTextEvent;

namespace talvor {

class CompletionListSize;
class EditorControl;
class EditorControlEvent;

// The base of the editor views: holds one editing control filling the view and turns what the control
// reports into virtual handlers, each doing nothing unless a Part gives it a default. Only events of
// the view's own control reach the handlers. UI thread only.
class EditorViewBase : public wxPanel {
public:
    explicit EditorViewBase(wxWindow* parent, wxWindowID id = wxID_ANY);

    EditorControl& control() { return *control_; }
    // Where the completion list's size is kept (not owned; may be null).
    void setCompletionListSize(CompletionListSize* size);

protected:
    virtual void onCharAdded(wxStyledTextEvent&) {}
    virtual void onSavePointReached(wxStyledTextEvent&) {}
    virtual void onSavePointLeft(wxStyledTextEvent&) {}
    virtual void onModifyAttemptReadOnly(wxStyledTextEvent&) {}
    virtual void onDoubleClick(wxStyledTextEvent&) {}
    virtual void onUpdateUI(wxStyledTextEvent&) {}
    virtual void onModified(wxStyledTextEvent&) {}
    virtual void onMacroRecord(wxStyledTextEvent&) {}
    virtual void onMarginClick(wxStyledTextEvent&) {}
    virtual void onNeedShown(wxStyledTextEvent&) {}
    virtual void onPainted(wxStyledTextEvent&) {}
    virtual void onUserListSelection(wxStyledTextEvent&) {}
    virtual void onDwellStart(wxStyledTextEvent&) {}
    virtual void onDwellEnd(wxStyledTextEvent&) {}
    virtual void onZoom(wxStyledTextEvent&) {}
    virtual void onHotSpotClick(wxStyledTextEvent&) {}
    virtual void onHotSpotDoubleClick(wxStyledTextEvent&) {}
    virtual void onCallTipClick(wxStyledTextEvent&) {}
    // A completion list closed with an entry (the typed fill-up, Tab, Enter or a double click).
    virtual void onAutoCompleteSelection(EditorControlEvent&) {}
    // The hovered fold block changed: repaints the view at once.
    virtual void onFoldHover(EditorControlEvent& event);
    // The left button went down in the text or a margin, before the control acts on it; true
    // consumes the press (the control neither moves the caret nor takes the focus).
    virtual bool onMousePress(wxMouseEvent&) { return false; }
    // A key went down, before the control acts on it; true consumes the key.
    virtual bool onKeyDown(wxKeyEvent&) { return false; }

private:
    EditorControl* control_;
};

} // namespace talvor
