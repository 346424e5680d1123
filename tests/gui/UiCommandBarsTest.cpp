#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "ui/wx/CommandBars.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

namespace talvor {

namespace {

// The frame's commands as an area would register them: a predicate table over the fake state.
class FrameArea : public CommandArea {
public:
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
    ui.building = true;
    frame.ProcessWindowEvent(pick); // disabled now: not run
    wxCommandEvent save(wxEVT_MENU, CommandBars::windowId(32973));
    frame.ProcessWindowEvent(save);
    EXPECT_EQ(ran, (std::vector<unsigned>{32850, 32973}));
}

TEST_F(UiCommandBarsTest, PopupsToolbarsAndAccelerators) {
    CommandRegistry registry;
    UiState ui;
    CommandBars bars(registry, [&ui]() -> const UiState& { return ui; });
    wxFrame& frame = newFrame(wxSize(640, 200));

    std::unique_ptr<wxMenu> tabs(CommandBars::createMenu(kMenuTab));
    EXPECT_EQ(tabs->GetMenuItemCount(), 5u);
    EXPECT_EQ(tabs->GetLabel(CommandBars::windowId(33027)), "Close\tCtrl+F4");

    wxAuiToolBar* file = bars.createToolBar(&frame, kToolbarFile);
    EXPECT_TRUE(file->GetToolDropDown(CommandBars::windowId(33247)));
    EXPECT_EQ(file->FindTool(CommandBars::windowId(33247))->GetShortHelp(), "New File");
    for (size_t i = 0; i < file->GetToolCount(); ++i) {
        wxAuiToolBarItem* tool = file->FindToolByIndex(static_cast<int>(i));
        if (tool->GetKind() != wxITEM_SEPARATOR) {
            EXPECT_TRUE(tool->GetBitmapBundle().IsOk()) << tool->GetId();
            EXPECT_NE(tool->GetId(), wxID_ANY);
        }
    }

    int made = 0;
    wxAuiToolBar* editor = bars.createToolBar(&frame, kToolbarEditor, [&made](wxWindow* parent, unsigned id) {
        ++made;
        return new wxControl(parent, static_cast<int>(id));
    });
    EXPECT_EQ(made, 1);
    EXPECT_NE(editor->FindTool(1264), nullptr);
    EXPECT_TRUE(editor->GetToolDropDown(CommandBars::windowId(33297)));

    wxAcceleratorTable keys = bars.createAccelerators();
    EXPECT_TRUE(keys.IsOk());
}

} // namespace talvor
