#pragma once

#include "editors/wx/GenericEditorWindow.h"

namespace talvor {

class OverviewRuler;
class SyntaxErrorMarks;

// The window of a Java-aware view: the editing control with the overview ruler at its right.
class JavaEditorWindow : public GenericEditorWindow {
public:
    JavaEditorWindow(wxWindow* parent, GenericEditorView& view, SyntaxErrorMarks& errors);

    OverviewRuler& ruler() const { return *ruler_; }
    // The ruler leaves the window for a column of the frame (which sizes it).
    void moveRulerTo(wxWindow* column);

private:
    OverviewRuler* ruler_;
};

} // namespace talvor
