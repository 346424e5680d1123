// The path-list pages of the profile editors and of the project's properties (the tip of the line
// under the mouse; the Classpath page's Add, which shows archives beside folders), and the masked
// password question of a server start.
#include "GuiTest.h"
#include "GuiTestSupport.h"
#include "UiTestSupport.h"

#include "dialogs/wx/ClasspathPage.h"
#include "dialogs/wx/DlgProjectClasspath.h"
#include "dialogs/wx/DlgProjectSource.h"
#include "project/ScriptedPrompter.h"
#include "support/TemporaryFolder.h"
#include "ui/wx/FolderOrFileDialog.h"
#include "ui/wx/WxUserPrompter.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/app.h>
#include <wx/textdlg.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using uitest::whenModal;

void moveMouse(ZemitListBox& list, int y) {
    wxMouseEvent motion(wxEVT_MOTION);
    motion.m_x = 10;
    motion.m_y = y;
    motion.SetEventObject(&list);
    list.ProcessWindowEvent(motion);
}

class ProfilePagesTest : public GuiTest {
protected:
    void TearDown() override {
        if (host != nullptr)
            host->Destroy();
        guitest::settle();
        GuiTest::TearDown();
    }
    ZemitDialog& newHost() {
        host = new ZemitDialog(nullptr, "pages");
        host->SetClientSize(700, 500);
        return *host;
    }
    ZemitDialog* host = nullptr;
    testsupport::ScriptedPrompter prompter;
};

// Each page's list: over a line the tip is that line's whole text, between moves over one line it
// stays, off the lines there is none, and after the lines changed the same place tells the new line.
TEST_F(ProfilePagesTest, ThePathListsTipTheWholeLineUnderTheMouse) {
    ZemitDialog& dialog = newHost();
    auto* profilePage = new ClasspathPage(&dialog, "/opt");
    auto* projectPage = new DlgProjectClasspath(&dialog, "/opt", prompter);
    auto* sourcePage = new DlgProjectSource(&dialog, "/opt", prompter);
    struct Case {
        const char* page;
        wxWindow* window;
        ZemitListBox* list;
    } cases[] = {{"JDK and server class path", profilePage, profilePage->list()},
                 {"project classpath", projectPage, projectPage->list()},
                 {"project sources", sourcePage, sourcePage->list()}};
    const std::string longLine =
        "/home/someone/projects/with/a/very/long/path/that/the/list/cannot/show/whole/lib/archive-1.2.3.jar";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        for (const Case& other : cases)
            other.window->Show(other.window == c.window);
        c.window->SetSize(0, 0, 400, 300);
        dialog.Show();
        guitest::settle();
        ZemitListBox& list = *c.list;
        list.setItems({"/short", longLine});
        guitest::settle();
        const wxRect first = list.GetItemRect(0);
        const wxRect second = list.GetItemRect(1);
        ASSERT_GT(second.height, 0);

        moveMouse(list, second.y + second.height / 2);
        EXPECT_EQ(list.GetToolTipText().utf8_string(), longLine);
        moveMouse(list, second.y + 1);
        EXPECT_EQ(list.GetToolTipText().utf8_string(), longLine);
        moveMouse(list, first.y + first.height / 2);
        EXPECT_EQ(list.GetToolTipText(), "/short");
        moveMouse(list, second.GetBottom() + 3 * second.height);
        EXPECT_EQ(list.GetToolTipText(), "");

        list.setItems({"/other"});
        moveMouse(list, first.y + first.height / 2);
        EXPECT_EQ(list.GetToolTipText(), "/other");
    }
}

// The project's Classpath page adds a folder or an archive from one dialog that shows both.
TEST_F(ProfilePagesTest, ClasspathAddShowsArchivesBesideFoldersAndTakesEither) {
    testsupport::TemporaryFolder disk;
    fs::create_directories(disk.path() / "classes");
    std::ofstream(disk.path() / "lib.jar") << "";
    std::ofstream(disk.path() / "more.zip") << "";
    std::ofstream(disk.path() / "notes.txt") << "";
    ZemitDialog& dialog = newHost();
    auto* page = new DlgProjectClasspath(&dialog, disk.path().string(), prompter);
    page->SetSize(0, 0, 400, 300);
    dialog.Show();
    guitest::settle();

    bool shown = false;
    whenModal<FolderOrFileDialog>([&](FolderOrFileDialog& chooser) {
        shown = true;
        // Opened at the default folder: its folders and archives, and with the archive filter no
        // other file.
        wxTreeCtrl& tree = *chooser.tree()->GetTreeCtrl();
        const wxTreeItemId start = tree.GetSelection();
        ASSERT_TRUE(start.IsOk());
        EXPECT_EQ(chooser.tree()->GetPath(start).utf8_string(), disk.path().string());
        tree.Expand(start);
        guitest::settle();
        EXPECT_EQ(guitest::childTexts(tree, start),
                  (std::vector<std::string>{"classes", "lib.jar", "more.zip"}));
        guitest::keepScreenshot(guitest::capture(chooser), "classpath-add-folder-or-archive");

        // A missing path is told and the dialog stays.
        prompter.expectMessage("Error: " + (disk / "gone.jar") + " not found.");
        chooser.pathEdit()->SetValue(wxString::FromUTF8(disk / "gone.jar"));
        EXPECT_FALSE(chooser.OnOK());
        EXPECT_TRUE(chooser.IsModal());

        // Selecting the archive in the tree puts it into the edit box; OK takes it.
        chooser.tree()->SetPath(wxString::FromUTF8(disk / "lib.jar"));
        guitest::settle();
        EXPECT_EQ(chooser.pathEdit()->GetValue().utf8_string(), disk / "lib.jar");
        EXPECT_TRUE(chooser.OnOK());
    });
    uitest::pressButton(page->addButton());
    EXPECT_TRUE(shown);
    EXPECT_EQ(page->lines(), (std::vector<std::string>{disk / "lib.jar"}));

    // A folder is taken as well.
    whenModal<FolderOrFileDialog>([&](FolderOrFileDialog& chooser) {
        chooser.tree()->SetPath(wxString::FromUTF8(disk / "classes"));
        guitest::settle();
        EXPECT_TRUE(chooser.OnOK());
    });
    uitest::pressButton(page->addButton());
    EXPECT_EQ(page->lines(), (std::vector<std::string>{disk / "lib.jar", disk / "classes"}));
    EXPECT_TRUE(prompter.done());
}

// A server start's password question: a masked field; OK gives the text typed, Cancel nothing.
TEST_F(ProfilePagesTest, ThePasswordQuestionIsMaskedAndAnswersWhatWasTyped) {
    WxUserPrompter asker;
    std::vector<wxImage> masked;
    whenModal<wxPasswordEntryDialog>([&](wxPasswordEntryDialog& dialog) {
        wxTextCtrl* field = nullptr;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* edit = dynamic_cast<wxTextCtrl*>(child))
                field = edit;
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->HasFlag(wxTE_PASSWORD));
        // Two passwords of one length look the same. The focus is elsewhere, so no blinking caret
        // tells the two pictures apart.
        wxWindow* okButton = dialog.FindWindow(wxID_OK);
        ASSERT_NE(okButton, nullptr);
        okButton->SetFocus();
        for (const char* typed : {"abcd1234", "zyxw9876"}) {
            field->SetValue(typed);
            guitest::settle();
            masked.push_back(guitest::capture(*field));
        }
        guitest::keepScreenshot(guitest::capture(dialog), "server-password-question");
        field->SetValue("s3cret pw");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(ok);
    });
    EXPECT_EQ(asker.askPassword("Administrator password of the server profile Glass:"),
              std::optional<std::string>("s3cret pw"));
    ASSERT_EQ(masked.size(), 2u);
    ASSERT_EQ(masked[0].GetSize(), masked[1].GetSize());
    EXPECT_EQ(std::memcmp(masked[0].GetData(), masked[1].GetData(),
                          static_cast<std::size_t>(masked[0].GetWidth() * masked[0].GetHeight() * 3)),
              0);

    whenModal<wxPasswordEntryDialog>(
        [](wxPasswordEntryDialog& dialog) { uitest::pressKey(dialog, WXK_ESCAPE); });
    EXPECT_EQ(asker.askPassword("again"), std::nullopt);
}

} // namespace
} // namespace talvor
