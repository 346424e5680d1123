#include "GuiTestSupport.h"

#include "ui/wx/MenuBarPress.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace talvor {

namespace {

TEST(MenuBarPressTest, APressTheWatchTakesOpensNoMenuAndOneItLeavesOpensIt) {
    // The bar is in place before the frame shows, at the screen's top left.
    int opened = 0;
    wxFrame* frame = guitest::frameWithFileMenu("bar", opened);
    wxMenuBar* bar = frame->GetMenuBar();
    int pressed = 0;
    bool take = true;
    MenuBarPress::watch(*bar, [&] {
        ++pressed;
        return take;
    });
    // "File" is the bar's first entry, at the frame's top left.
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame->GetScreenPosition() + wxPoint(12, 8));
    guitest::settle();
    mouse.MouseClick();
    guitest::settle();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(opened, 0);

    take = false;
    mouse.MouseClick();
    for (int i = 0; i < 20 && opened == 0; ++i)
        guitest::settle();
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(opened, 1);
    mouse.Char(WXK_ESCAPE);
    guitest::settle();
    frame->Destroy();
    guitest::settle();
}

} // namespace

} // namespace talvor
