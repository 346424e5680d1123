#include "GuiTest.h"
#include "GuiTestSupport.h"
#include "UiTestSupport.h"

#include "core/ResourceStrings.h"
#include "project/ScriptedPrompter.h"
#include "support/TemporaryFolder.h"
#include "ui/CommandIds.h"
#include "ui/wx/CLBEditorWnd.h"
#include "ui/wx/CSeparator.h"
#include "ui/wx/ZemitComboBox.h"
#include "ui/wx/ZemitListBox.h"
#include "ui/wx/ZemitListCtrl.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/treectrl.h>

namespace talvor {

using testsupport::ScriptedPrompter;

namespace {

class UiControlsTest : public GuiTest {
protected:
    ZemitListBox& newList(PathListMode mode, std::vector<std::string> items) {
        wxFrame& frame = newFrame(wxSize(400, 240));
        auto* list = new ZemitListBox(&frame, 1285, mode);
        list->SetSize(0, 0, 300, 200);
        tree = new wxTreeCtrl(&frame, wxID_ANY, wxPoint(300, 0), wxSize(100, 100));
        cancel = new wxButton(&frame, wxID_CANCEL, "Cancel", wxPoint(300, 110));
        list->setItems(std::move(items));
        list->setPrompter(&prompter);
        list->setDefaultFolder(folder.path().string());
        frame.Show();
        guitest::settle();
        return *list;
    }

    ScriptedPrompter prompter;
    testsupport::TemporaryFolder folder;
    wxTreeCtrl* tree = nullptr;
    wxButton* cancel = nullptr;
};

void rightClick(ZemitListBox& list, const wxPoint& at) {
    wxMouseEvent event(wxEVT_RIGHT_DOWN);
    event.SetPosition(at);
    event.SetEventObject(&list);
    list.ProcessWindowEvent(event);
}

bool enabledInMenu(ZemitListBox& list, int id) {
    wxUpdateUIEvent event(windowIdOfCommand(static_cast<unsigned>(id)));
    event.SetEventObject(&list);
    list.ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

} // namespace

// New, type, Enter: the entry joins the list where it was made, selected; the editor goes.
TEST_F(UiControlsTest, NewEntryTypedAndEntered) {
    folder.write("lib/keep", "");
    ZemitListBox& list = newList(PathListMode::Sources, {"/opt/a"});
    list.newEntry();
    ASSERT_NE(list.editor(), nullptr);
    EXPECT_FALSE(list.isIdle());
    EXPECT_EQ(list.items().size(), 1u); // the entry lives in the editor while it is typed
    EXPECT_EQ(list.editor()->GetValue(), folder.path().string());
    list.editor()->SetValue("  " + folder / "lib" + "  ");
    uitest::pressKey(*list.editor(), WXK_RETURN);
    guitest::settle();
    EXPECT_TRUE(list.isIdle());
    EXPECT_EQ(list.items(), (std::vector<std::string>{"/opt/a", folder / "lib"}));
    EXPECT_EQ(list.selection(), 1);
}

// Esc drops the new entry and selects the item at its place; an invalid entry keeps the editor
// and its text.
TEST_F(UiControlsTest, EscapeDropsAndInvalidKeeps) {
    std::string src = folder.write("src/A.java", "");
    ZemitListBox& list = newList(PathListMode::Sources, {folder / "src", "/opt/b"});
    list.addItemAndEdit("typed", PathListMode::Sources);
    uitest::pressKey(*list.editor(), WXK_ESCAPE);
    guitest::settle();
    EXPECT_TRUE(list.isIdle());
    EXPECT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.selection(), 1);

    prompter.expectMessage(loadResourceString(33523));
    list.newEntry();
    list.editor()->SetValue(folder.path().string()); // a parent of an item
    uitest::pressKey(*list.editor(), WXK_RETURN);
    guitest::settle();
    ASSERT_NE(list.editor(), nullptr);
    EXPECT_EQ(list.editor()->GetValue(), folder.path().string());
    EXPECT_EQ(list.items().size(), 2u);
    EXPECT_TRUE(prompter.done());
    uitest::pressKey(*list.editor(), WXK_ESCAPE);
    guitest::settle();
}

// Focus leaving for the page tree or the Cancel button drops the entry; for anything else it
// commits.
TEST_F(UiControlsTest, FocusRules) {
    ZemitListBox& list = newList(PathListMode::Classpath, {"/opt/a.jar"});
    list.addItemAndEdit("relative/one", PathListMode::Classpath);
    list.editor()->focusMovedTo(tree);
    guitest::settle();
    EXPECT_TRUE(list.isIdle());
    EXPECT_EQ(list.items(), (std::vector<std::string>{"/opt/a.jar"}));

    list.addItemAndEdit("relative/two", PathListMode::Classpath);
    list.editor()->focusMovedTo(cancel);
    guitest::settle();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"/opt/a.jar"}));

    list.addItemAndEdit("relative/three", PathListMode::Classpath);
    list.editor()->focusMovedTo(nullptr);
    guitest::settle();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"/opt/a.jar", "relative/three"}));
}

// A right click below the items clears the selection, and Browse and Copy are then disabled;
// Copy puts the selected entry on the clipboard.
TEST_F(UiControlsTest, RightClickAndCopy) {
    ZemitListBox& list = newList(PathListMode::Classpath, {"/opt/a.jar", "/opt/b"});
    rightClick(list, list.GetItemRect(1).GetTopLeft() + wxPoint(2, 2));
    EXPECT_EQ(list.selection(), 1);
    EXPECT_TRUE(enabledInMenu(list, 33306));
    list.copySelection();
    if (wxTheClipboard->Open()) {
        wxTextDataObject text;
        EXPECT_TRUE(wxTheClipboard->GetData(text));
        EXPECT_EQ(text.GetText(), "/opt/b");
        wxTheClipboard->Close();
    } else {
        ADD_FAILURE() << "clipboard not available";
    }
    rightClick(list, wxPoint(5, 190));
    EXPECT_EQ(list.selection(), -1);
    EXPECT_FALSE(enabledInMenu(list, 33305));
    EXPECT_FALSE(enabledInMenu(list, 33306));

    list.select(0);
    list.moveSelectionDown();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"/opt/b", "/opt/a.jar"}));
    list.deleteSelection();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"/opt/b"}));
    EXPECT_EQ(list.selection(), 0);
}

TEST_F(UiControlsTest, ComboDropsAtMostTenRows) {
    wxFrame& frame = newFrame(wxSize(300, 400));
    for (int count : {0, 3, 25}) {
        auto* combo = new ZemitComboBox(&frame, wxID_ANY);
        combo->SetSize(0, 0, 200, -1);
        for (int i = 0; i < count; ++i)
            combo->Append(wxString::Format("item %d", i));
        frame.Show();
        guitest::settle();
        combo->ShowPopup();
        guitest::settle();
        EXPECT_EQ(combo->visibleRows(), std::min(count, 10)) << count;
        combo->HidePopup();
        guitest::settle();
        combo->Destroy();
    }
}

// The separator's line in test colours, interrupted by its caption at the alignment's side; a
// separator taller than wide draws a vertical line and no caption.
TEST_F(UiControlsTest, SeparatorPixels) {
    wxFrame& frame = newFrame(wxSize(240, 200));
    const wxColour shadow(255, 0, 0);
    const wxColour highlight(0, 255, 0);
    const wxColour face(0, 0, 255);
    struct Case {
        long style;
        int y;
    };
    const Case cases[] = {{0, 0}, {wxALIGN_CENTRE_HORIZONTAL, 30}, {wxALIGN_RIGHT, 60}};
    std::vector<CSeparator*> lines;
    for (const Case& c : cases) {
        auto* line = new CSeparator(&frame, wxID_ANY, "Caption", c.style);
        line->SetBackgroundColour(face);
        line->setLineColours(shadow, highlight);
        line->SetSize(0, c.y, 200, 20);
        lines.push_back(line);
    }
    auto* vertical = new CSeparator(&frame, wxID_ANY, "Never");
    vertical->SetBackgroundColour(face);
    vertical->setLineColours(shadow, highlight);
    vertical->SetSize(210, 90, 20, 100);
    frame.Show();
    guitest::settle();
    wxImage shot = guitest::capture(frame);
    guitest::keepScreenshot(shot, "ui-separators");

    auto lineRow = [&](int y) { return wxRect(0, y + 9, 200, 1); };
    wxRect left = guitest::boundsOf(shot, shadow, lineRow(0));
    EXPECT_GT(left.x, 10); // the caption starts the line
    EXPECT_EQ(left.GetRight(), 199);
    wxRect right = guitest::boundsOf(shot, shadow, lineRow(60));
    EXPECT_EQ(right.x, 0);
    EXPECT_LT(right.GetRight(), 189); // the caption ends it
    wxRect centre = guitest::boundsOf(shot, shadow, lineRow(30));
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.GetRight(), 199);
    int gap = 200 - guitest::countPixels(shot, shadow, lineRow(30));
    EXPECT_GT(gap, 20); // interrupted in the middle
    EXPECT_EQ(guitest::countPixels(shot, highlight, wxRect(0, 10, 200, 1)), 200 - (left.x));

    EXPECT_EQ(guitest::countPixels(shot, shadow, wxRect(219, 90, 1, 100)), 100);
    EXPECT_EQ(guitest::countPixels(shot, highlight, wxRect(220, 90, 1, 100)), 100);
    // No caption: besides the two line columns the window is its face colour only.
    EXPECT_EQ(guitest::countPixels(shot, face, wxRect(210, 90, 20, 100)), 18 * 100);
}

// The report list hands double-clicks and right-clicks (in its own client coordinates) to its owner.
TEST_F(UiControlsTest, ReportListTellsItsOwner) {
    struct Owner : ZemitEventContainer {
        int doubleClicks = 0;
        std::vector<wxPoint> rightClicks;
        void onListDoubleClick() override { ++doubleClicks; }
        void onListRightClick(unsigned, int x, int y) override { rightClicks.emplace_back(x, y); }
    } owner;
    wxFrame& frame = newFrame(wxSize(320, 200));
    auto* list = new ZemitListCtrl(&frame, wxID_ANY);
    list->SetSize(0, 0, 300, 180);
    list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 200);
    list->InsertItem(0, "JDK 17");
    list->InsertItem(1, "JDK 11");
    frame.Show();
    guitest::settle();
    wxWindow* items = list->itemWindow();
    ASSERT_NE(items, list);

    auto send = [items](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(items);
        items->ProcessWindowEvent(event);
        guitest::settle();
    };
    send(wxEVT_LEFT_DCLICK, wxPoint(10, 5)); // no owner yet: nobody hears
    list->setOwner(&owner);
    send(wxEVT_LEFT_DCLICK, wxPoint(10, 5));
    send(wxEVT_RIGHT_DOWN, wxPoint(12, 7));
    EXPECT_EQ(owner.doubleClicks, 1);
    ASSERT_EQ(owner.rightClicks.size(), 1u);
    EXPECT_EQ(owner.rightClicks[0], list->ScreenToClient(items->ClientToScreen(wxPoint(12, 7))));
    EXPECT_GT(owner.rightClicks[0].y, 7); // below the header row
}

} // namespace talvor
