/*
 * Passes the notifications of the editing control on to the view, which holds the behaviour. The
 * overrides hand over their events unchanged, while focus changes are bound separately in the
 * constructor. The view is kept by reference, so it has to exist as long as the control can send
 * events.
 */
#include "editors/wx/GenericEditorWindow.h"

#include "editing/wx/EditorControl.h"
#include "editors/wx/GenericEditorView.h"

namespace talvor {

GenericEditorWindow::GenericEditorWindow(wxWindow* parent, GenericEditorView& view)
    : EditorViewBase(parent), view_(view) {
    // Focus events do not climb from a window to its parent, so they have to be bound on the
    // control itself.
    control().Bind(wxEVT_SET_FOCUS, &GenericEditorWindow::onFocus, this);
    control().Bind(wxEVT_KILL_FOCUS, &GenericEditorWindow::onFocusLost, this);
}

void GenericEditorWindow::onCharAdded(wxStyledTextEvent& event) {
    view_.onCharAdded(event);
}
void GenericEditorWindow::onSavePointReached(wxStyledTextEvent& event) {
    view_.onSavePointReached(event);
}
void GenericEditorWindow::onSavePointLeft(wxStyledTextEvent& event) {
    view_.onSavePointLeft(event);
}
void GenericEditorWindow::onDoubleClick(wxStyledTextEvent& event) {
    view_.onDoubleClick(event);
}
void GenericEditorWindow::onUpdateUI(wxStyledTextEvent& event) {
    view_.onUpdateUI(event);
}
void GenericEditorWindow::onModified(wxStyledTextEvent& event) {
    view_.onModified(event);
}
void GenericEditorWindow::onMarginClick(wxStyledTextEvent& event) {
    view_.onMarginClick(event);
}
void GenericEditorWindow::onNeedShown(wxStyledTextEvent& event) {
    view_.onNeedShown(event);
}
void GenericEditorWindow::onDwellStart(wxStyledTextEvent& event) {
    view_.onDwellStart(event);
}
void GenericEditorWindow::onDwellEnd(wxStyledTextEvent& event) {
    view_.onDwellEnd(event);
}
// The view's answer goes back unchanged; JavaBaseView gives true when it has taken a Ctrl+click as
// a jump to a definition.
bool GenericEditorWindow::onMousePress(wxMouseEvent& event) {
    return view_.onMousePress(event);
}

bool GenericEditorWindow::onKeyDown(wxKeyEvent& event) {
    return view_.onKeyDown(event);
}
void GenericEditorWindow::onAutoCompleteSelection(EditorControlEvent& event) {
    view_.onAutoCompleteSelection(event);
}
void GenericEditorWindow::onCallTipClick(wxStyledTextEvent& event) {
    view_.onCallTipClick(event);
}

void GenericEditorWindow::onPainted(wxStyledTextEvent& event) {
    view_.onPainted(event);
}

// Skip lets the control's own focus handler run as well; without it the control would not learn
// that it has the focus.
void GenericEditorWindow::onFocus(wxFocusEvent& event) {
    event.Skip();
    view_.onSetFocus();
}

// Skipped for the same reason, as the control has to notice the loss too.
void GenericEditorWindow::onFocusLost(wxFocusEvent& event) {
    event.Skip();
    view_.onKillFocus();
}

} // namespace talvor
