// The JDK, server and run profile dialogs opened from the main frame's menu commands, driven while
// they are modal, with screenshots checked by pixels.
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include "classpath/PackageManager.h"
#include "core/ResourceStrings.h"
#include "dialogs/wx/DlgJDKProfile.h"
#include "dialogs/wx/DlgJDKProfiles.h"
#include "dialogs/wx/DlgRunProfile.h"
#include "dialogs/wx/DlgRunProfiles.h"
#include "dialogs/wx/DlgServerProfile.h"
#include "dialogs/wx/DlgServerProfiles.h"
#include "project/ProjectTestBed.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/ProjectParseThreads.h"
#include "project/servers/AdmServerGF.h"
#include "resources/StringTable.h"
#include "support/HeldSourceParse.h"
#include "ui/CommandIds.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using uitest::whenModal;

// The settings the frame writes go to a folder of the test's own, set before the fixture reads it.
struct PrivateConfig {
    PrivateConfig() { setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1); }
    ~PrivateConfig() { unsetenv("XDG_CONFIG_HOME"); }
    testsupport::TemporaryFolder home;
};

std::vector<std::string> column(const wxListCtrl& list, int col) {
    std::vector<std::string> texts;
    for (long item = 0; item < list.GetItemCount(); ++item)
        texts.push_back(list.GetItemText(item, col).utf8_string());
    return texts;
}

// An applet project of ./src and the class path ./lib whose run profile "Page" runs the page `url`,
// or its class when `useClass`.
std::string appletProjectFile(bool useClass, const std::string& url) {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
               "<project version=\"010100\" type=\"1\">\n"
               "    <target name=\"compile_project\">\n"
               "        <javac outputpath=\"./output\">\n"
               "            <src path=\"./src\" />\n"
               "            <classpath path=\"./lib\" />\n"
               "        </javac>\n"
               "    </target>\n"
               "    <target name=\"proj\">\n"
               "    </target>\n"
               "    <target name=\"runprofiles\" default=\"1\">\n"
               "        <runprofile name=\"Page\" appletexe='&quot;[$JAVAHOME]/bin/appletviewer&quot;' "
               "classpath=\"[$CLASSPATH]\" isCustomEdit=\"0\" customcommand=\"\" "
               "appletUsingAppletClass=\"") +
           (useClass ? "1" : "0") + "\" appletURL=\"" + url +
           "\" appletClass=\"\" />\n"
           "    </target>\n"
           "</project>\n";
}

class ProfileDialogsTest : private PrivateConfig, public MainFrameFixture {
protected:
    void post(CMainFrame& frame, unsigned id) {
        wxCommandEvent event(wxEVT_MENU, windowIdOfCommand(id));
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        guitest::settle();
    }
    AdmCompiler& addJdk(const std::string& name) {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(name);
        jdk->setHomePath("/opt/" + name);
        jdk->addClasspathEntry("/opt/" + name + "/lib/a.jar");
        jdk->addClasspathEntry("/opt/" + name + "/lib/b.jar");
        return model.profiles().addCompiler(std::move(jdk));
    }
};

TEST_F(ProfileDialogsTest, JdkProfilesAddEditDuplicateDeleteAndSort) {
    AdmCompiler& beta = addJdk("beta");
    AdmCompiler& alpha = addJdk("alpha");
    model.profiles().setDefaultCompiler(&beta);
    CMainFrame& frame = newFrame();

    bool ran = false;
    whenModal<DlgJDKProfiles>([&](DlgJDKProfiles& dialog) {
        ran = true;
        wxListCtrl& list = *dialog.list();
        EXPECT_EQ(column(list, 0), (std::vector<std::string>{"beta", "alpha"}));
        // The default's row is semi-bold and selected: the selection colour is on it alone.
        EXPECT_EQ(list.GetItemFont(0).GetNumericWeight(), 600);
        EXPECT_TRUE(!list.GetItemFont(1).IsOk() || list.GetItemFont(1).GetNumericWeight() != 600);
        list.SetFocus();
        guitest::settle();
        const wxImage shot = guitest::capture(list);
        guitest::keepScreenshot(shot, "jdk-profiles");
        wxRect row0, row1;
        list.GetItemRect(0, row0);
        list.GetItemRect(1, row1);
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        EXPECT_GT(guitest::countPixels(shot, highlight, row0), row0.width * row0.height / 2);
        EXPECT_EQ(guitest::countPixels(shot, highlight, row1), 0);

        // The Name header twice: ascending, then descending.
        dialog.sortByColumn(0);
        EXPECT_EQ(column(list, 0), (std::vector<std::string>{"alpha", "beta"}));
        dialog.sortByColumn(0);
        EXPECT_EQ(column(list, 0), (std::vector<std::string>{"beta", "alpha"}));

        // Edit alpha: its second class-path line moves up.
        dialog.selectProfile(1);
        whenModal<DlgJDKProfile>([](DlgJDKProfile& editor) {
            ZemitListBox& lines = *editor.classpathPage()->list();
            EXPECT_EQ(lines.items(), (std::vector<std::string>{"./lib/a.jar", "./lib/b.jar"}));
            lines.select(1);
            lines.moveSelectionUp();
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnEdit();
        EXPECT_EQ(alpha.getResolvedClasspath(),
                  (std::vector<std::string>{"/opt/alpha/lib/b.jar", "/opt/alpha/lib/a.jar"}));

        // Duplicate alpha, then delete the copy; the default stays where it was.
        dialog.selectProfile(1);
        dialog.OnDuplicate();
        ASSERT_EQ(model.profiles().compilers().size(), 3u);
        EXPECT_EQ(model.profiles().compilers()[2]->getName(), "alpha - Copy(1)");
        dialog.selectProfile(2);
        dialog.OnDelete();
        EXPECT_EQ(model.profiles().compilers().size(), 2u);
        EXPECT_EQ(model.profiles().defaultCompiler(), &beta);

        // The default is not deleted.
        prompter.expectMessage("Error: Default JDK profile cannot be deleted.");
        dialog.selectProfile(0);
        dialog.OnDelete();
        EXPECT_EQ(model.profiles().compilers().size(), 2u);

        // Add: a new profile from the editor, offering the default profile's archives.
        whenModal<DlgJDKProfile>([](DlgJDKProfile& editor) {
            EXPECT_EQ(editor.classpathPage()->lines(),
                      (std::vector<std::string>{"./lib/a.jar", "./lib/b.jar"}));
            EXPECT_FALSE(editor.commandEdit()->IsEditable());
            editor.nameEdit()->SetValue("gamma");
            editor.homeEdit()->SetValue("/opt/gamma");
            editor.showPage(2);
            EXPECT_EQ(editor.commandEdit()->GetValue().utf8_string(),
                      "/opt/gamma/bin/javac -encoding utf8 -g -classpath "
                      "/opt/gamma/lib/a.jar:/opt/gamma/lib/b.jar");
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnAdd();
        // The list stays sorted by name, descending.
        EXPECT_EQ(column(list, 0), (std::vector<std::string>{"gamma", "beta", "alpha"}));

        // Escape on the Command page, even in the command's own lines, cancels the editor.
        whenModal<DlgJDKProfile>([](DlgJDKProfile& editor) {
            editor.nameEdit()->SetValue("delta");
            editor.homeEdit()->SetValue("/opt/delta");
            editor.showPage(2);
            editor.commandEdit()->SetFocus();
            uitest::pressKey(*editor.commandEdit(), WXK_ESCAPE);
            EXPECT_FALSE(editor.IsModal());
        });
        dialog.OnAdd();
        EXPECT_EQ(model.profiles().compilers().size(), 3u);
        dialog.OnClose();
    });
    post(frame, 32859);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(prompter.done());
    closeFrame(frame);
}

// In the JDK profile's editor Tab goes as the General page is laid out, top to bottom: Name, Home
// and its browse button, then OK, Cancel, the page tabs and round to Name; for a new profile, an
// existing one, and the page come back to after another.
TEST_F(ProfileDialogsTest, JdkProfileTabFollowsTheGeneralPageTopToBottom) {
    addJdk("alpha");
    CMainFrame& frame = newFrame();
    struct Case {
        const char* what;
        bool edit;
        int pageBefore; // shown before the General page, or -1
    };
    const std::vector<Case> cases = {
        {"a new profile", false, -1}, {"an existing profile", true, -1}, {"back from Class Path", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> stops;
        whenModal<DlgJDKProfiles>([&](DlgJDKProfiles& dialog) {
            whenModal<DlgJDKProfile>([&](DlgJDKProfile& editor) {
                if (c.pageBefore >= 0) {
                    editor.showPage(c.pageBefore);
                    guitest::settle();
                    editor.showPage(0);
                }
                guitest::settle();
                const auto stop = [&editor] {
                    wxWindow* at = guitest::toolkitFocus(editor);
                    if (at == nullptr)
                        return std::string("nothing");
                    if (at == editor.nameEdit())
                        return std::string("Name");
                    if (at == editor.homeEdit())
                        return std::string("Home");
                    if (at == editor.tabs())
                        return std::string("page tabs");
                    return wxControl::RemoveMnemonics(at->GetLabel()).utf8_string();
                };
                stops.push_back(stop());
                for (int i = 0; i < 6; ++i) {
                    guitest::pressTab(editor);
                    stops.push_back(stop());
                }
                editor.EndModal(wxID_CANCEL);
            });
            if (c.edit) {
                dialog.selectProfile(0);
                dialog.OnEdit();
            } else {
                dialog.OnAdd();
            }
            dialog.OnClose();
        });
        post(frame, 32859);
        EXPECT_EQ(stops,
                  (std::vector<std::string>{"Name", "Home", "...", "OK", "Cancel", "page tabs", "Name"}));
    }
    closeFrame(frame);
}

TEST_F(ProfileDialogsTest, ServerProfilesAddTomcatAndGlassFishWithAMaskedPassword) {
    testsupport::TemporaryFolder servers;
    for (const char* script : {"tomcat/bin/catalina.sh", "tomcat/bin/shutdown.sh", "glass/bin/asadmin"}) {
        const fs::path path = servers.path() / script;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    fs::create_directories(servers.path() / "glass/domains/domain1");
    fs::create_directories(servers.path() / "glass/lib");
    std::ofstream(servers.path() / "glass/lib/javaee.jar") << "";
    CMainFrame& frame = newFrame();

    std::vector<wxImage> masked;
    bool ran = false;
    whenModal<DlgServerProfiles>([&](DlgServerProfiles& dialog) {
        ran = true;
        whenModal<DlgServerProfile>([&](DlgServerProfile& editor) {
            EXPECT_EQ(editor.passwordEdit(), nullptr);
            editor.nameEdit()->SetValue("Cat");
            editor.homeEdit()->SetValue(servers / "tomcat");
            editor.classpathPage()->setLines({});
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnAddTomcat();
        ASSERT_EQ(model.profiles().servers().size(), 1u);
        // The first profile of an empty list becomes the default.
        EXPECT_EQ(model.profiles().defaultServer(), model.profiles().servers()[0].get());

        whenModal<DlgServerProfile>([&](DlgServerProfile& editor) {
            ASSERT_NE(editor.passwordEdit(), nullptr);
            editor.nameEdit()->SetValue("Glass");
            editor.homeEdit()->SetValue(servers / "glass");
            editor.userEdit()->SetValue("operator");
            // Two passwords of one length look the same.
            for (const char* password : {"abcd1234", "zyxw9876"}) {
                editor.passwordEdit()->SetValue(password);
                masked.push_back(guitest::capture(*editor.passwordEdit()));
            }
            guitest::keepScreenshot(guitest::capture(editor), "server-profile-glassfish");
            editor.passwordEdit()->SetValue("s3cret-pw");
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnAddGlassFish();
        ASSERT_EQ(model.profiles().servers().size(), 2u);
        EXPECT_EQ(column(*dialog.list(), 1), (std::vector<std::string>{"Tomcat", "GlassFish"}));
        guitest::keepScreenshot(guitest::capture(dialog), "server-profiles");
        dialog.OnClose();
    });
    post(frame, 34004);
    EXPECT_TRUE(ran);
    ASSERT_EQ(masked.size(), 2u);
    ASSERT_EQ(masked[0].GetSize(), masked[1].GetSize());
    EXPECT_EQ(std::memcmp(masked[0].GetData(), masked[1].GetData(),
                          static_cast<std::size_t>(masked[0].GetWidth() * masked[0].GetHeight() * 3)),
              0);
    const auto& glass = dynamic_cast<const AdmServerGF&>(*model.profiles().servers()[1]);
    EXPECT_EQ(glass.getAdminPassword(), "s3cret-pw");
    EXPECT_EQ(glass.getAdminUser(), "operator");
    closeFrame(frame);
}

TEST_F(ProfileDialogsTest, RunProfilesShowTheBuiltInRunReadOnlyAndPreviewTheGeneralTab) {
    model.profiles().setDefaultCompiler(&addJdk("jdk"));
    fs::copy(fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello", folder.path() / "Hello",
             fs::copy_options::recursive);
    CMainFrame& frame = newFrame();
    ASSERT_TRUE(frame.openWorkspaceFile((folder.path() / "Hello/Hello.cws").string()));
    guitest::settle();
    AdmProject& project = *frameWorkspace()->getActiveProject();
    project.setCompiler(model.profiles().defaultCompiler());
    // The built-in "Run" first, then the file's own "Hello", which is active.
    ASSERT_EQ(project.getRunProfiles().size(), 2u);
    ASSERT_TRUE(project.getRunProfiles()[0]->isBuiltIn());

    bool ran = false;
    whenModal<DlgRunProfiles>([&](DlgRunProfiles& dialog) {
        ran = true;
        wxListCtrl& list = *dialog.list();
        EXPECT_EQ(column(list, 0), (std::vector<std::string>{"Run", "Hello"}));
        EXPECT_EQ(list.GetItemFont(1).GetNumericWeight(), 600);
        // The built-in profile cannot be deleted: neither the button nor the right-click menu offers
        // it; the active one can (the built-in takes its place).
        const auto menuDeletes = [&] {
            const std::unique_ptr<wxMenu> menu(dialog.buildContextMenu());
            return menu->IsEnabled(windowIdOfCommand(ProfileListDialog::kDelete));
        };
        dialog.selectProfile(0);
        EXPECT_FALSE(dialog.deleteButton()->IsEnabled());
        EXPECT_FALSE(menuDeletes());
        dialog.selectProfile(1);
        EXPECT_TRUE(dialog.deleteButton()->IsEnabled());
        EXPECT_TRUE(menuDeletes());
        guitest::keepScreenshot(guitest::capture(dialog), "run-profiles");
        dialog.selectProfile(0);
        whenModal<DlgRunProfile>([](DlgRunProfile& editor) {
            EXPECT_FALSE(editor.nameEdit()->IsEditable());
            EXPECT_FALSE(editor.mainClassCombo()->IsEnabled());
            EXPECT_EQ(editor.mainClassCombo()->GetValue(), "");
            EXPECT_FALSE(editor.customEditBox()->IsEnabled());
            // It says why, and where a changeable copy comes from.
            std::function<bool(wxWindow&)> explains = [&explains](wxWindow& window) {
                if (auto* label = dynamic_cast<wxStaticText*>(&window);
                    label != nullptr && label->GetLabel().Contains("built-in") &&
                    label->GetLabel().Contains("Duplicate") && label->IsShownOnScreen())
                    return true;
                for (wxWindow* child : window.GetChildren())
                    if (explains(*child))
                        return true;
                return false;
            };
            EXPECT_TRUE(explains(editor));
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnEdit();
        // Duplicate the file's profile; its copy's editor previews what its General tab says.
        dialog.selectProfile(1);
        dialog.OnDuplicate();
        EXPECT_EQ(column(list, 0), (std::vector<std::string>{"Run", "Hello", "Hello - Copy(1)"}));
        EXPECT_TRUE(dialog.deleteButton()->IsEnabled());
        EXPECT_TRUE(menuDeletes());
        whenModal<DlgRunProfile>([](DlgRunProfile& editor) {
            editor.mainClassCombo()->SetValue("demo.Other");
            editor.argumentsEdit()->SetValue("--flag");
            editor.showPage(2);
            EXPECT_NE(editor.commandEdit()->GetValue().Find("demo.Other --flag"), wxNOT_FOUND)
                << editor.commandEdit()->GetValue();
            guitest::keepScreenshot(guitest::capture(editor), "run-profile-command");
            editor.showPage(0);
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnEdit();

        // Escape on the Command page cancels a new profile: nothing is added.
        whenModal<DlgRunProfile>([](DlgRunProfile& editor) {
            editor.nameEdit()->SetValue("Escaped");
            editor.showPage(2);
            uitest::pressKey(*editor.commandEdit(), WXK_ESCAPE);
            EXPECT_FALSE(editor.IsModal());
        });
        dialog.OnAdd();
        EXPECT_EQ(column(list, 0), (std::vector<std::string>{"Run", "Hello", "Hello - Copy(1)"}));

        // A new profile from the editor's three tabs, made the active one.
        whenModal<DlgRunProfile>([](DlgRunProfile& editor) {
            editor.nameEdit()->SetValue("  Trace  ");
            editor.mainClassCombo()->SetValue("<Default>");
            editor.argumentsEdit()->SetValue("-v \"two words\"");
            editor.launcherEdit()->SetValue("\"[$JAVAHOME]/bin/java\" -ea");
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnAdd();
        dialog.selectProfile(3);
        dialog.OnSetDefault();
        dialog.OnClose();
    });
    post(frame, 33053);
    EXPECT_TRUE(ran);
    ASSERT_EQ(project.getRunProfiles().size(), 4u);
    EXPECT_EQ(dynamic_cast<const AdmAppRunProfile&>(*project.getRunProfiles()[2]).getMainClass(),
              "demo.Other");
    // Closing with changes wrote the project file: the built-in profile left out, the others in list
    // order, the active one by its place.
    testsupport::expectGolden(testsupport::readFileBytes((folder.path() / "Hello/Hello.cpj").string()),
                              "hello-after-run-profiles.cpj");
    closeFrame(frame);
}

// An applet's profile: the pages below the output folder (links not followed) and the classes of the
// project's own packages are offered; "..." takes a page from the disk; a profile switched to its class
// keeps its page in the project file.
TEST_F(ProfileDialogsTest, AppletProfileOffersPagesAndClassesAndKeepsItsPage) {
    const fs::path project = folder.path() / "Applet";
    for (const char* name :
         {"lib/Top.class", "lib/demo/MyApplet.class", "lib/demo/MyApplet$1.class", "lib/demo/Helper.class",
          "lib/demo/Helper$Inner.class", "output/pages/index.html", "output/pages/sub/more.HTM",
          "output/notes.txt", "src/Top.java"}) {
        fs::create_directories((project / name).parent_path());
        std::ofstream(project / name) << "";
    }
    fs::create_directory_symlink(project / "output", project / "output/pages/loop");
    std::ofstream(project / "Applet.cpj") << appletProjectFile(false, "./pages/index.html");
    CMainFrame& frame = newFrame();
    ASSERT_TRUE(frame.openWorkspaceFile((project / "Applet.cpj").string()));
    guitest::settle();
    ASSERT_NE(frameWorkspace()->getActiveProject(), nullptr);

    bool ran = false;
    std::string browsedFrom;
    whenModal<DlgRunProfiles>([&](DlgRunProfiles& dialog) {
        ran = true;
        dialog.selectProfile(1);
        whenModal<DlgRunProfile>([&](DlgRunProfile& editor) {
            EXPECT_EQ(editor.urlCombo()->GetValue(), "./pages/index.html");
            std::vector<std::string> pages;
            for (unsigned i = 0; i < editor.urlCombo()->GetCount(); ++i)
                pages.push_back(editor.urlCombo()->GetString(i).utf8_string());
            std::sort(pages.begin(), pages.end());
            EXPECT_EQ(pages, (std::vector<std::string>{"./pages/index.html", "./pages/sub/more.HTM"}));

            ASSERT_TRUE(waitFor([&] { return editor.mainClassesFilled(); }, 10000));
            std::vector<std::string> classes;
            for (unsigned i = 0; i < editor.appletClassCombo()->GetCount(); ++i)
                classes.push_back(editor.appletClassCombo()->GetString(i).utf8_string());
            std::sort(classes.begin(), classes.end());
            EXPECT_EQ(classes, (std::vector<std::string>{"Top", "demo.Helper", "demo.MyApplet"}));

            editor.chooseHtmlFile = [&](const std::string& start) {
                browsedFrom = start;
                return std::optional<std::string>("/pages/elsewhere.html");
            };
            uitest::pressButton(editor.browseButton());
            EXPECT_EQ(editor.urlCombo()->GetValue(), "/pages/elsewhere.html");
            guitest::keepScreenshot(guitest::capture(editor), "run-profile-applet");

            editor.useClassRadio()->SetValue(true);
            editor.appletClassCombo()->SetValue("demo.MyApplet");
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnEdit();
        dialog.OnClose();
    });
    post(frame, 33053);
    EXPECT_TRUE(ran);
    EXPECT_EQ(browsedFrom, settings.getDefaultFolder());
    testsupport::expectGolden(testsupport::readFileBytes((project / "Applet.cpj").string()),
                              "applet-after-run-profiles.cpj");
    // The project alone made an untitled workspace around it.
    prompter.expectQuestion("Save current workspace?", PromptAnswer::No);
    closeFrame(frame);
}

// Opened while the project's sources are still parsed into its index, the applet-class list offers
// the classes read so far and says that the sources are read; once they are, it lists the sources'
// classes too (in a package of the class path and in one of their own), with the class the user chose
// still chosen and the keys still going to the field the user types in.
TEST_F(ProfileDialogsTest, AppletClassListFillsAgainOnceTheSourcesAreRead) {
    const fs::path project = folder.path() / "Held";
    for (const char* name : {"lib/Top.class", "lib/demo/Helper.class"}) {
        fs::create_directories((project / name).parent_path());
        std::ofstream(project / name) << "";
    }
    fs::create_directories(project / "src/demo");
    fs::create_directories(project / "src/shapes");
    std::ofstream(project / "src/demo/Show.java")
        << "package demo;\npublic class Show extends java.applet.Applet {}\n";
    std::ofstream(project / "src/shapes/Wheel.java") << "package shapes;\npublic class Wheel {}\n";
    std::ofstream(project / "Held.cpj") << appletProjectFile(true, "");
    testsupport::HeldSourceParse parser;
    parser.open.reset();
    services.backgroundParser = &parser;
    CMainFrame& frame = newFrame();
    ASSERT_TRUE(frame.openWorkspaceFile((project / "Held.cpj").string()));
    AdmProject* opened = frameWorkspace()->getActiveProject();
    ASSERT_NE(opened, nullptr);
    opened->getPackageManager().getCorePackagesReady().set(); // the parse waits for no JDK here
    guitest::settle();
    ASSERT_FALSE(opened->sourcesRead());

    const auto entries = [](wxComboBox& combo) {
        std::vector<std::string> list;
        for (unsigned i = 0; i < combo.GetCount(); ++i)
            list.push_back(combo.GetString(i).utf8_string());
        std::sort(list.begin(), list.end());
        return list;
    };
    // The note on the General page that says the sources are read, when it is shown.
    const std::string reading = loadResourceString(resources::IDS_READING_PROJECT_SOURCES);
    std::function<wxStaticText*(wxWindow&)> note = [&](wxWindow& window) -> wxStaticText* {
        if (auto* label = dynamic_cast<wxStaticText*>(&window);
            label != nullptr && label->GetLabel().utf8_string() == reading && label->IsShownOnScreen())
            return label;
        for (wxWindow* child : window.GetChildren())
            if (wxStaticText* found = note(*child))
                return found;
        return nullptr;
    };
    const std::vector<std::string> complete{"Top", "demo.Helper", "demo.Show", "shapes.Wheel"};
    bool ran = false;
    whenModal<DlgRunProfiles>([&](DlgRunProfiles& dialog) {
        ran = true;
        dialog.selectProfile(1);
        whenModal<DlgRunProfile>([&](DlgRunProfile& editor) {
            wxComboBox& classes = *editor.appletClassCombo();
            ASSERT_TRUE(waitFor([&] { return editor.mainClassesFilled(); }, 10000));
            EXPECT_EQ(entries(classes), (std::vector<std::string>{"Top", "demo.Helper"}));
            wxStaticText* shown = note(editor);
            ASSERT_NE(shown, nullptr) << "a short list that does not say why";
            // Where the note is on the screen, its text's colour is; once read, the place is blank.
            const wxRect noteArea(shown->GetScreenPosition() - editor.ClientToScreen(wxPoint(0, 0)),
                                  shown->GetSize());
            const wxColour ink = shown->GetForegroundColour();
            const wxImage whileReading = guitest::capture(editor);
            guitest::keepScreenshot(whileReading, "run-profile-applet-reading");
            EXPECT_GT(guitest::countPixels(whileReading, ink, noteArea, 40), 20);

            // The user picks a class and types in the name's field while the sources are read.
            classes.SetSelection(classes.FindString("demo.Helper", true));
            wxTextCtrl& name = *editor.nameEdit();
            name.SetFocus();
            guitest::settle();
            name.SetValue("Page two");
            name.SetInsertionPoint(4);
            parser.open.set();
            EXPECT_TRUE(waitFor([&] { return entries(classes) == complete; }, 30000))
                << "still listed once the sources are read: " << testing::PrintToString(entries(classes));
            guitest::settle();
            EXPECT_EQ(note(editor), nullptr);
            EXPECT_EQ(classes.GetValue(), "demo.Helper");
            EXPECT_EQ(classes.GetSelection(), classes.FindString("demo.Helper", true));
            EXPECT_EQ(wxWindow::FindFocus(), &name) << "the fill took the keys from the field";
            EXPECT_EQ(name.GetValue(), "Page two");
            EXPECT_EQ(name.GetInsertionPoint(), 4);
            const wxImage read = guitest::capture(editor);
            guitest::keepScreenshot(read, "run-profile-applet-read");
            EXPECT_EQ(guitest::countPixels(read, ink, noteArea, 40), 0);
            EXPECT_TRUE(editor.OnOK());
        });
        dialog.OnEdit();
        dialog.OnClose();
    });
    post(frame, 33053);
    EXPECT_TRUE(ran);
    ASSERT_EQ(opened->getRunProfiles().size(), 2u);
    EXPECT_EQ(RunProfileForm::of(*opened->getRunProfiles()[1]).appletClass, "demo.Helper");
    parser.open.set();
    opened->getParseThreads().waitUntilDone();
    prompter.expectQuestion("Save current workspace?", PromptAnswer::No);
    closeFrame(frame);
    services.backgroundParser = nullptr;
}

} // namespace
} // namespace talvor
