/*
 * Drives the anchor-layout dialog and three paged frames as real wxWidgets windows and checks them
 * through their state, their rectangles and screenshots. The fixture builds each dialog, keeps it
 * until teardown, and puts a recording desktop in place of the real one, so an F1 press ends up as
 * a URL in a list. A typical test creates a window, places controls or adds pages, shows it, lets
 * the event loop settle and only then reads geometry or pixels, because layout follows from
 * events.
 */
#include "GuiTest.h"
#include "GuiTestSupport.h"
#include "UiTestSupport.h"

#include "ui/DataFolder.h"
#include "ui/HelpTopics.h"
#include "ui/wx/DlgWizard1.h"
#include "ui/wx/DlgWizard2.h"
#include "ui/wx/DlgWizard3.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/ZemitDialog.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/panel.h>

#include <array>
#include <memory>

namespace talvor {

namespace {

struct ColouredCase {
    // Anchor flags handed to the layout as they stand; they also label a failed check, since the
    // loops would otherwise not tell which panel broke.
    int flags;
    // Edges in dialog units, not position and size: {8, 8, 38, 30} is 30 wide and 22 high.
    UiRect dlu;
    wxColour colour;
};

// One panel per flag set, far enough apart that no growth makes two meet, in colours no theme draws.
const std::array<ColouredCase, 8> kPanels{{
    {0, {8, 8, 38, 30}, wxColour(255, 0, 0)},
    {3, {58, 8, 88, 30}, wxColour(0, 200, 0)},
    {6, {108, 8, 138, 30}, wxColour(0, 0, 255)},
    {7, {158, 8, 188, 30}, wxColour(255, 0, 255)},
    {11, {8, 52, 38, 74}, wxColour(0, 255, 255)},
    {12, {58, 52, 88, 74}, wxColour(255, 128, 0)},
    {13, {108, 52, 138, 74}, wxColour(128, 0, 255)},
    {15, {158, 52, 188, 74}, wxColour(128, 64, 0)},
}};

// UiRect stores edges while wxRect takes a position and a size, so the extent is passed instead of
// the right and bottom edge.
wxRect toWx(const UiRect& rect) {
    return wxRect(rect.left, rect.top, rect.width(), rect.height());
}

// Holds the recorder and the list of windows that each test shares with the helpers below; gtest
// builds a fresh fixture per test, so recorded URLs start empty every time.
class UiDialogTest : public GuiTest {
protected:
    void SetUp() override { setHelpDesktop(&desktop); }
    void TearDown() override {
        // The help code holds a pointer to a member of this fixture, so it is taken back before
        // the fixture goes away.
        setHelpDesktop(nullptr);
        for (wxWindow* dialog : dialogs)
            dialog->Destroy();
        dialogs.clear();
        GuiTest::TearDown();
    }
    // Creates a dialog without a parent, passing the remaining arguments to its constructor. No
    // parent window will delete it, so the list takes over that duty, and the returned reference
    // is good until TearDown.
    template <typename Dialog, typename... Args>
    Dialog& make(Args&&... args) {
        auto* dialog = new Dialog(nullptr, std::forward<Args>(args)...);
        dialog->SetPosition(wxPoint(0, 0));
        dialogs.push_back(dialog);
        return *dialog;
    }
    // Sets the client size rather than the outer size, because anchors react to changes of the
    // client area. Settling afterwards lets the size event reach the layout before a caller reads
    // a rectangle.
    void resize(wxWindow& window, const wxSize& client) {
        window.SetClientSize(client);
        guitest::settle();
    }
    // Uses the same URL builder as the help code, so it fixes which topic was asked for; the
    // checks on "/help/..." fix what the URL looks like.
    std::string topicUrl(const std::string& topic) { return helpTopicUrl(dataFolder(), topic); }

    uitest::RecordingDesktop desktop;
    std::vector<wxWindow*> dialogs;
};

// A page whose texts and help topic are given at construction, so a test can tell from the frame's
// title and the opened URL which page is active.
class Page : public DlgWizardPane {
public:
    Page(wxWindow* parent, const wxString& caption, const std::string& topic,
         const wxString& description = {})
        : DlgWizardPane(parent) {
        setCaption(caption);
        setDescription(description);
        setHelpTopic(topic);
    }
};

} // namespace

// Coloured panels placed in dialog units, grown and shrunk: every rectangle follows the anchor table
// and comes back exactly; the screenshot shows each colour where its rectangle says.
TEST_F(UiDialogTest, AnchoredPanelsFollowTheirFlags) {
    auto& dialog = make<ZemitDialog>("anchors");
    dialog.setClientSizeDlu(200, 100);
    std::vector<wxPanel*> panels;
    for (const ColouredCase& c : kPanels) {
        auto* panel = new wxPanel(&dialog, wxID_ANY);
        panel->SetBackgroundColour(c.colour);
        dialog.placeControlDlu(panel, c.dlu.left, c.dlu.top, c.dlu.width(), c.dlu.height(), c.flags);
        panels.push_back(panel);
    }
    dialog.Show();
    guitest::settle();
    // The base for the whole test: later sizes are offsets from it, and the last resize returns to
    // it.
    const wxSize start = dialog.GetClientSize();
    std::vector<UiRect> placed;
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        // Kept in pixels because the growth below is in pixels too; converting grown dialog units
        // again could round differently.
        placed.push_back(dialog.anchorLayout().toPixels(kPanels[i].dlu));
        EXPECT_EQ(panels[i]->GetRect(), toWx(placed.back())) << kPanels[i].flags;
    }

    // The two growths differ, so a mix-up of the horizontal and vertical axis would show.
    const wxSize grown(start.x + 30, start.y + 20);
    resize(dialog, grown);
    // Stops here if the window did not take the size, since every expectation below assumes a
    // growth of exactly 30 by 20.
    ASSERT_EQ(dialog.GetClientSize(), grown);
    wxImage shot = guitest::capture(dialog);
    guitest::keepScreenshot(shot, "ui-anchors-grown");
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        // Computed from the starting rectangle in one step, so the dialog's own resize handling is
        // compared with the plain anchor function.
        UiRect expected = applyAnchors(placed[i], kPanels[i].flags, 30, 20);
        EXPECT_EQ(panels[i]->GetRect(), toWx(expected)) << kPanels[i].flags;
        wxRect area = toWx(expected);
        // The count proves that the rectangle is completely filled with its colour; the bounds
        // over the whole picture prove that the colour appears nowhere else.
        EXPECT_EQ(guitest::countPixels(shot, kPanels[i].colour, area), area.width * area.height)
            << kPanels[i].flags;
        EXPECT_EQ(guitest::boundsOf(shot, kPanels[i].colour, wxRect(wxPoint(0, 0), shot.GetSize())), area)
            << kPanels[i].flags;
    }

    // Several steps, through a tiny client, and back: exactly where they started.
    for (wxSize size :
         {wxSize(start.x + 57, start.y + 3), wxSize(40, 30), wxSize(start.x + 1, start.y + 90), start})
        resize(dialog, size);
    // At 40 by 30 pixels a panel stretched from both sides would have a negative extent. If a step
    // stored a clamped result as the new starting point, the old rectangle could not come back
    // here.
    for (std::size_t i = 0; i < kPanels.size(); ++i)
        EXPECT_EQ(panels[i]->GetRect(), toWx(placed[i])) << kPanels[i].flags;

    // Placing a recorded control again updates its record: the next resize starts from there.
    dialog.placeControl(panels[1], 5, 5, 20, 20, 12);
    // Still one record per panel: the second placement replaces the first instead of adding to it.
    EXPECT_EQ(dialog.anchorLayout().recordCount(), kPanels.size());
    resize(dialog, grown);
    // The new record was made at the starting size, so growing by 30 and 20 moves the panel from
    // 5, 5 to 35, 25. Flag value 12 shifts it on both axes and leaves its size at 20 by 20.
    EXPECT_EQ(panels[1]->GetRect(), wxRect(35, 25, 20, 20));
}

// Without recorded controls a resize only takes the new client size, from which the next one counts.
TEST_F(UiDialogTest, ResizeWithoutRecords) {
    auto& dialog = make<ZemitDialog>("empty");
    dialog.setClientSizeDlu(100, 50);
    dialog.Show();
    guitest::settle();
    resize(dialog, wxSize(333, 222));
    EXPECT_EQ(dialog.anchorLayout().recordCount(), 0u);
    // The size must be noted even with nothing to move, or a control placed later would be
    // measured against an outdated client area.
    EXPECT_EQ(dialog.anchorLayout().lastClientSize(), wxSize(333, 222));
    auto* late = new wxPanel(&dialog);
    dialog.placeControl(late, 10, 10, 50, 50, 15);
    resize(dialog, wxSize(343, 232));
    // Only the 10 pixels gained since the placement count: the position stays and 50 becomes 60 on
    // both axes. Counting from the size before 333 by 222 would give a different extent.
    EXPECT_EQ(late->GetRect(), wxRect(10, 10, 60, 60));
}

// A "..." button in a small dialog rectangle sheds the theme's padding: it fits its place and its
// label is drawn there, in the test's colour.
TEST_F(UiDialogTest, ASmallBrowseButtonKeepsRoomForItsLabel) {
    auto& dialog = make<ZemitDialog>("browse");
    dialog.setClientSizeDlu(60, 30);
    const wxColour label(0xD0, 0x10, 0x10);
    auto* browse = new wxButton(&dialog, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    browse->SetForegroundColour(label);
    auto* wide = new wxButton(&dialog, wxID_ANY, "OK");
    dialog.placeControlDlu(browse, 4, 4, 12, 12, 0);
    dialog.placeControlDlu(wide, 4, 16, 50, 14, 0);
    dialog.Show();
    guitest::settle();
    const wxRect place = browse->GetRect();
    // The best size is what the button asks for to show its label under the current theme; if it
    // were larger than the place, the label would be cut.
    EXPECT_LE(browse->GetBestSize().x, place.width);
    EXPECT_LE(browse->GetBestSize().y, place.height);
    const wxImage shot = guitest::capture(*browse);
    guitest::keepScreenshot(shot, "browse-button");
    // One matching pixel per dot is enough, as fonts and smoothing decide how many more there are.
    EXPECT_GE(guitest::countPixels(shot, label, wxRect(0, 0, shot.GetWidth(), shot.GetHeight()), 60), 3);
    // A button with room keeps the theme's look.
    EXPECT_LE(wide->GetBestSize().x, wide->GetRect().width);
}

TEST_F(UiDialogTest, DefaultButtonAndHelp) {
    auto& dialog = make<ZemitDialog>("help");
    auto* ok = new wxButton(&dialog, wxID_OK);
    auto* cancel = new wxButton(&dialog, wxID_CANCEL);
    auto* other = new wxPanel(&dialog);
    EXPECT_TRUE(dialog.setDefaultButton(cancel));
    EXPECT_EQ(dialog.GetDefaultItem(), cancel);
    // A panel is no button, and the next one belongs to another dialog. Both are refused, and the
    // earlier default must survive the refusals.
    EXPECT_FALSE(dialog.setDefaultButton(other));
    auto& elsewhere = make<ZemitDialog>("other");
    EXPECT_FALSE(dialog.setDefaultButton(new wxButton(&elsewhere, wxID_ANY, "x")));
    EXPECT_EQ(dialog.GetDefaultItem(), cancel);
    EXPECT_TRUE(dialog.setDefaultButton(ok));
    EXPECT_EQ(dialog.GetDefaultItem(), ok);

    dialog.Show();
    guitest::settle();
    // Three presses with three states: no topic set, a known topic, and one without a help page.
    // The first and the last must both lead to the welcome page.
    uitest::pressKey(dialog, WXK_F1);
    dialog.setHelpTopic("OptionGeneral.html");
    uitest::pressKey(dialog, WXK_F1);
    dialog.setHelpTopic("NoSuchTopic.html");
    uitest::pressKey(dialog, WXK_F1);
    // Fatal on a mismatch because the lines below index into the list.
    ASSERT_EQ(desktop.opened.size(), 3u);
    EXPECT_EQ(desktop.opened[0], topicUrl(""));
    EXPECT_NE(desktop.opened[0].find("/help/Welcome.html"), std::string::npos) << desktop.opened[0];
    EXPECT_NE(desktop.opened[1].find("/help/OptionGeneral.html"), std::string::npos) << desktop.opened[1];
    EXPECT_EQ(desktop.opened[2], desktop.opened[0]);
}

TEST_F(UiDialogTest, WizardButtonsFollowThePages) {
    auto& one = make<DlgWizard1>("single");
    one.addPage(new Page(one.pageParent(), "Only", "CreateFile.html", "The one page"));
    // Called after the page is added, since the buttons depend on how many pages there are and
    // which one is current.
    one.showCurrentPage();
    one.Show();
    guitest::settle();
    EXPECT_FALSE(one.backButton()->IsShown());
    EXPECT_FALSE(one.nextButton()->IsShown());
    EXPECT_EQ(one.GetDefaultItem(), one.okButton());

    auto& wizard = make<DlgWizard1>("three");
    auto* first = new Page(wizard.pageParent(), "First", "CreateProjectTemp.html", "Choose a template");
    auto* dropped = new Page(wizard.pageParent(), "Dropped", "Welcome.html");
    auto* second = new Page(wizard.pageParent(), "Second", "CreateProjectGen.html", "Name it");
    auto* third = new Page(wizard.pageParent(), "Third", "CreateProjectJDK.html", "Pick a JDK");
    for (Page* page : {first, dropped, second, third})
        wizard.addPage(page);
    wizard.removePage(dropped);
    // Removal keeps the order of the others, so the second page now has index 1 and the third
    // index 2.
    EXPECT_EQ(wizard.pages(), (std::vector<DlgWizardPane*>{first, second, third}));
    EXPECT_EQ(first->ownerFrame(), &wizard);
    wizard.showCurrentPage();
    wizard.Show();
    guitest::settle();

    EXPECT_FALSE(wizard.backButton()->IsEnabled());
    EXPECT_TRUE(wizard.nextButton()->IsEnabled());
    // Enter triggers the default button, so on any page but the last it should go forward rather
    // than finish.
    EXPECT_EQ(wizard.GetDefaultItem(), wizard.nextButton());
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(wizard.titleText()->GetLabel(), "First");
    EXPECT_EQ(wizard.subtitleText()->GetLabel(), "Choose a template");
    // The button is disabled on the first page; pressing it must not push the index below zero.
    uitest::pressButton(wizard.backButton());
    EXPECT_EQ(wizard.currentIndex(), 0);

    // The page fills the page area, which follows the frame's size.
    const UiRect* area = wizard.anchorLayout().recordOf(first);
    // A page without a record yields null, so this must hold before the rectangle is read through
    // the pointer.
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(first->GetRect(), toWx(*area));

    uitest::pressButton(wizard.nextButton());
    uitest::pressButton(wizard.nextButton());
    guitest::settle();
    EXPECT_EQ(wizard.currentIndex(), 2);
    // Two steps reach the third page only because the dropped one is gone; with it still listed,
    // index 2 would be the second page.
    EXPECT_TRUE(third->IsShown());
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(wizard.nextButton()->IsEnabled());
    EXPECT_TRUE(wizard.backButton()->IsEnabled());
    EXPECT_EQ(wizard.GetDefaultItem(), wizard.okButton());
    // Calls the method directly, going round the disabled button, to show that the index itself
    // stops at the last page.
    wizard.nextPage();
    EXPECT_EQ(wizard.currentIndex(), 2);

    uitest::pressKey(wizard, WXK_F1);
    // The wizard was given no topic of its own; the URL comes from the page on show.
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], topicUrl("CreateProjectJDK.html"));

    // Header band, title and subtitle on white; the screenshot keeps the header for a person to see.
    wxImage shot = guitest::capture(wizard);
    guitest::keepScreenshot(shot, "ui-wizard");
    wxRect band = wizard.headerBand()->GetRect();
    // More than half rather than all, because the title and subtitle cover part of the band. The
    // title's rectangle fits its text more closely, hence only a third there.
    EXPECT_GT(guitest::countPixels(shot, *wxWHITE, band, 2), band.width * band.height / 2);
    wxRect title = wizard.titleText()->GetRect();
    EXPECT_GT(guitest::countPixels(shot, *wxWHITE, title, 2), title.width * title.height / 3);
    EXPECT_EQ(wizard.titleText()->GetParent(), wizard.headerBand());
}

TEST_F(UiDialogTest, PageTreeFrame) {
    // Overrides apply with a counter, so a press on the Apply button can be seen to reach the
    // derived class.
    class Options : public DlgWizard2 {
    public:
        using DlgWizard2::DlgWizard2;
        int applied = 0;
        void apply() override { ++applied; }
    };
    auto& frame = make<DlgWizard2>("page tree");
    auto* general = new Page(frame.pageParent(), "General", "OptionGeneral.html");
    auto* editor = new Page(frame.pageParent(), "Editor", "OptionEditor.html");
    auto* syntax = new Page(frame.pageParent(), "Syntax", "OptionSyntax.html");
    wxTreeItemId generalItem = frame.addPage(general);
    wxTreeItemId editorItem = frame.addPage(editor);
    // The second argument hangs the page below another page's item; without it a page becomes a
    // top-level entry, as the two before.
    wxTreeItemId syntaxItem = frame.addPage(syntax, editorItem);
    EXPECT_EQ(frame.pageTree()->GetItemParent(syntaxItem), editorItem);
    EXPECT_EQ(frame.pageTree()->GetItemText(syntaxItem), "Syntax");
    // Enter presses OK; Tab goes from the tree through the pages to OK.
    wxWindow* ok = frame.FindWindow(wxID_OK);
    EXPECT_EQ(frame.GetDefaultItem(), ok);
    const wxWindowList& order = frame.GetChildren();
    // wxWidgets takes the tab order from the order of the child list. A page that was not a direct
    // child of the frame would have no index there and fail this check.
    EXPECT_LT(order.IndexOf(frame.pageTree()), order.IndexOf(general));
    EXPECT_LT(order.IndexOf(syntax), order.IndexOf(ok));
    frame.Show();
    guitest::settle();

    uitest::pressKey(frame, WXK_F1); // nothing selected: the frame's own topic
    // Selecting an item is what switches pages here: the syntax page appears, the others hide, and
    // both title and F1 follow.
    frame.pageTree()->SelectItem(syntaxItem);
    guitest::settle();
    EXPECT_TRUE(syntax->IsShown());
    EXPECT_FALSE(general->IsShown());
    EXPECT_EQ(frame.titleText()->GetLabel(), "Syntax");
    uitest::pressKey(frame, WXK_F1);
    frame.pageTree()->SelectItem(generalItem);
    guitest::settle();
    EXPECT_TRUE(general->IsShown());
    EXPECT_FALSE(syntax->IsShown());
    ASSERT_EQ(desktop.opened.size(), 2u);
    EXPECT_EQ(desktop.opened[0], topicUrl("Welcome.html"));
    EXPECT_EQ(desktop.opened[1], topicUrl("OptionSyntax.html"));
    uitest::pressButton(frame.applyButton()); // inert in the frame

    auto& options = make<Options>("options");
    options.addPage(new Page(options.pageParent(), "General", "OptionGeneral.html"));
    options.Show();
    // The button reaches the override through the virtual call, exactly once per press.
    uitest::pressButton(options.applyButton());
    EXPECT_EQ(options.applied, 1);
}

TEST_F(UiDialogTest, TabbedFrameShowsTheFirstPageWithoutSelection) {
    auto& frame = make<DlgWizard3>("tabs");
    auto* general = new Page(frame.pageParent(), "General", "RunProGen.html");
    auto* advanced = new Page(frame.pageParent(), "Advanced", "RunProAdv.html");
    frame.addPage(general);
    frame.addPage(advanced);
    EXPECT_EQ(frame.GetDefaultItem(), frame.FindWindow(wxID_OK));
    frame.Show();
    // An index of -1 stands for no selection; the frame falls back to the first tab instead of
    // showing nothing.
    frame.showPage(-1);
    guitest::settle();
    EXPECT_EQ(frame.tabs()->GetSelection(), 0);
    EXPECT_TRUE(general->IsShown());
    frame.showPage(1);
    guitest::settle();
    EXPECT_TRUE(advanced->IsShown());
    // With the second tab chosen, F1 must open that page's topic and not the first one's.
    uitest::pressKey(frame, WXK_F1);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], topicUrl("RunProAdv.html"));
    // This frame has no resizable border, so its size is not the user's to change.
    EXPECT_FALSE(frame.HasFlag(wxRESIZE_BORDER));
}

} // namespace talvor
