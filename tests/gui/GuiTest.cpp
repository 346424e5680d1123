/*
 * Opens the frames a GUI test works in and destroys them when the case ends. newFrame records each
 * frame in frames_, newEditor builds on it, and TearDown deletes what was recorded, so a test must
 * not delete such a frame itself.
 */
#include "GuiTest.h"

#include "GuiTestSupport.h"

#include "editing/wx/EditorControl.h"

#include <wx/sizer.h>

namespace talvor {

void GuiTest::TearDown() {
    for (wxFrame* frame : frames_)
        delete frame;
    frames_.clear();
    guitest::settle();
}

void GuiTest::fillFrame(wxFrame& frame, wxWindow& window) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(&window, 1, wxEXPAND);
    frame.SetSizer(sizer);
    frame.Show();
    frame.Layout();
    guitest::settle();
}

wxFrame& GuiTest::newFrame(const wxSize& size) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "gui test", wxPoint(0, 0));
    frame->SetClientSize(size);
    frames_.push_back(frame);
    return *frame;
}

EditorControl& GuiTest::newEditor(std::string_view text, const wxSize& size) {
    wxFrame& frame = newFrame(size);
    auto* control = new EditorControl(&frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(control, 1, wxEXPAND);
    frame.SetSizer(sizer);
    control->StyleSetFont(wxSTC_STYLE_DEFAULT,
                          wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono")));
    control->StyleSetForeground(wxSTC_STYLE_DEFAULT, *wxBLACK);
    control->StyleSetBackground(wxSTC_STYLE_DEFAULT, *wxWHITE);
    // Copies the default style over every other style, so the font and colours have to be set
    // before this call.
    control->StyleClearAll();
    control->SetCaretWidth(0);
    control->SetMarginWidth(1, 0);
    if (!text.empty())
        control->AppendTextRaw(text.data(), static_cast<int>(text.size()));
    // Forgets the insertion above; otherwise a test's first undo could take its starting text
    // away.
    control->EmptyUndoBuffer();
    frame.Show();
    frame.Layout();
    guitest::settle();
    return *control;
}

} // namespace talvor
