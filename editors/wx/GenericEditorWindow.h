#pragma once

#include "editing/wx/EditorViewBase.h"

class wxContextMenuEvent;
class wxFocusEvent;

// The window of an editor view: the editing control with the view's own handlers, which it hands
// every notification of its control to. Deleted with its frame.
namespace talvor {

class GenericEditorView;

class GenericEditorWindow : public EditorViewBase {
public:
    GenericEditorWindow(wxWindow* parent, GenericEditorView& view);

    GenericEditorView& view() const { return view_; }

protected:
    void onCharAdded(wxStyledTextEvent& event) override;
    void onSavePointReached(wxStyledTextEvent& event) override;
    void onSavePointLeft(wxStyledTextEvent& event) override;
    void onDoubleClick(wxStyledTextEvent& event) override;
    void onUpdateUI(wxStyledTextEvent& event) override;
    void onModified(wxStyledTextEvent& event) override;
    void onMarginClick(wxStyledTextEvent& event) override;
    void onNeedShown(wxStyledTextEvent& event) override;
    void onDwellStart(wxStyledTextEvent& event) override;
    void onDwellEnd(wxStyledTextEvent& event) override;
    bool onMousePress(wxMouseEvent& event) override;
    bool onKeyDown(wxKeyEvent& event) override;
    void onAutoCompleteSelection(EditorControlEvent& event) override;
    void onCallTipClick(wxStyledTextEvent& event) override;
    void onPainted(wxStyledTextEvent& event) override;

private:
    void onFocus(wxFocusEvent& event);
    void onFocusLost(wxFocusEvent& event);

    GenericEditorView& view_;
};

} // namespace talvor
