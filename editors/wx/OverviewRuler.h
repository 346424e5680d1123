#pragma once

#include "editors/language/EditorSyntaxError.h"

#include <wx/window.h>

#include <vector>

namespace talvor {

class EditorControl;

// The narrow column beside a Java-aware view: one red mark per syntax error at its share of the
// document's lines, a hand cursor over a mark, and a click that selects the error's text in the view
// and gives the view the focus. The errors are the view's; the ruler lays out their marks.
class OverviewRuler : public wxWindow {
public:
    static constexpr int kWidth = 10;

    OverviewRuler(wxWindow* parent, EditorControl& control, std::vector<EditorSyntaxError>& errors);

    // The marks laid out for the present size and line count.
    void layOutMarks();
    // What a click at `y` does: selects the first error whose mark holds y; answers its index or -1.
    int clickAt(int y);

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);

    EditorControl& control_;
    std::vector<EditorSyntaxError>& errors_;
};

} // namespace talvor
