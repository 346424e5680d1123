/*
 * Checks menus, tool bars and shortcuts built from the command tables, and the ring that marks the
 * tool holding the keyboard focus. In the first test an area registers an action and a state
 * predicate per command id, and CommandBars reads the current UiState through a callback. An
 * update pass carries the predicates' answers to the menu entries and tools, and a menu event runs
 * the action if its command is enabled. The second test registers no commands and looks at what
 * the tables alone produce. The ring test uses a bare tool bar and judges it by counting pixels in
 * a capture.
 */
#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "ui/wx/CommandBars.h"
#include "ui/wx/ToolBarArt.h"
#include "ui/wx/ToolBarKeys.h"

#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

namespace talvor {

namespace {

// The frame's commands as an area would register them: a predicate table over the fake state.
class FrameArea : public CommandArea {
public:
    // Each action appends its own id to ran, which records both what ran and in which order. The
    // actions hold a reference, so ran must outlive them.
    FrameArea(CommandRegistry& registry, std::vector<unsigned>& ran) : CommandArea(registry) {
        addCommand(
            32850, [&ran] { ran.push_back(32850); },
            [](const UiState& ui) {
                return CommandState{
                    .enabled = ui.projectActive && !ui.building, .checked = false, .text = std::nullopt};
            });
        addCommand(
            33082, [&ran] { ran.push_back(33082); },
            [](const UiState& ui) {
                return CommandState{
                    .enabled = true, .checked = ui.has("projectManagerShown"), .text = std::nullopt};
            });
        addCommand(
            32973, [&ran] { ran.push_back(32973); },
            [](const UiState& ui) {
                // Without a text the entry keeps the label from the table, "Save". With one, only
                // the title changes and the shortcut stays, giving "Save A.java" and still Ctrl+S.
                return CommandState{.enabled = ui.documentModified,
                                    .checked = false,
                                    .text = ui.documentActive ? std::optional<std::string>("Save A.java")
                                                              : std::nullopt};
            });
    }
};

class UiCommandBarsTest : public GuiTest {};

} // namespace

// A menu bar built from the table: the predicates enable, check and retitle its entries, and
// commands run only when enabled; a table command nobody handles shows disabled.
TEST_F(UiCommandBarsTest, PredicatesDriveTheMenuBarAndToolbar) {
    CommandRegistry registry;
    UiState ui;
    std::vector<unsigned> ran;
    FrameArea area(registry, ran);
    // The written return type matters: without it the lambda would return a copy instead of the
    // test's own ui, whose later changes the bars have to see.
    CommandBars bars(registry, [&ui]() -> const UiState& { return ui; });

    wxFrame& frame = newFrame(wxSize(640, 200));
    wxMenuBar* menus = CommandBars::createMenuBar();
    frame.SetMenuBar(menus);
    wxAuiToolBar* build = bars.createToolBar(&frame, kToolbarBuild);
    build->SetSize(0, 0, 300, 40);
    bars.attach(frame);
    frame.SetAcceleratorTable(bars.createAccelerators());
    frame.Show();
    guitest::settle();

    EXPECT_EQ(menus->GetMenuCount(), 9u);
    EXPECT_EQ(menus->GetMenuLabelText(0), "File");
    EXPECT_EQ(menus->GetLabel(CommandBars::windowId(32982)), "Project...\tCtrl+Shift+N");
    EXPECT_EQ(build->GetToolCount(), 3u);

    // Asks for the update pass now instead of waiting for idle time. The recurse flag takes it
    // down to the tool bar, a child of the frame.
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    guitest::settle();
    EXPECT_FALSE(menus->IsEnabled(CommandBars::windowId(32850)));
    EXPECT_FALSE(build->GetToolEnabled(CommandBars::windowId(32850)));
    EXPECT_FALSE(menus->IsChecked(CommandBars::windowId(33082)));
    EXPECT_EQ(menus->GetLabel(CommandBars::windowId(32973)), "Save\tCtrl+S");
    EXPECT_FALSE(menus->IsEnabled(CommandBars::windowId(33291))); // nobody handles Cancel Build

    ui.projectActive = true;
    ui.documentActive = true;
    ui.documentModified = true;
    ui.flags.insert("projectManagerShown");
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    guitest::settle();
    EXPECT_TRUE(menus->IsEnabled(CommandBars::windowId(32850)));
    EXPECT_TRUE(build->GetToolEnabled(CommandBars::windowId(32850)));
    EXPECT_TRUE(menus->IsChecked(CommandBars::windowId(33082)));
    EXPECT_EQ(menus->GetLabel(CommandBars::windowId(32973)), "Save A.java\tCtrl+S");

    wxCommandEvent pick(wxEVT_MENU, CommandBars::windowId(32850));
    frame.ProcessWindowEvent(pick);
    // No update pass follows this change, so the second pick is stopped by the state at the time
    // of the event, not by how the menu last looked.
    ui.building = true;
    frame.ProcessWindowEvent(pick); // disabled now: not run
    wxCommandEvent save(wxEVT_MENU, CommandBars::windowId(32973));
    frame.ProcessWindowEvent(save);
    // Three events leave two entries: the first pick ran, the second met a running build, and Save
    // depends on the modified document alone.
    EXPECT_EQ(ran, (std::vector<unsigned>{32850, 32973}));
}

TEST_F(UiCommandBarsTest, PopupsToolbarsAndAccelerators) {
    CommandRegistry registry;
    UiState ui;
    CommandBars bars(registry, [&ui]() -> const UiState& { return ui; });
    wxFrame& frame = newFrame(wxSize(640, 200));

    // This menu is attached to no window that would delete it, so the test owns it.
    std::unique_ptr<wxMenu> tabs(CommandBars::createMenu(kMenuTab));
    EXPECT_EQ(tabs->GetMenuItemCount(), 5u);
    EXPECT_EQ(tabs->GetLabel(CommandBars::windowId(33027)), "Close\tCtrl+F4");

    wxAuiToolBar* file = bars.createToolBar(&frame, kToolbarFile);
    EXPECT_TRUE(file->GetToolDropDown(CommandBars::windowId(33247)));
    EXPECT_EQ(file->FindTool(CommandBars::windowId(33247))->GetShortHelp(), "New File");
    for (size_t i = 0; i < file->GetToolCount(); ++i) {
        wxAuiToolBarItem* tool = file->FindToolByIndex(static_cast<int>(i));
        // Separators carry neither a picture nor a command, so they are left out of the check.
        if (tool->GetKind() != wxITEM_SEPARATOR) {
            EXPECT_TRUE(tool->GetBitmapBundle().IsOk()) << tool->GetId();
            EXPECT_NE(tool->GetId(), wxID_ANY);
        }
    }

    int made = 0;
    // The bar cannot make its embedded control itself: it calls this factory with the parent and
    // the id, and made shows that it does so once.
    wxAuiToolBar* editor = bars.createToolBar(&frame, kToolbarEditor, [&made](wxWindow* parent, unsigned id) {
        ++made;
        return new wxControl(parent, static_cast<int>(id));
    });
    EXPECT_EQ(made, 1);
    // The control is found under the plain id the factory gave it, whereas command tools are
    // looked up through windowId().
    EXPECT_NE(editor->FindTool(1264), nullptr);
    EXPECT_TRUE(editor->GetToolDropDown(CommandBars::windowId(33297)));

    wxAcceleratorTable keys = bars.createAccelerators();
    EXPECT_TRUE(keys.IsOk());
}

// The tool the keys are on has a ring around it, in the colour the test gave the bar's look, and no
// other tool has: not a checked one, and not one under the pointer while the keys are elsewhere.
TEST_F(UiCommandBarsTest, TheToolWithTheKeysIsRinged) {
    const wxColour ring(0xE0, 0x10, 0xA0);
    wxFrame& frame = newFrame(wxSize(320, 120));
    auto* bar = new wxAuiToolBar(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
    // Plain white icons: the ring's colour comes from the ring alone.
    wxBitmap icon(16, 16);
    {
        // The inner block ends the memory DC before the icon goes to the tools, since a bitmap
        // should not stay selected in a DC while it is used elsewhere.
        wxMemoryDC dc(icon);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    const int ids[] = {101, 102, 103};
    bar->AddTool(ids[0], "First", icon, "First", wxITEM_NORMAL);
    bar->AddTool(ids[1], "Second", icon, "Second", wxITEM_CHECK);
    bar->AddTool(ids[2], "Third", icon, "Third", wxITEM_NORMAL);
    // Comes before Realize(), which measures the tools with the bar's art provider.
    ToolBarKeys::watch(*bar);
    bar->Realize();
    // The second tool stays checked throughout, so the steps also show that the checked look is
    // not taken for the ring.
    bar->ToggleTool(ids[1], true);
    auto* elsewhere = new wxTextCtrl(&frame, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(bar, 0, wxEXPAND);
    column->Add(elsewhere, 0, wxEXPAND);
    frame.SetSizer(column);
    frame.Show();
    frame.Layout();
    auto* art = dynamic_cast<ToolBarArt*>(bar->GetArtProvider());
    ASSERT_NE(art, nullptr) << "the watched bar draws with the keys' look";
    art->setRingColour(ring);
    guitest::settle();
    bar->SetFocus();
    guitest::settle();
    // Without the focus no ring can be expected, so the test is skipped rather than failed.
    if (wxWindow::FindFocus() != bar)
        GTEST_SKIP() << "the display gives no keyboard focus";

    const auto underPointer = [&](int id) {
        wxAuiToolBarItem* tool = bar->FindTool(id);
        // Adds the hover bit by hand and keeps the others, the checked one among them; the real
        // pointer is not moved. Setting the state does not repaint, hence the Refresh().
        tool->SetState(tool->GetState() | wxAUI_BUTTON_STATE_HOVER);
        bar->Refresh();
    };
    struct Step {
        const char* what;
        // The steps build on each other: each starts with the focus where the one before left it,
        // so their order cannot be changed.
        std::function<void()> act;
        int ringed; // index of the tool with the ring, -1 for none
    };
    const Step steps[] = {
        {"the keys come in on the first tool", [] {}, 0},
        {"Right to the checked tool", [&] { guitest::pressKey(*bar, WXK_RIGHT); }, 1},
        {"Right to the last tool", [&] { guitest::pressKey(*bar, WXK_RIGHT); }, 2},
        {"Right at the end stays", [&] { guitest::pressKey(*bar, WXK_RIGHT); }, 2},
        {"Left back to the checked tool", [&] { guitest::pressKey(*bar, WXK_LEFT); }, 1},
        {"the keys gone elsewhere, the pointer over the checked tool",
         [&] {
             elsewhere->SetFocus();
             guitest::settle();
             underPointer(ids[1]);
         },
         -1},
    };
    int shown = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const wxImage shot = guitest::capture(*bar);
        guitest::keepScreenshot(shot, "tool-bar-keys-ring-" + std::to_string(++shown));
        const int all = guitest::countPixels(shot, ring, wxRect(shot.GetSize()));
        for (int i = 0; i < 3; ++i) {
            const wxRect tool = bar->GetToolRect(ids[i]);
            const int inTool = guitest::countPixels(shot, ring, tool);
            // For a 24 by 22 tool one outline has 2 * (24 + 22) - 4 = 88 pixels, the corners
            // counted once, so the check asks for at least 2 * 88 - 16 = 160. A second frame lying
            // one pixel further in has 80, and the 168 together pass.
            if (i == step.ringed) {
                // Two frames round the tool, each of its full outline.
                EXPECT_GE(inTool, 2 * (2 * (tool.width + tool.height) - 4) - 16) << "tool " << i;
                // Equal counts for the bar and the tool mean that no ring pixel lies outside the
                // tool.
                EXPECT_EQ(all, inTool) << "the ring only round tool " << i;
                EXPECT_EQ(guitest::boundsOf(shot, ring, tool), tool) << "round the tool's edge";
            } else {
                EXPECT_EQ(inTool, 0) << "tool " << i;
            }
        }
        // The loop looks inside the tools only; this also covers the space between and around
        // them.
        if (step.ringed < 0) {
            EXPECT_EQ(all, 0);
        }
    }
}

} // namespace talvor
