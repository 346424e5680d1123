// The code-generating wizards on the real main frame: New Class from the frame's command, the
// package pane and a folder of the project tree writes, adds and opens the file; New Project from
// the File menu and from the tree's Add New Project; a name that is taken keeps OK disabled and the file
// as it was; New Package makes and opens the folders; the package browser's three modes and the
// interface tree's check boxes, with screenshots checked by the colours of our pictures.
#include "MainFrameFixture.h"

#include "UiTestSupport.h"
#include "classpath/PackageManager.h"
#include "core/ResourceStrings.h"
#include "dialogs/InterfaceTreeModel.h"
#include "dialogs/wx/DlgClassInterface.h"
#include "dialogs/wx/DlgNewClass.h"
#include "dialogs/wx/DlgNewPackage.h"
#include "dialogs/wx/DlgNewProject.h"
#include "dialogs/wx/DlgPackageBrowser.h"
#include "dialogs/wx/WizardPictures.h"
#include "editors/EditorServices.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/LanguageTemplates.h"
#include "panes/OutlineCommands.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanPackageView.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "panes/wx/WxTreePort.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/servers/AdmServerTC.h"
#include "resources/StringTable.h"
#include "shell/wx/WizardCommands.h"
#include "support/HeldSourceParse.h"
#include "support/ProgramRun.h"
#include "ui/CommandIds.h"

#include <gmock/gmock.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <fstream>
#include <functional>

namespace talvor {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that line ends arrive unchanged and two readings can be compared byte
// for byte. A file that cannot be opened gives an empty string, which makes the searches for
// expected text fail.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `body` on the first modal dialog of the type once it shows (retrying on later turns).
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> body, int tries = 400) {
    // Must be called before the code that opens the dialog, because that code blocks in the modal
    // loop where this callback runs. Each miss queues another try for a later turn, 400 times at
    // most, and then it gives up without a failure. The body has to end the dialog itself, or the
    // caller stays blocked.
    wxTheApp->CallAfter([body, tries] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog != nullptr && dialog->IsModal()) {
                // Lets pending layout and paint events run, so the body sees the dialog as a user
                // would.
                guitest::settle();
                body(*dialog);
                return;
            }
        }
        if (tries > 0)
            whenShown<Dialog>(body, tries - 1);
    });
}

// Packages and their types, as a project's index would list them.
class SmallCatalog : public PackageCatalog {
public:
    // The empty name stands for the default package. The package com.acme.util has no types, so it
    // serves the tests that pick a package and not a class.
    std::vector<std::string> packageNames() override { return {"", "com.acme.util", "java.util"}; }
    // Each entry holds the simple name, the qualified name and whether the type is an interface.
    // ArrayList is a class, List and Map are interfaces. A type of the default package has the
    // same text for both names, as Loose does.
    std::vector<CatalogType> typesOf(const std::string& packageName) override {
        if (packageName == "java.util")
            return {{"ArrayList", "java.util.ArrayList", false},
                    {"List", "java.util.List", true},
                    {"Map", "java.util.Map", true}};
        if (packageName.empty())
            return {{"Loose", "Loose", false}};
        return {};
    }
};

// Searches the direct children for an exact text and gives an invalid id when there is none.
// Deeper items are reached by nesting calls, one level for each: com, then acme, then util.
wxTreeItemId findItem(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie))
        if (tree.GetItemText(child) == text)
            return child;
    return {};
}

// The header band's picture has its colour at the band's right.
void expectHeaderPicture(DlgWizard1& wizard, WizardPicture picture, const std::string& name) {
    // Compares colours by area and not pixel by pixel, so small drawing differences do not matter.
    // In a band 600 wide the picture's colour is counted from 300 to 600 and white from 0 to 200;
    // the strip between them is left unchecked because either may appear there.
    guitest::settle();
    const wxImage shot = guitest::capture(wizard);
    guitest::keepScreenshot(shot, name);
    const wxRect band = wizard.headerBand()->GetRect();
    EXPECT_GT(guitest::countPixels(shot, wizardPictureColour(picture),
                                   wxRect(band.x + band.width / 2, band.y, band.width / 2, band.height)),
              400)
        << name;
    // Left of the picture the band stays white.
    EXPECT_GT(guitest::countPixels(shot, *wxWHITE, wxRect(band.x, band.y, band.width / 3, band.height), 2),
              1000);
}

// Adds to the main frame fixture what the wizards need to write and open files: language and
// generic templates, an opener for editor documents, and the editor services with commands and
// settings. A test obtains its frame from one of the helpers or from newFrame(), and ends with
// close().
class WizardsTest : public MainFrameFixture {
protected:
    WizardsTest() {
        LanguageTemplates::add(manager, editorServices);
        EditorTemplates::addGeneric(manager, editorServices);
        documents.setOpener(&opener);
        editorServices.commands = &commands;
        editorServices.settings = &settings;
    }
    // The opener is a member of this class and is destroyed before the base class's members, so
    // documents must let go of it first.
    ~WizardsTest() override { documents.setOpener(nullptr); }

    // A project "demo" whose source root "src" holds com/acme and a file the user wrote; `read`: its
    // index is read (the wizard writes at once).
    CMainFrame& frameWithProject(bool read = true) {
        // The project has one class in the package com.acme and one in the default package. The
        // comment and the CRLF line end in Kept.java would not survive a rewrite by a template, so
        // comparing its bytes shows whether it was touched.
        folder.write("demo/src/com/acme/Old.java", "package com.acme;\n\nclass Old {}\n");
        folder.write("demo/src/Kept.java", "class Kept { /* the user's */ }\r\n");
        folder.write("demo/demo.cpj",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" type=\"0\">\n"
                     "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
                     "            <src path=\"./src\" />\n        </javac>\n    </target>\n</project>\n");
        CMainFrame& frame = newFrame();
        // Set before the project is opened, so that editors opened from then on find the frame as
        // their shell.
        editorServices.shell = &frame;
        EXPECT_TRUE(frame.openWorkspaceFile((folder.path() / "demo/demo.cpj").string()));
        // No JDK classes here. The open lists the roots: listing again would replace the models the
        // frame's parse holds.
        project().getPackageManager().getCorePackagesReady().set();
        guitest::settle();
        if (read) {
            // Without this wait a wizard's OK may find the index half read and start waiting, and
            // the checks that follow the press at once would come too early.
            EXPECT_TRUE(waitFor([this] { return project().sourcesRead(); }, kReadMs));
        }
        return frame;
    }
    // frameWithProject(false) with `files` (path, text) added and their parse held by `parser`.
    CMainFrame& frameWithHeldSources(testsupport::HeldSourceParse& parser,
                                     std::initializer_list<std::pair<const char*, const char*>> files) {
        // The parser has to be in place, with its gate closed, before the project is opened, since
        // opening starts the parse. The test owns the parser as a local object, so it must clear
        // services.backgroundParser again after the frame is closed and before the parser goes out
        // of scope.
        services.backgroundParser = &parser;
        parser.open.reset();
        for (const auto& [path, text] : files)
            folder.write(path, text);
        // Passing false skips the wait for the index; with the gate closed that wait could not
        // succeed.
        CMainFrame& frame = frameWithProject(false);
        // Proves that the parse is really held. Otherwise the tests of the waiting state would be
        // racing the parser.
        EXPECT_FALSE(project().sourcesRead());
        return frame;
    }
    // Looks the active project up on each call, so it follows a change of workspace. There must be
    // an open workspace with an active project.
    AdmProject& project() { return *frameWorkspace()->getActiveProject(); }
    // The project must have at least one source root; the first one is src in the projects made
    // here.
    AdmSource& source() { return *project().getSourceRoots().front(); }
    // Clears the modified flag of every document, so closing the frame raises no question about
    // unsaved files. The question about the workspace remains, and it has to be announced to the
    // prompter beforehand.
    void close(CMainFrame& frame) {
        for (DocumentHost::DocumentId id : documents.documents())
            documents.setModified(id, false);
        // The workspace the project opened in has no name yet.
        prompter.expectQuestion("Save current workspace?", PromptAnswer::No);
        closeFrame(frame);
    }

    // A generous limit in milliseconds: waitFor comes back as soon as its condition holds, so a
    // fast machine does not pay for it.
    static constexpr int kReadMs = 90000;
    // Built from the base class's documents and prompter, which exist by the time this member is
    // initialised. The remaining pointers are filled in later: commands and settings in the
    // constructor, the shell once there is a frame.
    EditorServices editorServices{documents, prompter};
    EditorDocOpener opener{manager};
};

TEST_F(WizardsTest, NewClassFromThePackagePaneWritesAddsAndOpensTheFile) {
    CMainFrame& frame = frameWithProject();
    PanPackageView& pane = frame.packagePane()->packageView();
    pane.showProject(&project());
    guitest::settle();
    // The package com.acme is selected: the wizard presets its folder and package.
    const wxTreeItemId acme =
        findItem(pane.tree(), pane.tree().GetRootItem(), wxString::FromUTF8("com.acme"));
    ASSERT_TRUE(acme.IsOk()) << testing::PrintToString(guitest::childTexts(pane.tree()));
    pane.tree().SelectItem(acme);
    guitest::settle();

    // Set inside the callback and checked after the command. It stays false if the wizard did not
    // appear, so a callback that did not run cannot pass for success.
    bool sawOk = false;
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        EXPECT_EQ(wizard.generalPage().packageBox()->GetValue(), "com.acme");
        EXPECT_FALSE(wizard.okButton()->IsEnabled()); // no name yet
        // The name is typed after OK was seen disabled, so the enabled state recorded below is the
        // effect of this name.
        wizard.generalPage().nameEdit()->SetValue("Fresh");
        wizard.generalPage().mainBox()->SetValue(true);
        sawOk = wizard.okButton()->IsEnabled();
        expectHeaderPicture(wizard, WizardPicture::NewClass, "wizard_new_class");
        // In quiet mode the test takes the reason of a failure from lastError() and has no message
        // box to answer.
        wizard.setQuiet(true);
        uitest::pressButton(wizard.okButton());
        // A wizard that is still modal after OK has refused. The test records the reason and
        // cancels, because the command that opened the wizard would otherwise not return.
        if (wizard.IsModal()) {
            ADD_FAILURE() << wizard.lastError();
            wizard.EndModal(wxID_CANCEL);
        }
    });
    // The callback was queued above, so it is waiting when this command opens the wizard.
    pane.runCommand(OutlineCommands::kNewClass);
    guitest::settle();
    EXPECT_TRUE(sawOk);

    const fs::path file = folder.path() / "demo/src/com/acme/Fresh.java";
    const std::string text = readBytes(file);
    // The three searches cover what was chosen: the package preset from the pane, the typed name,
    // and the main method from its check box. The last also fixes the tab indent and the closing
    // brace directly after the method.
    EXPECT_NE(text.find("package com.acme;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("public class Fresh {\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tpublic static void main(String[] args) {\n\t}\n}"), std::string::npos) << text;
    // Being on disk is not enough: the file must have joined the project model, and a document id
    // other than 0 shows it is open in an editor.
    EXPECT_NE(project().findFileByPath(file.string()), nullptr);
    EXPECT_NE(documents.findOpen(file.string()), 0U);
    close(frame);
}

TEST_F(WizardsTest, ATakenOrRefusedNameKeepsOkDisabledAndTheFileAsItWas) {
    CMainFrame& frame = frameWithProject();
    const fs::path kept = folder.path() / "demo/src/Kept.java";
    const std::string before = readBytes(kept);
    struct Typed {
        const char* name;
        bool ok;
        const char* reason;
    };
    // Kept collides with an existing file, class is a reserved word and 9Lives begins with a
    // digit. Other is the valid name that shows OK is enabled again after the refusals.
    const Typed typed[] = {
        {"Kept", false, "exists already"},
        {"class", false, "not a Java name"},
        {"9Lives", false, "not a Java name"},
        {"Other", true, ""},
    };
    // The results are collected while the wizard is up and compared after it has closed.
    std::vector<std::string> problems;
    std::vector<bool> oks;
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        // With no package the target folder is src itself, where Kept.java lies. Under another
        // package the same name would be free.
        wizard.generalPage().packageBox()->SetValue("");
        for (const Typed& one : typed) {
            wizard.generalPage().nameEdit()->SetValue(wxString::FromUTF8(one.name));
            oks.push_back(wizard.okButton()->IsEnabled());
            problems.push_back(wizard.generalPage().problemText()->GetLabel().utf8_string());
        }
        // Pressed anyway while the name is taken: nothing is written.
        wizard.generalPage().nameEdit()->SetValue("Kept");
        wizard.setQuiet(true);
        // Calls the handler directly, since the button is disabled. The check for a taken name
        // must therefore also be made in onOK and not just while typing.
        EXPECT_FALSE(wizard.onOK());
        EXPECT_NE(wizard.lastError().find("exists already"), std::string::npos);
        guitest::keepScreenshot(guitest::capture(wizard), "wizard_taken_name");
        wizard.EndModal(wxID_CANCEL);
    });
    frame.wizardCommands().runNewClassDialog(false, source());
    // Stops here if the wizard did not appear: both vectors would be empty and the loop below
    // would read past their ends.
    ASSERT_EQ(oks.size(), std::size(typed));
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        EXPECT_EQ(oks[i], typed[i].ok) << typed[i].name;
        // An empty reason is found at position 0 of any text, so for Other this line passes
        // whatever the label says, and the OK state is the real check.
        EXPECT_NE(problems[i].find(typed[i].reason), std::string::npos)
            << typed[i].name << ": " << problems[i];
    }
    EXPECT_EQ(readBytes(kept), before);
    // Other was typed and accepted but not confirmed with OK, so typing a valid name must leave no
    // file behind.
    EXPECT_FALSE(fs::exists(folder.path() / "demo/src/Other.java"));
    close(frame);
}

TEST_F(WizardsTest, NewInterfaceFromTheFrameCommandListsItsSuperInterfacesOnOnePage) {
    CMainFrame& frame = frameWithProject();
    bool onePage = false;
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        // An interface has its list of super-interfaces on the general page, so there is no
        // separate interface page to step to.
        onePage = wizard.pages().size() == 1 && wizard.interfacePage() == nullptr;
        EXPECT_TRUE(wizard.generalPage().interfaceList()->IsShown());
        EXPECT_FALSE(wizard.generalPage().extendsEdit()->IsShown());
        // The browser is replaced: it adds what the user would pick.
        wizard.generalPage().setBrowser([](int mode, const std::string&, std::vector<std::string>* list) {
            EXPECT_EQ(mode, PackageBrowserModel::kInterfaceMode);
            // In interface mode the browser delivers its choice through the list, and the returned
            // string stays empty.
            list->push_back("com.acme.Named");
            return std::string();
        });
        wizard.generalPage().onAddInterface();
        EXPECT_EQ(wizard.generalPage().interfaceList()->GetCount(), 1U);
        // Removal works on the selected row, so the entry is selected first. As the list is empty
        // again, the written interface has no extends clause; with Named left in it, the text
        // searched for below would not match.
        wizard.generalPage().interfaceList()->SetSelection(0);
        wizard.generalPage().onRemoveInterface();
        EXPECT_EQ(wizard.generalPage().interfaceList()->GetCount(), 0U);
        wizard.generalPage().nameEdit()->SetValue("Shape");
        expectHeaderPicture(wizard, WizardPicture::NewInterface, "wizard_new_interface");
        wizard.setQuiet(true);
        uitest::pressButton(wizard.okButton());
        if (wizard.IsModal()) {
            ADD_FAILURE() << wizard.lastError();
            wizard.EndModal(wxID_CANCEL);
        }
    });
    // Goes through the frame's command handling like a choice from the menu, with the command
    // number turned into the window id that wx uses.
    wxCommandEvent event(wxEVT_MENU, windowIdOfCommand(33038));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
    guitest::settle();
    EXPECT_TRUE(onePage);
    // No package was chosen, so the file is expected directly under src.
    const std::string text = readBytes(folder.path() / "demo/src/Shape.java");
    EXPECT_NE(text.find("public interface Shape {"), std::string::npos) << text;
    close(frame);
}

// A project class with only a constructor with arguments, and an abstract method: a subclass
// compiles only with the stubs of both.
const char* const kBase = "package com.acme;\n"
                          "\n"
                          "public abstract class Base {\n"
                          "    public Base(int size, long where) {\n"
                          "    }\n"
                          "\n"
                          "    protected abstract int named(int index);\n"
                          "}\n";
const char* const kNamed = "package com.acme;\n\npublic interface Named {\n    String name();\n}\n";

// While the project's sources are parsed into its index OK waits with the wizard up, saying so;
// Cancel ends the wait alone; once they are read the class is written with the stubs of its
// project superclass, and the interface tree lists the project's interfaces.
TEST_F(WizardsTest, OkWaitsForTheProjectsSourcesAndWritesTheStubsOfItsSuperclass) {
    testsupport::HeldSourceParse parser;
    // Both types are written before the project is opened, so they belong to the parse that is
    // held back.
    CMainFrame& frame = frameWithHeldSources(
        parser, {{"demo/src/com/acme/Base.java", kBase}, {"demo/src/com/acme/Named.java", kNamed}});
    const fs::path derived = folder.path() / "demo/src/com/acme/Derived.java";
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        wizard.setQuiet(true);
        DlgClassGeneral& general = wizard.generalPage();
        general.packageBox()->SetValue("com.acme");
        general.nameEdit()->SetValue("Derived");
        // The superclass is typed by its qualified name. Its constructor and abstract method can
        // be known to the wizard only from the project's index, which is why OK has to wait.
        general.extendsEdit()->SetValue("com.acme.Base");
        general.constructorsBox()->SetValue(true);
        ASSERT_NE(wizard.interfacePage(), nullptr);
        EXPECT_FALSE(wizard.interfacePage()->tree().IsEnabled()) << "the interface tree of a half-read index";
        // Two rounds of OK. The first is cancelled and must leave the wizard usable; the second is
        // left waiting, so that opening the gate further down has a pending OK to complete.
        for (const bool cancelled : {true, false}) {
            uitest::pressButton(wizard.okButton());
            // The condition is never true, so this just runs the event loop for half a second.
            // That gives a write made too early the time to happen before the checks below look
            // for it.
            waitFor([] { return false; }, 500);
            EXPECT_TRUE(wizard.IsModal());
            EXPECT_TRUE(wizard.waiting());
            // The JDK's classes may still be read before the sources.
            EXPECT_THAT(wizard.subtitleText()->GetLabel().utf8_string(),
                        testing::AnyOf(loadResourceString(resources::IDS_READING_PROJECT_SOURCES),
                                       loadResourceString(resources::IDS_READING_CLASS_PATH)));
            // OK is disabled for the duration of the wait, so a second press cannot start another
            // one.
            EXPECT_FALSE(wizard.okButton()->IsEnabled());
            EXPECT_FALSE(fs::exists(derived)) << "written from a half-read index:\n" << readBytes(derived);
            if (cancelled) {
                guitest::keepScreenshot(guitest::capture(wizard), "wizard_waits_for_sources");
                // While OK is waiting, Cancel takes back the wait and not the wizard. The dialog
                // stays up, OK can be pressed again and the typed name is still there.
                uitest::pressButton(wizard.cancelButton());
                EXPECT_TRUE(wizard.IsModal()) << "Cancel of the wait ended the wizard";
                EXPECT_FALSE(wizard.waiting());
                EXPECT_TRUE(wizard.okButton()->IsEnabled());
                EXPECT_EQ(general.nameEdit()->GetValue(), "Derived");
            }
        }
        // Opens the gate of the held parse. Nobody presses OK again: the wizard must notice by
        // itself that the index is complete, write the class and close.
        parser.open.set();
        if (!waitFor([&] { return !wizard.IsModal(); }, kReadMs)) {
            ADD_FAILURE() << "no file once the sources are read: " << wizard.lastError();
            wizard.EndModal(wxID_CANCEL);
        }
    });
    frame.wizardCommands().runNewClassDialog(false, source());
    const std::string text = readBytes(derived);
    // The subclass must repeat the parameters of Base, whose sole constructor takes an int and a
    // long. The search for the method leaves out its modifier, so either protected or public is
    // accepted.
    EXPECT_NE(text.find("public Derived(int size, long where) {"), std::string::npos) << text;
    EXPECT_NE(text.find(" int named(int index) {"), std::string::npos) << text;
    // Lets the real compiler judge the stubs. Base.java is passed along because Derived needs it,
    // and the class files go to a folder outside the project's sources.
    const testsupport::ProgramRun compiled =
        testsupport::runProgram({"javac", "-nowarn", "-d", (folder.path() / "classes").string(),
                                 (folder.path() / "demo/src/com/acme/Base.java").string(), derived.string()},
                                180000);
    EXPECT_TRUE(compiled.succeeded()) << compiled.output << compiled.errors << text;

    // Opened once the sources are read, the interface tree is filled and can be used at once.
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        // There is no wait before these checks: with the index already complete, the tree must be
        // usable from the moment the wizard shows.
        EXPECT_TRUE(wizard.interfacePage()->tree().IsEnabled());
        EXPECT_FALSE(wizard.interfacePage()->reading());
        wizard.EndModal(wxID_CANCEL);
    });
    frame.wizardCommands().runNewClassDialog(false, source());
    close(frame);
    // The parser is a local object of this test, while services belongs to the fixture and lives
    // longer. The pointer is cleared once the closed frame has no more use for it.
    services.backgroundParser = nullptr;
}

// The index read while the user types in a field of the first page: the interface tree is filled
// behind it, and the keys keep going where they went. Cancel of a wait gives the field back too.
TEST_F(WizardsTest, TheIndexReadWhileTypingLeavesTheFieldItsKeys) {
    testsupport::HeldSourceParse parser;
    CMainFrame& frame = frameWithHeldSources(parser, {{"demo/src/com/acme/Base.java", kBase}});
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        wizard.setQuiet(true);
        DlgClassGeneral& general = wizard.generalPage();
        // Names the focused window by class and window name. It is used for the failure messages
        // alone, which would otherwise not say where the keys went.
        const auto focused = [] {
            const wxWindow* window = wxWindow::FindFocus();
            return window == nullptr ? std::string("nothing")
                                     : wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                                           window->GetName().utf8_string() + "'";
        };
        general.nameEdit()->SetValue("Derived");
        // The package box comes second, so it is the field with the focus when the loop ends. The
        // checks after Cancel and after the index is read rely on that order.
        for (wxWindow* field :
             {static_cast<wxWindow*>(general.extendsEdit()), static_cast<wxWindow*>(general.packageBox())}) {
            field->SetFocus();
            guitest::settle();
            // A compound control such as a combo box may give the focus to a text field inside it,
            // so a focused descendant counts as well.
            EXPECT_TRUE(field->HasFocus() || field->IsDescendant(wxWindow::FindFocus()))
                << "the field did not take the focus: " << focused();
        }
        // OK waits; Cancel of the wait gives the package box its focus back.
        uitest::pressButton(wizard.okButton());
        // The gate is still closed, so OK cannot finish and the wizard must be waiting for the
        // Cancel below to have something to end.
        EXPECT_TRUE(wizard.waiting());
        uitest::pressButton(wizard.cancelButton());
        guitest::settle();
        EXPECT_TRUE(general.packageBox()->IsDescendant(wxWindow::FindFocus()) ||
                    wxWindow::FindFocus() == general.packageBox())
            << "the focus after Cancel of the wait is on " << focused();
        parser.open.set();
        // The result is not used here; the expectation after it reports a timeout. What matters is
        // that the tree is filled before the focus is looked at again.
        waitFor([&] { return wizard.interfacePage()->tree().IsEnabled(); }, 120000);
        guitest::settle();
        EXPECT_TRUE(wizard.interfacePage()->tree().IsEnabled());
        EXPECT_TRUE(general.packageBox()->IsDescendant(wxWindow::FindFocus()) ||
                    wxWindow::FindFocus() == general.packageBox())
            << "the index read took the focus to " << focused();
        wizard.EndModal(wxID_CANCEL);
    });
    frame.wizardCommands().runNewClassDialog(false, source());
    close(frame);
    services.backgroundParser = nullptr;
}

// The superclass's package browser opened while the project's sources are parsed shows what the index
// holds and says what is read: a package of the sources lists none of their classes yet. Once they are
// read it is filled again: the package the user selected is selected still, and lists its classes.
TEST_F(WizardsTest, PackageBrowserFillsAgainOnceTheSourcesAreRead) {
    testsupport::HeldSourceParse parser;
    CMainFrame& frame = frameWithHeldSources(parser, {{"demo/src/com/acme/Base.java", kBase}});
    const std::string reading = loadResourceString(resources::IDS_READING_PROJECT_SOURCES);
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        // Queued from inside the wizard's callback, before onBrowseSuperclass() opens the browser.
        // The browser then runs its own modal loop within the wizard's, and this inner callback is
        // run there.
        whenShown<DlgPackageBrowser>([&](DlgPackageBrowser& browser) {
            wxTreeCtrl& tree = browser.tree();
            auto* label = dynamic_cast<wxStaticText*>(browser.FindWindow(296));
            ASSERT_NE(label, nullptr);
            // Looks the item up anew on each call. Filling the tree again may replace its items,
            // so an id kept from before the fill could refer to one that is gone.
            const auto acme = [&] {
                return findItem(tree, findItem(tree, tree.GetRootItem(), "com"), "acme");
            };
            EXPECT_EQ(label->GetLabel().utf8_string(), reading);
            ASSERT_TRUE(acme().IsOk()) << testing::PrintToString(guitest::childTexts(tree));
            // The user opens the package and selects it.
            tree.Expand(acme());
            // Selection and focus are set while the sources are unread, so that the checks after
            // the second fill show whether both outlast it.
            tree.SelectItem(acme());
            tree.SetFocus();
            guitest::settle();
            // The package is known already from the folders, but its class is not. This is the
            // state in which the label must say that sources are still being read.
            EXPECT_THAT(guitest::childTexts(tree, acme()), testing::Not(testing::Contains("Base")))
                << "the sources are not read yet";
            guitest::keepScreenshot(guitest::capture(browser), "package_browser_reading");
            parser.open.set();
            // The label loses its text when the reading is over, which makes it the sign that the
            // tree has been filled again.
            EXPECT_TRUE(waitFor([&] { return label->GetLabel().empty(); }, kReadMs));
            guitest::settle();
            const wxTreeItemId selected = tree.GetSelection();
            ASSERT_TRUE(selected.IsOk());
            // Compares the selection with a fresh lookup, so it must be the item now in the tree
            // under com and acme.
            EXPECT_EQ(selected, acme()) << tree.GetItemText(selected);
            EXPECT_TRUE(tree.HasFocus()) << "the fill took the focus from the tree";
            tree.Expand(acme());
            guitest::settle();
            EXPECT_THAT(guitest::childTexts(tree, acme()), testing::Contains("Base"));
            guitest::keepScreenshot(guitest::capture(browser), "package_browser_read");
            // Choosing the class and confirming ends the browser, and with it the blocked call of
            // onBrowseSuperclass() in the wizard.
            tree.SelectItem(findItem(tree, acme(), "Base"));
            browser.onOK();
        });
        wizard.generalPage().onBrowseSuperclass();
        // Reached after the browser has closed: its result must have been entered as a qualified
        // name, not as the plain Base shown in the tree.
        EXPECT_EQ(wizard.generalPage().extendsEdit()->GetValue(), "com.acme.Base");
        wizard.EndModal(wxID_CANCEL);
    });
    frame.wizardCommands().runNewClassDialog(false, source());
    close(frame);
    services.backgroundParser = nullptr;
}

TEST_F(WizardsTest, NewPackageMakesTheFoldersAddsThemAndOpensTheTree) {
    CMainFrame& frame = frameWithProject();
    // Each entry pairs the path shown with whether OK was enabled, first for the preset name and
    // then for each typed one. The whole sequence is compared at the end.
    std::vector<std::pair<std::string, bool>> shown;
    whenShown<DlgNewPackage>([&](DlgNewPackage& wizard) {
        DlgPackage& page = wizard.page();
        shown.emplace_back(page.pathEdit()->GetValue().utf8_string(), wizard.okButton()->IsEnabled());
        // The first three names are refused for leading out of the source root, for an empty part
        // between dots and for a slash. The last is valid, and its dots become folders:
        // com.acme.util gives com/acme/util below src.
        for (const char* name : {"../x", "a..b", "a/b", "com.acme.util"}) {
            page.nameEdit()->SetValue(name);
            shown.emplace_back(page.pathEdit()->GetValue().utf8_string(), wizard.okButton()->IsEnabled());
        }
        expectHeaderPicture(wizard, WizardPicture::NewPackage, "wizard_new_package");
        uitest::pressButton(wizard.okButton());
        if (wizard.IsModal())
            wizard.EndModal(wxID_CANCEL);
    });
    // The call answers true when the package was made, so a wizard that had to be cancelled above
    // fails here.
    EXPECT_TRUE(frame.wizardCommands().runNewPackageDialog(project()));
    const std::string src = (folder.path() / "demo/src").string();
    // A refused name shows no path at all, so no folder is announced that OK would not make.
    const std::vector<std::pair<std::string, bool>> expected{
        {src + "/newPackage", true}, {"", false}, {"", false}, {"", false}, {src + "/com/acme/util", true}};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(fs::is_directory(folder.path() / "demo/src/com/acme/util"));
    // Seen from demo/src, the name ../x would lead to demo/x. Typing it must not have created that
    // folder.
    EXPECT_FALSE(fs::exists(folder.path() / "demo/x"));
    // The new folder must also be in the model below the source root, where the tree takes it
    // from.
    EXPECT_NE(source().findChild(src + "/com/acme/util"), nullptr);
    ProjectTreeBuilder& builder = frame.projectManager()->builder();
    auto& tree = frame.projectManager()->tree();
    // Both the project and its source root have to be expanded, as a collapsed parent would hide
    // the new package.
    EXPECT_TRUE(tree.IsExpanded(WxTreePort::itemOf(builder.ensureTreeItem(project()))));
    EXPECT_TRUE(tree.IsExpanded(WxTreePort::itemOf(builder.ensureTreeItem(source()))));
    close(frame);
}

TEST_F(WizardsTest, NewProjectMakesEachTemplatesProjectAndShowsIt) {
    struct Case {
        const char* name;
        WizardPicture picture;
        bool web;
        const char* file; // one file the template writes, relative to the project folder
    };
    // The rows follow the order of the template list, and their index names the projects P0 to P3.
    // The web flag says whether the web row and the Web Server page belong to the template.
    const Case cases[] = {
        {"Empty Project", WizardPicture::NewFile, false, "src"},
        {"Java Application", WizardPicture::JavaApplication, false, "src/Main.java"},
        {"Applet Application", WizardPicture::AppletApplication, false, "src/Main.java"},
        {"Web Application", WizardPicture::WebApplication, true, "web/index.jsp"},
    };
    // The JDK page starts on the default profile; the Web Server page on the current server profile.
    auto jdk = std::make_unique<AdmCompiler>();
    jdk->setName("jdk17");
    jdk->setHomePath("/usr/lib/jvm/default-java");
    // The model takes over the profile, and the returned reference is kept so that the wizard's
    // choice can be compared by address.
    AdmCompiler& defaultJdk = model.profiles().addCompiler(std::move(jdk));
    model.profiles().setDefaultCompiler(&defaultJdk);
    // Active from the start, as the program activates the default JDK: a new project on it changes
    // no profile.
    model.profiles().setActiveCompiler(&defaultJdk);
    // Two servers are needed to tell a preset from a choice: Tomcat A is current and must be
    // preselected, and Tomcat B is what the web project picks.
    AdmServer& current = model.profiles().addServer(std::make_unique<AdmServerTC>());
    current.setName("Tomcat A");
    AdmServer& other = model.profiles().addServer(std::make_unique<AdmServerTC>());
    other.setName("Tomcat B");
    model.profiles().setActiveServer(&current);

    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference points into the array, so subtracting the start gives the index: the third
        // row yields 2 and the name P2.
        const std::string projectName = std::string("P") + std::to_string(&c - cases);
        const std::string projectPath = (folder.path() / projectName).string();
        // A copy for the callback. The flag itself is cleared below before the wizard opens, so
        // reading it in the callback would give false even in the first round.
        const bool firstRun = first;
        const bool application = std::string(c.name) == "Java Application";
        // From the second round on, the workspace of the project before is still open and the
        // frame asks about it. In the first round there is none, so no question is announced.
        if (!firstRun)
            prompter.expectQuestion("Save current workspace?", PromptAnswer::No);
        first = false;
        whenShown<DlgNewProject>([&](DlgNewProject& wizard) {
            wizard.setQuiet(true);
            DlgProjectTemplate& templates = wizard.templatePage();
            // The list reads as the folders are named; the empty project is preselected.
            std::vector<std::string> listed;
            for (const auto& one : templates.templates())
                listed.push_back(one.name);
            EXPECT_EQ(listed, (std::vector<std::string>{"Empty Project", "Java Application",
                                                        "Applet Application", "Web Application"}));
            ASSERT_NE(templates.selectedTemplate(), nullptr);
            EXPECT_EQ(templates.selectedTemplate()->name, "Empty Project");
            // A selected template alone is not enough, as the project still has no name.
            EXPECT_FALSE(wizard.okButton()->IsEnabled());
            // After the template: the project properties pages themselves.
            const std::vector<DlgWizardPane*> pages{&templates, &wizard.generalPage(), &wizard.sourcePage(),
                                                    &wizard.classpathPage(), &wizard.compilerPage()};
            EXPECT_EQ(wizard.pages(), pages);
            if (firstRun) {
                const wxImage shot = guitest::capture(wizard);
                guitest::keepScreenshot(shot, "wizard_project_templates");
                const wxRect all(0, 0, shot.GetWidth(), shot.GetHeight());
                // Each template icon has a colour of its own, so counting that colour shows
                // whether the icon was drawn.
                for (int icon = 0; icon < 4; ++icon)
                    EXPECT_GT(guitest::countPixels(shot, templateIconColour(icon), all), 200) << icon;
            }
            // The web row and the Web Server page, last, come with the web application and go when
            // Back leads to another template.
            ASSERT_TRUE(templates.selectTemplate("Web Application"));
            wizard.nextPage();
            EXPECT_TRUE(wizard.generalPage().webEdit()->IsShown());
            ASSERT_NE(wizard.webServerPage(), nullptr);
            EXPECT_EQ(wizard.pages().size(), 6U);
            EXPECT_EQ(wizard.pages().back(), wizard.webServerPage());
            EXPECT_EQ(wizard.webServerPage()->selectedProfile(), &current);
            wizard.previousPage();
            EXPECT_FALSE(wizard.okButton()->IsEnabled());
            ASSERT_TRUE(templates.selectTemplate(c.name));
            // Moves on with the round's own template. From here five pages are expected, or six
            // with the Web Server page.
            wizard.nextPage();
            EXPECT_EQ(wizard.generalPage().webEdit()->IsShown(), c.web);
            EXPECT_EQ(wizard.webServerPage() != nullptr, c.web);
            EXPECT_EQ(wizard.pages().size(), c.web ? 6U : 5U);
            EXPECT_FALSE(wizard.okButton()->IsEnabled()); // no name yet
            EXPECT_EQ(wizard.compilerPage().selectedProfile(), &defaultJdk);
            // A name the model refuses says why and keeps OK greyed.
            wizard.generalPage().nameEdit()->SetValue("Say \"Hi\"");
            EXPECT_FALSE(wizard.okButton()->IsEnabled());
            EXPECT_NE(wizard.generalPage().problem().Find("digits, blanks"), wxNOT_FOUND)
                << wizard.generalPage().problem();
            // The path follows the name; the source list's entry and the class path's dialogs follow the
            // path.
            wizard.generalPage().nameEdit()->SetValue(wxString::FromUTF8(projectName));
            EXPECT_TRUE(wizard.okButton()->IsEnabled());
            EXPECT_TRUE(wizard.generalPage().problem().empty());
            // The path is set after the name, because typing a name changes the path; this puts
            // the project into the test's own folder.
            wizard.generalPage().pathEdit()->SetValue(wxString::FromUTF8(projectPath));
            wizard.nextPage();
            // Pages count from zero: template 0, general 1, source 2.
            EXPECT_EQ(wizard.currentIndex(), 2);
            EXPECT_EQ(wizard.sourcePage().lines(), std::vector<std::string>{projectPath + "/src"});
            if (application) {
                // The entries tests and lib are relative on purpose. They must come back resolved
                // against the project folder, as projectPath/tests and projectPath/lib.
                wizard.sourcePage().setLines({projectPath + "/src", "tests"});
                wizard.classpathPage().setLines({"lib"});
            }
            if (c.web)
                wizard.webServerPage()->combo()->SetSelection(1);
            expectHeaderPicture(wizard, c.picture, std::string("wizard_project_") + projectName);
            uitest::pressButton(wizard.okButton());
            if (wizard.IsModal()) {
                ADD_FAILURE() << wizard.lastError();
                wizard.EndModal(wxID_CANCEL);
            }
        });
        // Opens the wizard through the frame's menu command; the callback queued above operates
        // it.
        wxCommandEvent event(wxEVT_MENU, windowIdOfCommand(32982));
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        guitest::settle();
        ASSERT_NE(frameWorkspace(), nullptr);
        ASSERT_NE(frameWorkspace()->getActiveProject(), nullptr);
        // One project means that the new one replaced the workspace of the round before and did
        // not join it.
        EXPECT_EQ(frameWorkspace()->getProjects().size(), 1U) << "a workspace of its own";
        EXPECT_EQ(project().getName(), projectName);
        EXPECT_TRUE(fs::exists(folder.path() / projectName / (projectName + ".cpj")));
        EXPECT_TRUE(fs::exists(folder.path() / projectName / c.file));
        EXPECT_EQ(project().getAssignedCompiler(), &defaultJdk);
        std::vector<std::string> roots;
        for (const auto& root : project().getSourceRoots())
            roots.push_back(root->getPath());
        std::vector<std::string> classpath;
        for (const auto& entry : project().getClasspathEntries())
            classpath.push_back(entry->getPath());
        if (application) {
            EXPECT_EQ(roots, (std::vector<std::string>{projectPath + "/src", projectPath + "/tests"}));
            EXPECT_EQ(classpath, std::vector<std::string>{projectPath + "/lib"});
            EXPECT_TRUE(fs::is_directory(projectPath + "/tests"));
        } else {
            EXPECT_EQ(roots, std::vector<std::string>{projectPath + "/src"});
            EXPECT_TRUE(classpath.empty());
        }
        if (c.web) {
            // A web project is a type of its own in the model, and the server profile is read from
            // that type.
            auto* web = dynamic_cast<AdmJspProject*>(&project());
            ASSERT_NE(web, nullptr);
            EXPECT_EQ(web->getServerProfile(), &other);
            EXPECT_FALSE(web->isExternalServer());
        }
        // The package pane and the project tree must both have moved on to the new project, not
        // just the model.
        EXPECT_EQ(frame.packagePane()->packageView().project(), &project());
        const TreePort::Node item = frame.projectManager()->builder().ensureTreeItem(project());
        ASSERT_NE(item, TreePort::kNone);
        EXPECT_NE(frame.projectManager()
                      ->tree()
                      .GetItemText(WxTreePort::itemOf(item))
                      .utf8_string()
                      .find(projectName),
                  std::string::npos);
    }
    close(frame);
}

TEST_F(WizardsTest, AddNewProjectFromTheTreeJoinsTheOpenWorkspace) {
    CMainFrame& frame = frameWithProject();
    ProjectTreeCommands& commands = *frame.projectCommands();
    ProjectManagerTreeCtrl& tree = frame.projectManager()->tree();
    // The command is tried with the workspace's own item selected, not a project's.
    tree.SelectItem(WxTreePort::itemOf(frame.projectManager()->builder().ensureTreeItem(*frameWorkspace())));
    guitest::settle();
    EXPECT_TRUE(commands.state(kCmdAddNewProject).enabled);
    // Cleared so that the modified flag checked later can come only from adding the project.
    frameWorkspace()->setModified(false);
    // Kept to show that the added project does not become the active one.
    AdmProject* demo = &project();
    const fs::path second = folder.path() / "second";

    whenShown<DlgNewProject>([&](DlgNewProject& wizard) {
        wizard.setQuiet(true);
        ASSERT_TRUE(wizard.templatePage().selectTemplate("Java Application"));
        wizard.nextPage();
        wizard.generalPage().nameEdit()->SetValue("second");
        wizard.generalPage().pathEdit()->SetValue(wxString::FromUTF8(second.string()));
        uitest::pressButton(wizard.okButton());
        if (wizard.IsModal()) {
            ADD_FAILURE() << wizard.lastError();
            wizard.EndModal(wxID_CANCEL);
        }
    });
    // No question about the open workspace: it stays.
    ASSERT_TRUE(commands.run(kCmdAddNewProject));
    guitest::settle();
    std::vector<std::string> names;
    for (const auto& each : frameWorkspace()->getProjects())
        names.push_back(each->getName());
    // The new project comes after the existing one, and both stay in the same workspace.
    EXPECT_EQ(names, (std::vector<std::string>{"demo", "second"}));
    EXPECT_EQ(frameWorkspace()->getActiveProject(), demo);
    EXPECT_TRUE(frameWorkspace()->isModified());
    EXPECT_TRUE(fs::exists(second / "second.cpj"));
    EXPECT_TRUE(fs::exists(second / "src/Main.java"));
    AdmProject* added = frameWorkspace()->findProject("second");
    ASSERT_NE(added, nullptr);
    const TreePort::Node item = frame.projectManager()->builder().ensureTreeItem(*added);
    ASSERT_NE(item, TreePort::kNone);
    EXPECT_NE(tree.GetItemText(WxTreePort::itemOf(item)).utf8_string().find("second"), std::string::npos);

    // A name the workspace has is refused before anything is written; the wizard stays open.
    const fs::path other = folder.path() / "other";
    bool stayed = false;
    std::string refusal;
    whenShown<DlgNewProject>([&](DlgNewProject& wizard) {
        wizard.setQuiet(true);
        ASSERT_TRUE(wizard.templatePage().selectTemplate("Java Application"));
        wizard.nextPage();
        wizard.generalPage().nameEdit()->SetValue("demo");
        wizard.generalPage().pathEdit()->SetValue(wxString::FromUTF8(other.string()));
        // True only if onOK() refused and the dialog is still up. The result is taken before
        // EndModal, which would change it.
        stayed = !wizard.onOK() && wizard.IsModal();
        refusal = wizard.lastError();
        wizard.EndModal(wxID_CANCEL);
    });
    frame.runNewProjectDialog(true);
    guitest::settle();
    EXPECT_TRUE(stayed);
    EXPECT_NE(refusal.find("same name"), std::string::npos) << refusal;
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(frameWorkspace()->getProjects().size(), 2U);
    close(frame);
}

TEST_F(WizardsTest, NewClassFromASourceFolderOfTheTreeLandsInItsPackage) {
    CMainFrame& frame = frameWithProject();
    const std::string acmePath = (folder.path() / "demo/src/com/acme").string();
    // The folder is found by its full path and must be an AdmFolder, since that is what the tree
    // item and the new file are attached to.
    auto* acme = dynamic_cast<AdmFolder*>(source().findChild(acmePath));
    ASSERT_NE(acme, nullptr);
    ProjectTreeBuilder& builder = frame.projectManager()->builder();
    ProjectManagerTreeCtrl& tree = frame.projectManager()->tree();
    // Drops any earlier selection, so that the folder is the single selected item.
    tree.UnselectAll();
    tree.SelectItem(WxTreePort::itemOf(builder.ensureTreeItem(*acme)));
    guitest::settle();
    // The command works from this selection. If it were wrong, a missing preset below would say
    // nothing about the wizard.
    ASSERT_EQ(frame.projectManager()->getSelectedFolder(), acme);

    std::string preset;
    whenShown<DlgNewClass>([&](DlgNewClass& wizard) {
        preset = wizard.generalPage().packageBox()->GetValue().utf8_string();
        wizard.generalPage().nameEdit()->SetValue("FromTree");
        wizard.setQuiet(true);
        uitest::pressButton(wizard.okButton());
        if (wizard.IsModal()) {
            ADD_FAILURE() << wizard.lastError();
            wizard.EndModal(wxID_CANCEL);
        }
    });
    // The package is not typed anywhere in this test; it must come from the selected folder alone.
    ASSERT_TRUE(frame.projectCommands()->run(kCmdNewClass));
    guitest::settle();
    EXPECT_EQ(preset, "com.acme");
    const fs::path file = folder.path() / "demo/src/com/acme/FromTree.java";
    const std::string text = readBytes(file);
    EXPECT_NE(text.find("package com.acme;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("public class FromTree {"), std::string::npos) << text;
    // The file joins the folder it was made in, and opens.
    EXPECT_NE(acme->findChild(file.string()), nullptr);
    EXPECT_NE(documents.findOpen(file.string()), 0U);
    close(frame);
}

// Works on the small catalog without a main frame or project. The dialogs are not run modally, so
// onOK() is called directly and the result is read from the object that is still there.
TEST(PackageBrowserDialogTest, EachModeSelectsItsPresetAndGivesItsResult) {
    SmallCatalog catalog;
    {
        DlgPackageBrowser classes(nullptr, &catalog, PackageBrowserModel::kClassMode, "java.util.ArrayList");
        classes.Show();
        guitest::settle();
        EXPECT_EQ(classes.tree().GetItemText(classes.tree().GetSelection()), "ArrayList");
        const wxImage shot = guitest::capture(classes);
        guitest::keepScreenshot(shot, "package_browser_classes");
        EXPECT_GT(
            guitest::countPixels(shot, packageIconColour(), wxRect(0, 0, shot.GetWidth(), shot.GetHeight())),
            50);
        classes.onOK();
        EXPECT_EQ(classes.getSelection(), "java.util.ArrayList");
    }
    {
        // A type of the default package has no dot in its name; the preset must still find it, and
        // the result must not gain a leading dot.
        DlgPackageBrowser loose(nullptr, &catalog, PackageBrowserModel::kClassMode, "Loose");
        EXPECT_EQ(loose.tree().GetItemText(loose.tree().GetSelection()), "Loose");
        loose.onOK();
        EXPECT_EQ(loose.getSelection(), "Loose");
    }
    {
        DlgPackageBrowser packages(nullptr, &catalog, PackageBrowserModel::kPackageMode, "");
        wxTreeCtrl& tree = packages.tree();
        // The catalog lists com.acme.util as one name, so the tree has to make the levels com and
        // acme by splitting at the dots. The result joins them again.
        const wxTreeItemId util =
            findItem(tree, findItem(tree, findItem(tree, tree.GetRootItem(), "com"), "acme"), "util");
        ASSERT_TRUE(util.IsOk());
        tree.SelectItem(util);
        packages.onOK();
        EXPECT_EQ(packages.getSelection(), "com.acme.util");
    }
    {
        std::vector<std::string> list{"java.util.Map"};
        // The preset Map is already in the list. The first onOK() must therefore add nothing, and
        // the second, with List selected, adds one entry after it.
        DlgPackageBrowser faces(nullptr, &catalog, PackageBrowserModel::kInterfaceMode, "java.util.Map",
                                &list);
        EXPECT_EQ(faces.okButton()->GetLabel(), "Add");
        faces.onOK();
        EXPECT_EQ(list, (std::vector<std::string>{"java.util.Map"}));
        wxTreeCtrl& tree = faces.tree();
        const wxTreeItemId util = findItem(tree, findItem(tree, tree.GetRootItem(), "java"), "util");
        tree.SelectItem(findItem(tree, util, "List"));
        faces.onOK();
        EXPECT_EQ(list, (std::vector<std::string>{"java.util.Map", "java.util.List"}));
    }
}

TEST(InterfaceTreeTest, AClickOnTheBoxChecksAndUnchecksAndIsSeen) {
    SmallCatalog catalog;
    // The frame is the parent of the page and deletes it with itself, so the pointers to the tree
    // and its model are valid until the frame is destroyed.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "interfaces", wxPoint(0, 0), wxSize(500, 400));
    auto* page = new DlgClassInterface(frame, &catalog);
    CheckBoxTreeCtrl* tree = &page->tree();
    InterfaceTreeModel* model = &page->model();
    frame->Show();
    guitest::settle();
    const wxTreeItemId util = findItem(*tree, findItem(*tree, tree->GetRootItem(), "java"), "util");
    // The row must be visible to have a rectangle and to be clicked, so both of its parents are
    // opened.
    tree->Expand(findItem(*tree, tree->GetRootItem(), "java"));
    tree->Expand(util);
    guitest::settle();
    const wxTreeItemId list = findItem(*tree, util, "List");
    ASSERT_TRUE(list.IsOk());
    EXPECT_EQ(tree->GetItemState(list), InterfaceTreeModel::kUnchecked);
    // Where the item's box is: along its row until the control says so.
    wxRect row;
    ASSERT_TRUE(tree->GetBoundingRect(list, row));
    wxPoint box;
    // Walks along the middle of the row until the hit test reports the state icon of this item, so
    // no indent or icon width is assumed. The point is moved two pixels further to lie inside the
    // box and not on its edge.
    for (int x = 0; x < row.GetRight(); ++x) {
        int flags = 0;
        if (tree->HitTest(wxPoint(x, row.y + row.height / 2), flags) == list &&
            (flags & wxTREE_HITTEST_ONITEMSTATEICON) != 0) {
            box = wxPoint(x + 2, row.y + row.height / 2);
            break;
        }
    }
    // A default point means that no box was found. A real hit has the middle of the row as its y
    // and so differs from it.
    ASSERT_NE(box, wxPoint());
    const auto click = [&] {
        // Just the button press is sent, so the state has to change on the press and not on the
        // release.
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(box);
        down.SetEventObject(tree);
        tree->ProcessWindowEvent(down);
        guitest::settle();
    };
    const wxRect all(0, 0, tree->GetClientSize().x, tree->GetClientSize().y);
    // Without a check there must be no pixel of the mark's colour, so the pixels counted after the
    // click come from the mark itself.
    EXPECT_EQ(guitest::countPixels(guitest::capture(*tree), checkMarkColour(), all), 0);
    click();
    EXPECT_EQ(tree->GetItemState(list), InterfaceTreeModel::kChecked);
    // The model gives qualified names, while the tree item shows only List.
    EXPECT_EQ(model->getCheckedClasses(), std::vector<std::string>{"java.util.List"});
    const wxImage checked = guitest::capture(*tree);
    guitest::keepScreenshot(checked, "interface_tree_checked");
    EXPECT_GT(guitest::countPixels(checked, checkMarkColour(), all), 30);
    // The second click goes to the same point and must bring back the state, the model and the
    // picture from the start.
    click();
    EXPECT_EQ(tree->GetItemState(list), InterfaceTreeModel::kUnchecked);
    EXPECT_TRUE(model->getCheckedClasses().empty());
    EXPECT_EQ(guitest::countPixels(guitest::capture(*tree), checkMarkColour(), all), 0);
    // Destroy() on a shown top-level window takes effect later, from the event loop, so settle()
    // follows to let it happen within the test.
    frame->Destroy();
    guitest::settle();
}

} // namespace
} // namespace talvor
