// A click on a tab of the main frame's notebooks (the documents', the panes' groups) hands the keys
// to the page in front: the tab strip kept them, and what the user typed next went nowhere.
#include "EditorFrameFixture.h"

#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "project/wx/OutputsView.h"
#include "shell/wx/PaneGroups.h"

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace talvor {
namespace {

class TabClickFocusTest : public EditorFrameFixture {
protected:
    // The middle of the page's tab on the screen; nothing when the tab is not drawn.
    static std::optional<wxPoint> tabCentre(wxAuiNotebook& notebook, wxWindow& page) {
        wxAuiTabCtrl* strip = nullptr;
        int index = 0;
        if (!notebook.FindTab(&page, &strip, &index))
            return std::nullopt;
        // A narrow strip shows some of its tabs: it is scrolled to this one, as its arrows scroll it.
        wxClientDC dc(strip);
        if (!strip->IsTabVisible(index, static_cast<int>(strip->GetTabOffset()), &dc, strip)) {
            strip->SetTabOffset(static_cast<size_t>(index));
            strip->Refresh();
            guitest::settle();
        }
        const wxRect tab = strip->GetPage(static_cast<size_t>(index)).rect;
        if (tab.IsEmpty() || !wxRect(strip->GetClientSize()).Contains(tab.GetLeft() + 8, tab.GetTop() + 4))
            return std::nullopt;
        // Left of the middle: clear of a close button at the tab's right end.
        return strip->ClientToScreen(
            wxPoint(tab.GetLeft() + std::min(tab.width / 3, 24), tab.GetTop() + tab.height / 2));
    }
    void click(const wxPoint& at) {
        mouse.MouseMove(at);
        guitest::settle();
        mouse.MouseClick();
        guitest::settle();
    }
    CChildFrame* frameOf(GenericEditorView* view) {
        wxAuiNotebook* notebook = frame->GetNotebook();
        for (size_t page = 0; page < notebook->GetPageCount(); ++page)
            if (auto* child = dynamic_cast<CChildFrame*>(notebook->GetPage(page));
                child->editorView() == view)
                return child;
        return nullptr;
    }
    // Whether the display gives the frame the keyboard at all.
    bool takesFocus(wxWindow& window) {
        window.SetFocus();
        guitest::settle();
        return wxWindow::FindFocus() == &window;
    }

    wxUIActionSimulator mouse;
};

// Each click on a document's tab, the tab in front too, leaves the keys in its text, its selection
// as it was; what is typed next replaces that selection.
TEST_F(TabClickFocusTest, AClickOnADocumentsTabPutsTheKeysIntoItsTextAtItsSelection) {
    const auto views = openThree();
    if (!takesFocus(views[2]->control()))
        GTEST_SKIP() << "the display gives the frame no keyboard focus";
    // Each document with a selection of its own.
    const std::pair<int, int> selections[] = {{30, 35}, {40, 48}, {50, 53}};
    for (size_t i = 0; i < views.size(); ++i)
        views[i]->control().SetSelection(selections[i].first, selections[i].second);
    for (const size_t index : {0U, 2U, 1U, 1U}) {
        SCOPED_TRACE(index);
        GenericEditorView* view = views[index];
        const auto at = tabCentre(*frame->GetNotebook(), *frameOf(view));
        ASSERT_TRUE(at.has_value());
        click(*at);
        EXPECT_EQ(frame->documentWindows().activeView(), view);
        EXPECT_EQ(wxWindow::FindFocus(), &view->control());
        EXPECT_EQ(view->control().GetSelectionStart(), selections[index].first);
        EXPECT_EQ(view->control().GetSelectionEnd(), selections[index].second);
    }
    const std::string before[] = {views[0]->control().GetText().utf8_string(),
                                  views[2]->control().GetText().utf8_string()};
    mouse.Text("zq");
    guitest::settle();
    const std::string beta = javaClass("Beta");
    EXPECT_EQ(views[1]->control().GetText().utf8_string(), beta.substr(0, 40) + "zq" + beta.substr(48));
    EXPECT_EQ(views[0]->control().GetText().utf8_string(), before[0]);
    EXPECT_EQ(views[2]->control().GetText().utf8_string(), before[1]);
}

// A click on a pane's tab, the one in front too, gives that pane the keys; the project tree takes its
// arrows, an output pane its text's keys. The editor had them before each click.
TEST_F(TabClickFocusTest, AClickOnAPanesTabGivesThePaneTheKeys) {
    GenericEditorView* view = open("Alpha");
    if (!takesFocus(view->control()))
        GTEST_SKIP() << "the display gives the frame no keyboard focus";
    PaneGroups& panes = frame->panes();
    const int clicks[] = {pane::kOutline, pane::kProjectManager, pane::kProjectManager, pane::kAntView,
                          pane::kSearch,  pane::kBookmarks,      pane::kOutputs,        pane::kOutputs};
    for (const int id : clicks) {
        SCOPED_TRACE(id);
        wxWindow* page = panes.paneWindow(id);
        ASSERT_NE(page, nullptr);
        auto* notebook = dynamic_cast<wxAuiNotebook*>(page->GetParent());
        ASSERT_NE(notebook, nullptr);
        const auto at = tabCentre(*notebook, *page);
        ASSERT_TRUE(at.has_value());
        view->control().SetFocus();
        guitest::settle();
        click(*at);
        EXPECT_EQ(notebook->GetPage(static_cast<size_t>(notebook->GetSelection())), page);
        wxWindow* content = panes.made(id);
        wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == content || content->IsDescendant(focus))
            << "the keys went to a " << focus->GetClassInfo()->GetClassName();
        EXPECT_EQ(dynamic_cast<wxButton*>(focus), nullptr);
        // A pane's tool bar takes no keys: they go to the rows below it.
        EXPECT_EQ(dynamic_cast<wxAuiToolBar*>(focus), nullptr);
        if (id == pane::kProjectManager) {
            EXPECT_EQ(focus, &frame->projectManager()->tree());
        }
        if (id == pane::kOutline || id == pane::kAntView) {
            EXPECT_NE(dynamic_cast<wxTreeCtrl*>(focus), nullptr);
        }
        if (id == pane::kBookmarks) {
            EXPECT_TRUE(dynamic_cast<wxGrid*>(focus) != nullptr ||
                        dynamic_cast<wxGrid*>(focus->GetParent()) != nullptr);
        }
        if (id == pane::kOutputs) {
            EXPECT_NE(dynamic_cast<wxTextCtrl*>(focus), nullptr);
        }
    }
}

} // namespace
} // namespace talvor
