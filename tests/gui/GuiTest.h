#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <vector>

namespace talvor {

class EditorControl;

// A GUI test case: the frames it opens are destroyed when it ends.
class GuiTest : public testing::Test {
protected:
    void TearDown() override;

    // A shown frame at the screen's top left with a client area of `size`.
    wxFrame& newFrame(const wxSize& size = wxSize(640, 320));
    // Lays the window out to fill its frame and shows them.
    static void fillFrame(wxFrame& frame, wxWindow& window);
    // An editing control filling a new frame, in a monospaced font of size 12, black on white, with
    // `text`, no undo history and the caret hidden (so that screenshots hold only what a test draws).
    EditorControl& newEditor(std::string_view text = {}, const wxSize& size = wxSize(640, 320));

private:
    std::vector<wxFrame*> frames_;
};

} // namespace talvor
