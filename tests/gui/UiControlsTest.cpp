#include "GuiTest.h"
#include "GuiTestSupport.h"
#include "UiTestSupport.h"

#include "core/ResourceStrings.h"
#include "project/ScriptedPrompter.h"
#include "support/TemporaryFolder.h"
#include "ui/CommandIds.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/CColorStatic.h"
#include "ui/wx/CComboBoxBold.h"
#include "ui/wx/CLBEditorWnd.h"
#include "ui/wx/CSeparator.h"
#include "ui/wx/PropertyGridKeys.h"
#include "ui/wx/TreeExpanderImages.h"
#include "ui/wx/ZemitComboBox.h"
#include "ui/wx/ZemitListBox.h"
#include "ui/wx/ZemitListCtrl.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/imaglist.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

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

namespace {

// Text typed into a combo's edit as the entry takes a key: it replaces the selected text.
// Keys typed into the combo's edit as the toolkit delivers them: each a character event, which the
// edit inserts itself unless a handler takes it; nothing settles between two keys, as when a person
// types fast.
void typeInto(CComboBoxBold& combo, const wxString& text) {
    wxTextCtrl& edit = *combo.GetTextCtrl();
    for (const wxUniChar ch : text) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_uniChar = ch;
        key.m_keyCode = static_cast<int>(ch.GetValue());
        key.SetEventObject(&edit);
        if (!edit.GetEventHandler()->ProcessEvent(key))
            edit.WriteText(wxString(ch));
    }
    guitest::settle();
}

// Backspace in the combo's edit: the selected text, else the character before the caret.
void backspace(CComboBoxBold& combo) {
    wxTextCtrl& edit = *combo.GetTextCtrl();
    long from = 0;
    long to = 0;
    edit.GetSelection(&from, &to);
    if (from == to && from > 0)
        --from;
    edit.Remove(from, to);
    guitest::settle();
}

} // namespace

// Marked rows of the drop-down in test colours: the bold row of the same text has wider and more
// ink than the plain one; the marks follow their items when the sorted list grows in front of them.
TEST_F(UiControlsTest, BoldComboMarksRowsByInk) {
    wxFrame& frame = newFrame(wxSize(320, 300));
    auto* combo = new CComboBoxBold(&frame, wxID_ANY, wxCB_READONLY | wxCB_SORT);
    combo->SetSize(0, 0, 300, -1);
    const wxColour ink(0x20, 0x30, 0xA0);
    const wxColour paper(0xF0, 0xF8, 0xD0);
    combo->SetForegroundColour(ink);
    combo->SetBackgroundColour(paper);
    combo->Append("WWWW Mono face");
    combo->Append("WWWW Mono face");
    combo->setBold(1, true);
    combo->Append("Aaaa"); // sorts in front of both
    frame.Show();
    EXPECT_EQ(combo->GetString(0), "Aaaa");
    EXPECT_FALSE(combo->isBold(0));
    EXPECT_FALSE(combo->isBold(1));
    EXPECT_TRUE(combo->isBold(2));
    guitest::settle();

    combo->ShowPopup();
    guitest::settle();
    wxWindow* list = combo->GetPopupControl()->GetControl();
    const wxImage shot = guitest::capture(*list);
    guitest::keepScreenshot(shot, "combo-bold-rows");
    combo->HidePopup();
    const int height = combo->rowHeight();
    const auto row = [&](int index) { return wxRect(0, index * height, shot.GetWidth(), height); };
    EXPECT_GT(guitest::countPixels(shot, paper, row(1)), shot.GetWidth() * height / 2);
    const wxRect plain = guitest::boundsOf(shot, ink, row(1), 60);
    const wxRect bold = guitest::boundsOf(shot, ink, row(2), 60);
    ASSERT_FALSE(plain.IsEmpty());
    EXPECT_GE(plain.x, 17); // the indent stays free
    EXPECT_EQ(bold.x, plain.x);
    EXPECT_GT(bold.width, plain.width + 3);
    EXPECT_GT(guitest::countPixels(shot, ink, row(2), 60),
              guitest::countPixels(shot, ink, row(1), 60) * 6 / 5);
}

// Typing completes to the first item beginning with all of the typed text (any case) and selects the
// completed rest, which the next key replaces; a text no item begins with stays as typed; deleting
// never completes; fast typing loses no key and opens no list that would take the keys.
TEST_F(UiControlsTest, BoldComboCompletesTypedText) {
    wxFrame& frame = newFrame(wxSize(320, 300));
    auto* combo = new CComboBoxBold(&frame, wxID_ANY);
    combo->SetSize(0, 0, 300, -1);
    for (const char* face :
         {"Serif", "DejaVu Sans Mono", "DejaVu Sans", "Monospace", "DejaVu Serif", "D050000L"})
        combo->Append(face);
    combo->setCompletion(true);
    frame.Show();
    guitest::settle();
    EXPECT_EQ(combo->GetString(0), "D050000L");
    EXPECT_EQ(combo->GetString(1), "DejaVu Sans");

    // The face a person means, typed whole: the first letter's completion does not stick.
    typeInto(*combo, "DejaVu Sans Mono");
    EXPECT_EQ(combo->GetValue(), "DejaVu Sans Mono");
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_FALSE(combo->IsPopupShown());
    combo->ChangeValue(wxString());

    typeInto(*combo, "dejavu s");
    EXPECT_EQ(combo->GetValue(), "DejaVu Sans");
    EXPECT_EQ(combo->GetSelection(), 1);
    long from = 0;
    long to = 0;
    combo->GetTextCtrl()->GetSelection(&from, &to);
    EXPECT_EQ(from, 8);
    EXPECT_EQ(to, 11);
    typeInto(*combo, "ans ");
    EXPECT_EQ(combo->GetValue(), "DejaVu Sans Mono"); // the next item once the current one fails
    typeInto(*combo, "x");
    EXPECT_EQ(combo->GetValue(), "DejaVu Sans x"); // nothing begins so: the text stays as typed
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    backspace(*combo);
    backspace(*combo);
    EXPECT_EQ(combo->GetValue(), "DejaVu Sans");
    EXPECT_EQ(combo->GetTextCtrl()->GetInsertionPoint(), 11);

    struct Case {
        const char* text;
        int after;
        int found;
    };
    const Case cases[] = {{"dejavu", -1, 1}, {"dejavu", 1, 2}, {"dejavu", 3, 1},
                          {"MONO", -1, 4},   {"", 4, 5},       {"Courier", -1, wxNOT_FOUND}};
    for (const Case& c : cases)
        EXPECT_EQ(combo->findPrefix(c.text, c.after), c.found) << c.text << " after " << c.after;
    EXPECT_EQ(combo->findExact("monospace"), 4);
    EXPECT_EQ(combo->findExact("DejaVu Se"), wxNOT_FOUND);
}

// The colour sample: white on the dialog face at first, then the colours set, text centred.
TEST_F(UiControlsTest, ColorStaticPaintsItsTextAndBackColours) {
    wxFrame& frame = newFrame(wxSize(320, 120));
    auto* sample = new CColorStatic(&frame, wxID_ANY, "AaBbYyZz 0123456789");
    sample->SetSize(10, 10, 300, 40);
    sample->SetFont(wxFontInfo(14).Family(wxFONTFAMILY_TELETYPE).Bold());
    EXPECT_EQ(sample->textColour(), *wxWHITE);
    EXPECT_EQ(sample->backColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const wxColour text(0x10, 0x90, 0x20);
    const wxColour back(0x30, 0x10, 0x60);
    sample->setTextColour(text);
    sample->setBackColour(back);
    frame.Show();
    guitest::settle();
    const wxImage shot = guitest::capture(*sample);
    const wxRect all(0, 0, shot.GetWidth(), shot.GetHeight());
    EXPECT_GT(guitest::countPixels(shot, back, all), shot.GetWidth() * shot.GetHeight() / 2);
    const wxRect ink = guitest::boundsOf(shot, text, all, 40);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_NEAR(ink.x, shot.GetWidth() - ink.GetRight() - 1, 6);
    EXPECT_NEAR(ink.y, shot.GetHeight() - ink.GetBottom() - 1, 6);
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

    // The Menu key and Shift+F10 are a right click below the focused row's label.
    list->SetItemState(1, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                       wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    wxRect second;
    ASSERT_TRUE(list->GetItemRect(1, second, wxLIST_RECT_LABEL));
    for (const auto& [code, modifiers] :
         {std::pair{WXK_MENU, int(wxMOD_NONE)}, std::pair{WXK_F10, int(wxMOD_SHIFT)}}) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        key.SetEventObject(list);
        list->ProcessWindowEvent(key);
    }
    ASSERT_EQ(owner.rightClicks.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(owner.rightClicks[i].y, second.GetBottom());
        EXPECT_GT(owner.rightClicks[i].x, second.x);
    }
    wxKeyEvent plain(wxEVT_KEY_DOWN);
    plain.m_keyCode = WXK_F10;
    plain.SetEventObject(list);
    list->ProcessWindowEvent(plain);
    EXPECT_EQ(owner.rightClicks.size(), 3u); // F10 alone is the menu bar's

    // A right click whose call comes after the list left the screen (its dialog ended) opens nothing.
    wxMouseEvent late(wxEVT_RIGHT_DOWN);
    late.SetPosition(wxPoint(12, 7));
    late.SetEventObject(items);
    items->ProcessWindowEvent(late);
    frame.Hide();
    guitest::settle();
    EXPECT_EQ(owner.rightClicks.size(), 3u);
}

// A key as the toolkit delivers it: down, then, unless that was taken, as a character.
void deliverKey(wxWindow& window, int code) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.SetEventObject(&window);
    if (window.ProcessWindowEvent(down))
        return;
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = code;
    typed.SetEventObject(&window);
    window.ProcessWindowEvent(typed);
}

// The arrows, Home and End in each self-drawn list, tree and table, pressed from its second row: the
// keys land where a person expects in the control's layout (the icons one above the other as in New
// Project's templates, rows of a report, a tree's rows without branches, the path list, a table's
// cells, a property grid's rows), and each move is heard as a change of selection, the event screen
// readers are told from.
TEST_F(UiControlsTest, ArrowsHomeAndEndMoveAsTheLayoutShows) {
    wxFrame& frame = newFrame(wxSize(990, 400));
    const std::vector<wxString> names{"Empty Project", "Java Application", "Applet Application",
                                      "Web Application"};
    struct Control {
        const char* name;
        wxWindow* keys;                  // the window the keys reach
        std::function<void()> reset;     // the second row made current
        std::function<std::string()> at; // where the keys are: "row" or "row,column"
        std::vector<std::string> lands;  // after Down, Up, Right, Left, End, Home
    };
    std::vector<Control> controls;
    // Per control: selection changes heard; per list, its rows heard as the one focused. Shared with
    // the handlers, which hear the frame's end too.
    struct Heard {
        std::array<int, 6> told{};
        std::array<int, 2> focused{};
    };
    auto heard = std::make_shared<Heard>();

    auto* icons = new ZemitListCtrl(&frame, wxID_ANY, wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE);
    icons->SetSize(0, 0, 160, 390);
    auto* images = new wxImageList(32, 32);
    for (int i = 0; i < 4; ++i) {
        wxImage picture(32, 32);
        picture.SetRGB(wxRect(0, 0, 32, 32), 40 * i, 90, 160);
        images->Add(wxBitmap(picture));
    }
    icons->AssignImageList(images, wxIMAGE_LIST_NORMAL);
    auto* report = new ZemitListCtrl(&frame, wxID_ANY);
    report->SetSize(170, 0, 150, 390);
    report->AppendColumn("Name", wxLIST_FORMAT_LEFT, 140);
    for (int i = 0; i < 4; ++i) {
        icons->InsertItem(i, names[static_cast<std::size_t>(i)], i);
        report->InsertItem(i, names[static_cast<std::size_t>(i)]);
    }
    auto listAt = [](ZemitListCtrl* list) {
        return
            [list] { return std::to_string(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)); };
    };
    auto listReset = [](ZemitListCtrl* list) {
        return [list] {
            for (long row = 0; row < list->GetItemCount(); ++row)
                list->SetItemState(row, row == 1 ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        };
    };
    controls.push_back(
        {"icons", icons->itemWindow(), listReset(icons), listAt(icons), {"2", "0", "2", "0", "3", "0"}});
    controls.push_back(
        {"report", report->itemWindow(), listReset(report), listAt(report), {"2", "0", "1", "1", "3", "0"}});

    auto* tree = new wxTreeCtrl(&frame, wxID_ANY, wxPoint(330, 0), wxSize(150, 390),
                                wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    const wxTreeItemId root = tree->AddRoot("root");
    std::vector<wxTreeItemId> rows;
    for (const wxString& text : names)
        rows.push_back(tree->AppendItem(root, text));
    controls.push_back({"tree",
                        tree,
                        [tree, rows] { tree->SelectItem(rows[1]); },
                        [tree, rows] {
                            const auto at = std::find(rows.begin(), rows.end(), tree->GetFocusedItem());
                            return std::to_string(at - rows.begin());
                        },
                        {"2", "0", "1", "1", "3", "0"}});

    auto* paths = new ZemitListBox(&frame, 1285, PathListMode::Classpath);
    paths->SetSize(490, 0, 150, 390);
    paths->setItems({"/opt/a.jar", "/opt/b.jar", "/opt/c.jar", "/opt/d.jar"});
    controls.push_back({"path list",
                        paths,
                        [paths] { paths->SetSelection(1); },
                        [paths] { return std::to_string(paths->GetSelection()); },
                        {"2", "0", "1", "1", "3", "0"}});

    auto* grid = new wxGrid(&frame, wxID_ANY, wxPoint(650, 0), wxSize(160, 390));
    grid->CreateGrid(4, 2);
    controls.push_back({"table",
                        grid,
                        [grid] { grid->SetGridCursor(1, 0); },
                        [grid] {
                            return std::to_string(grid->GetGridCursorRow()) + "," +
                                   std::to_string(grid->GetGridCursorCol());
                        },
                        // Home and End go to the ends of the row, as in a spreadsheet.
                        {"2,0", "0,0", "1,1", "1,0", "1,1", "1,0"}});

    auto* properties = new wxPropertyGrid(&frame, wxID_ANY, wxPoint(820, 0), wxSize(160, 390));
    std::vector<wxPGProperty*> fields;
    for (const wxString& text : names)
        fields.push_back(properties->Append(new wxStringProperty(text, wxPG_LABEL, "x")));
    PropertyGridKeys::watch(*properties);
    controls.push_back({"properties",
                        properties,
                        [properties, fields] { properties->SelectProperty(fields[1]); },
                        [properties, fields] {
                            const auto at =
                                std::find(fields.begin(), fields.end(), properties->GetSelection());
                            return std::to_string(at - fields.begin());
                        },
                        // Left and Right step, as in the icons.
                        {"2", "0", "2", "0", "3", "0"}});

    frame.Show();
    guitest::settle();
    // The templates' layout: one column.
    for (long row = 1; row < icons->GetItemCount(); ++row) {
        wxRect above;
        wxRect rect;
        ASSERT_TRUE(icons->GetItemRect(row - 1, above) && icons->GetItemRect(row, rect));
        EXPECT_EQ(rect.x + rect.width / 2, above.x + above.width / 2);
        EXPECT_GT(rect.y, above.y);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        ZemitListCtrl* list = i == 0 ? icons : report;
        list->Bind(wxEVT_LIST_ITEM_SELECTED, [heard, i](wxListEvent& event) {
            ++heard->told[i];
            event.Skip();
        });
        list->Bind(wxEVT_LIST_ITEM_FOCUSED, [heard, i](wxListEvent& event) {
            ++heard->focused[i];
            event.Skip();
        });
    }
    tree->Bind(wxEVT_TREE_SEL_CHANGING, [heard](wxTreeEvent& event) {
        ++heard->told[2];
        event.Skip();
    });
    paths->Bind(wxEVT_LISTBOX, [heard](wxCommandEvent& event) {
        ++heard->told[3];
        event.Skip();
    });
    grid->Bind(wxEVT_GRID_SELECT_CELL, [heard](wxGridEvent& event) {
        ++heard->told[4];
        event.Skip();
    });
    properties->Bind(wxEVT_PG_SELECTED, [heard](wxPropertyGridEvent& event) {
        ++heard->told[5];
        event.Skip();
    });

    const std::vector<std::pair<int, const char*>> keys{{WXK_DOWN, "Down"},   {WXK_UP, "Up"},
                                                        {WXK_RIGHT, "Right"}, {WXK_LEFT, "Left"},
                                                        {WXK_END, "End"},     {WXK_HOME, "Home"}};
    for (std::size_t c = 0; c < controls.size(); ++c) {
        const Control& control = controls[c];
        for (std::size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE(std::string(control.name) + ", " + keys[k].second);
            control.reset();
            guitest::settle();
            const std::string from = control.at();
            ASSERT_EQ(from, control.name == std::string("table") ? "1,0" : "1");
            *heard = Heard();
            control.keys->SetFocus();
            deliverKey(*control.keys, keys[k].first);
            guitest::settle();
            EXPECT_EQ(control.at(), control.lands[k]);
            // A move is told once, and a list's row as the one the keys are on; a key that stays tells
            // it again at most.
            if (control.at() != from) {
                EXPECT_EQ(heard->told[c], 1);
                if (c < heard->focused.size()) {
                    EXPECT_EQ(heard->focused[c], 1);
                }
            } else {
                EXPECT_LE(heard->told[c], 1);
            }
        }
    }
}

// A grid's and a property grid's rows, as the accessibility tree reads them: named by their first
// cell, described by the others; a bold row says so.
TEST_F(UiControlsTest, GridRowsReadByTheirCells) {
    wxFrame& frame = newFrame(wxSize(400, 300));
    auto* grid = new wxGrid(&frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 120));
    grid->CreateGrid(2, 3);
    grid->SetCellValue(0, 0, "First");
    grid->SetCellValue(0, 1, "A.java");
    grid->SetCellValue(0, 2, "3");
    grid->SetCellValue(1, 0, "Second");
    wxFont bold = grid->GetDefaultCellFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    grid->SetCellFont(1, 0, bold);
    auto* properties = new wxPropertyGrid(&frame, wxID_ANY, wxPoint(0, 130), wxSize(400, 160));
    properties->Append(new wxPropertyCategory("General"));
    properties->Append(new wxStringProperty("Modified", "row1", "Yes"));
    frame.Layout();
    wxYield();

    const auto gridRows = AccessibleParts::of(grid);
    ASSERT_NE(gridRows, nullptr);
    ASSERT_EQ(gridRows->count(0), 2);
    const AccessibleParts::Part first = gridRows->describe(gridRows->child(0, 0));
    EXPECT_EQ(first.name, "First");
    EXPECT_EQ(first.description, "A.java\t3");
    EXPECT_FALSE(first.bold);
    EXPECT_FALSE(first.rect.IsEmpty());
    EXPECT_TRUE(gridRows->describe(gridRows->child(0, 1)).bold);
    EXPECT_FALSE(gridRows->exists(gridRows->child(0, 1) + 1));

    const auto propertyRows = AccessibleParts::of(properties);
    ASSERT_NE(propertyRows, nullptr);
    ASSERT_EQ(propertyRows->count(0), 2);
    const AccessibleParts::Part category = propertyRows->describe(propertyRows->child(0, 0));
    EXPECT_EQ(category.name, "General");
    EXPECT_EQ(category.description, "");
    EXPECT_TRUE(category.expanded);
    const AccessibleParts::Part modified = propertyRows->describe(propertyRows->child(0, 1));
    EXPECT_EQ(modified.name, "Modified");
    EXPECT_EQ(modified.description, "Yes");
    EXPECT_FALSE(modified.rect.IsEmpty());
    // A collapsed category hides its rows.
    properties->Collapse("General");
    EXPECT_EQ(propertyRows->count(0), 1);
}

// A strip too narrow for its tabs scrolls: a tab before the first one drawn tells no place, though
// the strip keeps the one it last had; the tabs drawn tell where they are.
TEST_F(UiControlsTest, TabsScrolledOffTheStripTellNoPlace) {
    wxFrame& frame = newFrame(wxSize(400, 300));
    // Inside a panel: a frame's only child would take the frame's whole width.
    auto* panel = new wxPanel(&frame);
    auto* notebook = new wxAuiNotebook(panel, wxID_ANY, wxPoint(0, 0), wxSize(180, 150),
                                       wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS);
    for (const char* name : {"Project Manager", "Outline", "Package View", "Ant View"})
        notebook->AddPage(new wxPanel(notebook), name);
    frame.Show();
    guitest::settle();
    wxAuiTabCtrl* strip = nullptr;
    for (wxWindow* child : notebook->GetChildren())
        if (auto* found = dynamic_cast<wxAuiTabCtrl*>(child))
            strip = found;
    ASSERT_NE(strip, nullptr);
    const auto tabs = AccessibleParts::of(strip);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(0), 4);
    const auto placeOf = [&](int index) { return tabs->describe(tabs->child(0, index)).rect; };
    EXPECT_FALSE(placeOf(0).IsEmpty());

    const struct {
        int chosen;
        std::vector<int> unplaced;
    } cases[] = {{3, {0, 1}}, {0, {}}};
    for (const auto& c : cases) {
        notebook->SetSelection(static_cast<size_t>(c.chosen));
        strip->Refresh();
        guitest::settle();
        const wxRect chosen = placeOf(c.chosen);
        EXPECT_FALSE(chosen.IsEmpty()) << c.chosen;
        EXPECT_TRUE(wxRect(strip->GetClientSize()).Contains(chosen.GetTopLeft())) << c.chosen;
        for (int index = 0; index < 4; ++index) {
            const bool unplaced = std::find(c.unplaced.begin(), c.unplaced.end(), index) != c.unplaced.end();
            if (unplaced) {
                EXPECT_TRUE(placeOf(index).IsEmpty()) << c.chosen << " " << index;
            } else if (!placeOf(index).IsEmpty()) {
                // A tab told is drawn there: no two tabs share a place.
                EXPECT_FALSE(placeOf(index).Intersects(index == c.chosen ? wxRect() : chosen))
                    << c.chosen << " " << index;
            }
        }
    }
}

// Our tree buttons beside the stock renderer's, on white: the same arrow in the same place, only the
// edges' shading may differ; a selected row shows the same button.
TEST_F(UiControlsTest, TreeButtonsMatchTheStockArrows) {
    wxFrame& frame = newFrame(wxSize(200, 200));
    auto* stockTree = new wxTreeCtrl(&frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
    frame.Show();
    guitest::settle();
    const std::unique_ptr<wxImageList> ours(
        TreeExpanderImages::create(stockTree->GetForegroundColour(), stockTree->GetBackgroundColour()));
    ASSERT_EQ(ours->GetImageCount(), 4);
    const int side = TreeExpanderImages::kSide;
    const auto onWhite = [&](const std::function<void(wxDC&)>& draw) {
        wxBitmap bitmap(side, side, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            draw(dc);
        }
        return bitmap.ConvertToImage();
    };
    struct Case {
        const char* name;
        int flags;
        int image;
    };
    for (const Case& c :
         {Case{"collapsed", 0, 0}, Case{"collapsed, selected", 0, 1}, Case{"expanded", wxCONTROL_EXPANDED, 2},
          Case{"expanded, selected", wxCONTROL_EXPANDED, 3}}) {
        SCOPED_TRACE(c.name);
        const wxImage stock = onWhite([&](wxDC& dc) {
            wxRendererNative::Get().DrawTreeItemButton(stockTree, dc, wxRect(0, 0, side, side), c.flags);
        });
        const wxImage mine =
            onWhite([&](wxDC& dc) { ours->Draw(c.image, dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT); });
        int inked = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                EXPECT_NEAR(mine.GetRed(x, y), stock.GetRed(x, y), 40);
                EXPECT_EQ(mine.GetRed(x, y) < 128, stock.GetRed(x, y) < 128);
                inked += stock.GetRed(x, y) < 128 ? 1 : 0;
            }
        EXPECT_GT(inked, 20);
    }
}

// The buttons take the tree's colours (70% text on the background), and a tree given them paints
// them at its items with children.
TEST_F(UiControlsTest, TreeButtonsInTheTreesColours) {
    const wxColour text(0, 0, 200);
    const wxColour background(255, 255, 160);
    const std::unique_ptr<wxImageList> images(TreeExpanderImages::create(text, background));
    wxBitmap bitmap(TreeExpanderImages::kSide, TreeExpanderImages::kSide, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        images->Draw(0, dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT);
    }
    const wxImage drawn = bitmap.ConvertToImage();
    // The arrow's middle, and a corner outside it.
    EXPECT_EQ(wxColour(drawn.GetRed(3, 4), drawn.GetGreen(3, 4), drawn.GetBlue(3, 4)), wxColour(77, 77, 188));
    EXPECT_EQ(wxColour(drawn.GetRed(8, 0), drawn.GetGreen(8, 0), drawn.GetBlue(8, 0)), background);

    wxFrame& frame = newFrame(wxSize(200, 200));
    auto* shown = new wxTreeCtrl(&frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 200),
                                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    shown->SetForegroundColour(text);
    shown->SetBackgroundColour(background);
    TreeExpanderImages::apply(*shown);
    const wxTreeItemId root = shown->AddRoot("root");
    const wxTreeItemId folder = shown->AppendItem(root, "folder");
    shown->AppendItem(folder, "file");
    frame.Show();
    guitest::settle();
    const wxRect row = [&] {
        wxRect bounds;
        shown->GetBoundingRect(folder, bounds, true);
        // Left of the label: the lines and the button.
        return wxRect(0, bounds.y, bounds.x, bounds.height);
    }();
    EXPECT_GE(guitest::countPixels(guitest::capture(*shown), wxColour(77, 77, 188), row), 10);
    shown->Expand(folder);
    guitest::settle();
    EXPECT_GE(guitest::countPixels(guitest::capture(*shown), wxColour(77, 77, 188), row), 10);
}

} // namespace talvor
