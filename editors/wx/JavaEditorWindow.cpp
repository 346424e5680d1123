/*
 * Replaces the base window's layout with a row where the control takes all spare width, until the
 * ruler moves elsewhere.
 */
#include "editors/wx/JavaEditorWindow.h"

#include "editing/wx/EditorControl.h"
#include "editors/wx/OverviewRuler.h"
#include "editors/wx/SyntaxErrorMarks.h"

#include <wx/sizer.h>

namespace talvor {

JavaEditorWindow::JavaEditorWindow(wxWindow* parent, GenericEditorView& view, SyntaxErrorMarks& errors)
    : GenericEditorWindow(parent, view) {
    ruler_ = new OverviewRuler(this, control(), errors.errors());
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // A window can be in only one sizer at a time; SetSizer below deletes the old one.
    GetSizer()->Detach(&control());
    row->Add(&control(), 1, wxEXPAND);
    row->Add(ruler_, 0, wxEXPAND);
    SetSizer(row);
}

void JavaEditorWindow::moveRulerTo(wxWindow* column) {
    // Detaching does not destroy the ruler; Layout then gives its width to the control.
    GetSizer()->Detach(ruler_);
    ruler_->Reparent(column);
    Layout();
}

} // namespace talvor
