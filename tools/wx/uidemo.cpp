// talvor-uidemo NAME [--size WxH] [--screenshot PNG]: one frame or dialog of the user-interface
// foundation with sample pages, to look at. NAME: menus, anchors, wizard, pagetree, tabs, gotoline,
// progress, release, projectlist, savefiles, messagebox, pathlist.
// With --screenshot the window is saved as PNG once it has been drawn, and the program ends.
#include "dialogs/wx/DlgOptions.h"
#include "platform/wx/WxUiPoster.h"
#include "project/files/FileTypesXml.h"
#include "project/workspace/DocumentHost.h"
#include "project/workspace/PlatformDesktopIntegration.h"
#include "resources/CommandTable.h"
#include "tools/ToolArguments.h"
#include "tools/wx/WindowScreenshot.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/CMessageBoxDialog.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/DlgGeneralProgress.h"
#include "ui/wx/DlgGotoLine.h"
#include "ui/wx/DlgProgressBar.h"
#include "ui/wx/DlgProjectList.h"
#include "ui/wx/DlgSave.h"
#include "ui/wx/DlgWizard1.h"
#include "ui/wx/DlgWizard2.h"
#include "ui/wx/DlgWizard3.h"
#include "ui/wx/WxUserPrompter.h"
#include "ui/wx/ZemitComboBox.h"
#include "ui/wx/ZemitDialog.h"
#include "ui/wx/ZemitListBox.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace talvor {

namespace {

// Open documents for the Save Files dialog: three modified files, one of them new.
class DemoDocuments : public DocumentHost {
public:
    // Document ids start at 1, and 0 means that there is no such document; nothing can be found or
    // opened here.
    DocumentId findOpen(const std::string&) override { return 0; }
    DocumentId open(const std::string&, const std::string&, AdmFile*) override { return 0; }
    // These ids also index the arrays in path() and title(), so a fourth document needs an entry
    // in both.
    std::vector<DocumentId> documents() override { return {1, 2, 3}; }
    Kind kind(DocumentId) override { return Kind::Editor; }
    // The empty entry at index 0 only shifts the others so that an id can be used as the index.
    // Document 3 has an empty path because it is the new file, and title() alone gives it a name.
    std::string path(DocumentId id) override {
        const char* paths[] = {"", "/home/dev/shop/src/shop/Cart.java", "/home/dev/shop/web/index.jsp", ""};
        return paths[id];
    }
    std::string title(DocumentId id) override {
        const char* titles[] = {"", "Cart.java", "index.jsp", "Untitled1.txt"};
        return titles[id];
    }
    AdmFile* item(DocumentId) override { return nullptr; }
    void setItem(DocumentId, AdmFile*) override {}
    bool holdsText(DocumentId) override { return true; }
    int caretLine(DocumentId) override { return 0; }
    void gotoLine(DocumentId, int) override {}
    bool isActive(DocumentId id) override { return id == 1; }
    // The answer is fixed: setModified() and save() change nothing, so a document still counts as
    // modified after it was "saved".
    bool isModified(DocumentId) override { return true; }
    void setModified(DocumentId, bool) override {}
    // Reports success without writing anything, so the dialog's saving path can be tried while no
    // file is touched.
    bool save(DocumentId, bool) override { return true; }
    void close(DocumentId) override {}
    void setPath(DocumentId, const std::string&) override {}
    std::optional<FileStamp> recordedStamp(DocumentId) override { return std::nullopt; }
    std::optional<DocumentText> textSnapshot(DocumentId) override { return std::nullopt; }
    bool reparse(DocumentId) override { return false; }
    bool reload(DocumentId) override { return false; }
    bool reloadDeclined(DocumentId) override { return false; }
    void setReloadDeclined(DocumentId, bool) override {}
    bool saveModifiedWithDialog(const std::vector<DocumentId>&) override { return true; }
};

// A page with a few labelled fields placed in dialog units, stretching with the page.
class SamplePage : public DlgWizardPane {
public:
    // The caption does double duty: it is the page's title, and the value "General" also fills the
    // text field with the sample name "Shop". Other captions leave the field empty.
    SamplePage(wxWindow* parent, const wxString& caption, const wxString& description, const wxString& field)
        : DlgWizardPane(parent) {
        setCaption(caption);
        setDescription(description);
        auto* label = new wxStaticText(this, wxID_ANY, field);
        auto* edit = new wxTextCtrl(this, wxID_ANY, caption == "General" ? "Shop" : "");
        auto* check = new wxCheckBox(this, wxID_ANY, "Create a folder for the project");
        auto* combo = new ZemitComboBox(this, wxID_ANY);
        for (const char* jdk : {"JDK 17 (default)", "JDK 11", "JDK 8"})
            combo->Append(jdk);
        combo->SetSelection(0);
        // The positions below are meant for a page of this size: the fields start at 70 and are
        // 212 wide, so they end at 282 and leave 8 units to the right edge at 290. The last
        // argument of each placement says how the control follows when the page is resized.
        setClientSizeDlu(290, 130);
        placeControlDlu(label, 8, 10, 60, 10, 3);
        placeControlDlu(edit, 70, 8, 212, 13, 7);
        placeControlDlu(check, 70, 28, 212, 10, 7);
        placeControlDlu(combo, 70, 44, 212, 13, 7);
    }
};

// Builds the one window that the name asks for, shows it without a modal loop and, in a screenshot
// run, saves and destroys it from a timer. What the windows work on, such as the documents,
// settings and command registry, is held in members and not in locals of the building methods,
// because the windows are still in use after those methods have returned.
class UiDemoApp : public wxApp {
public:
    UiDemoApp(std::string name, wxSize size, std::string screenshot, std::string settingsPath,
              std::string page)
        : name_(std::move(name)), size_(size), screenshot_(std::move(screenshot)),
          settingsPath_(std::move(settingsPath)), page_(std::move(page)) {}

    // The base class OnInit is left out, so wxWidgets does not parse the command line a second
    // time and stumble over --size or --page.
    bool OnInit() override {
        window_ = make();
        if (window_ == nullptr) {
            std::cerr << "talvor-uidemo: no such window: " << name_ << '\n';
            // Returning false stops wxEntry before the event loop starts; without a window that
            // loop would have nothing to end it.
            return false;
        }
        window_->SetPosition(wxPoint(0, 0));
        // A width of 0 means that --size was not given, and the window keeps the size it chose
        // itself. The option sets the client area, which is also the part that
        // saveWindowScreenshot copies.
        if (size_.x > 0)
            window_->SetClientSize(size_);
        // Dialogs are shown with Show and not ShowModal, so OnInit returns and the main event loop
        // serves dialogs and frames alike.
        window_->Show();
        if (!screenshot_.empty()) {
            timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { saveAndQuit(); });
            // Fires once, after the event loop has had time to lay out and paint the window.
            timer_.StartOnce(700);
        }
        return true;
    }
    int OnExit() override { return failed_ ? 1 : 0; }

private:
    // Chooses the window by name, compared exactly and with case; an unknown name gives null,
    // which OnInit reports. The windows get no parent, so each is a top-level window that
    // wxWidgets deletes after Destroy. A name added here also belongs in the usage text of main.
    wxTopLevelWindow* make() {
        if (name_ == "menus")
            return menus();
        if (name_ == "anchors")
            return anchors();
        if (name_ == "wizard") {
            auto* wizard = new DlgWizard1(nullptr, "New Project");
            wizard->addPage(new SamplePage(wizard->pageParent(), "Template",
                                           "Please select a project template", "Template:"));
            wizard->addPage(
                new SamplePage(wizard->pageParent(), "General", "Name the project and its folder.", "Name:"));
            wizard->addPage(new SamplePage(wizard->pageParent(), "JDK", "To specify the JDK used.", "JDK:"));
            // The first page is shown and then left at once, so the demo opens on the second one,
            // General, whose name field holds the sample text.
            wizard->showCurrentPage();
            wizard->nextPage();
            return wizard;
        }
        if (name_ == "pagetree") {
            auto* frame = new DlgWizard2(nullptr, "Options");
            auto* general = new SamplePage(frame->pageParent(), "General", "", "Default path:");
            wxTreeItemId generalItem = frame->addPage(general);
            wxTreeItemId editor = frame->addPage(new SamplePage(frame->pageParent(), "Editor", "", "Font:"));
            // The tree item of Editor is passed as the parent, which puts Syntax and Keywords one
            // level below it. The item must therefore exist before its children are added.
            frame->addPage(new SamplePage(frame->pageParent(), "Syntax", "", "Colour:"), editor);
            frame->addPage(new SamplePage(frame->pageParent(), "Keywords", "", "Keywords:"), editor);
            // The selection is made last, when the whole tree is in place, so the demo starts on
            // General.
            frame->pageTree()->SelectItem(generalItem);
            return frame;
        }
        if (name_ == "tabs") {
            auto* frame = new DlgWizard3(nullptr, "Edit Run Profile");
            frame->addPage(new SamplePage(frame->pageParent(), "General", "", "Main class:"));
            frame->addPage(new SamplePage(frame->pageParent(), "Advanced", "", "Arguments:"));
            frame->addPage(new SamplePage(frame->pageParent(), "Command", "", "Command:"));
            frame->showPage(-1);
            return frame;
        }
        if (name_ == "gotoline")
            return new DlgGotoLine(nullptr, 42, 250);
        if (name_ == "progress") {
            auto* dialog = new DlgGeneralProgress(nullptr, "Occurrence Marker Progress Bar");
            dialog->setPercent(60);
            return dialog;
        }
        if (name_ == "release") {
            auto* dialog = new DlgProgressBar(nullptr);
            dialog->setMessage("Closing Project...");
            dialog->setPosition(54);
            return dialog;
        }
        // Each entry is a name with a null pointer: enough to fill the list, but no project stands
        // behind a choice.
        if (name_ == "projectlist")
            return new DlgProjectList(nullptr,
                                      {{"ShopCore", nullptr}, {"ShopWeb", nullptr}, {"ShopTests", nullptr}});
        // The dialog gets its rows from documents_, where every document claims to be modified.
        if (name_ == "savefiles")
            return new DlgSave(nullptr, documents_);
        if (name_ == "messagebox")
            return new CMessageBoxDialog(nullptr, "Save file: Untitled1.txt ?", "TALVOR Vare",
                                         PromptIcon::Question, MessageBoxButtons::YesNoNoToAll, 0,
                                         "Open in Read-Only mode.");
        if (name_ == "options")
            return options();
        if (name_ == "pathlist")
            return pathList();
        return nullptr;
    }

    // Builds a frame with the menus and toolbars of the command table. The commands do nothing;
    // they are registered so that the items have a handler and a state to show. The state is set
    // first, then the commands are registered, and only then are the bars built on both.
    wxTopLevelWindow* menus() {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "TALVOR Vare", wxPoint(0, 0), wxSize(900, 300));
        state_.projectActive = true;
        state_.documentActive = true;
        state_.documentModified = true;
        state_.flags.insert("projectManager");
        // Rows with id 0 and rows that open a menu are no commands. The has() test is there
        // because an id may turn up in more than one row, and it should be registered by this loop
        // only once.
        for (const CommandRow& row : commandRows()) {
            if (row.id != 0 && row.kind != CommandKind::Menu && !registry_.has(row.id))
                registry_.add(row.id, this, [] {});
        }
        // Unlike the commands above, this one brings a function for its state: it is checked as
        // long as the projectManager flag is set, which was done at the top of this method.
        registry_.add(
            33082, this, [] {},
            [](const UiState& ui) {
                return CommandState{
                    .enabled = true, .checked = ui.has("projectManager"), .text = std::nullopt};
            });
        // Its state function ties the command to ui.building, which this method leaves at its
        // default.
        registry_.add(
            33291, this, [] {},
            [](const UiState& ui) {
                return CommandState{.enabled = ui.building, .checked = false, .text = std::nullopt};
            });
        // The bars fetch the state through this function whenever they need it, so a later change
        // to state_ is seen without rebuilding them. The lambda holds this, so the application
        // object has to outlive the bars.
        bars_ = std::make_unique<CommandBars>(registry_, [this]() -> const UiState& { return state_; });
        frame->SetMenuBar(CommandBars::createMenuBar());
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (unsigned root : {kToolbarFile, kToolbarDebug, kToolbarBuild})
            row->Add(bars_->createToolBar(frame, root), 0, wxRIGHT, 8);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(row, 0, wxEXPAND);
        // The last argument builds the control that the bar embeds. The combo box takes the id it
        // is handed, so its events carry that command's id; -1 in the minimum size leaves the
        // height to the control.
        column->Add(bars_->createToolBar(frame, kToolbarEditor,
                                         [](wxWindow* parent, unsigned id) -> wxControl* {
                                             auto* find = new ZemitComboBox(parent, static_cast<int>(id), 0);
                                             find->SetMinSize(wxSize(160, -1));
                                             return find;
                                         }),
                    0, wxEXPAND);
        frame->SetSizer(column);
        // The frame is connected to the bars after its menu bar and toolbars exist, and the
        // accelerators come from the same object, so keys and menus use one registry.
        bars_->attach(*frame);
        frame->SetAcceleratorTable(bars_->createAccelerators());
        return frame;
    }

    // Seven coloured panels, each labelled with the flags it was placed with, so that resizing the
    // dialog shows what each value does.
    wxTopLevelWindow* anchors() {
        auto* dialog = new ZemitDialog(nullptr, "Anchors 3, 6, 7, 11, 12, 13, 15");
        dialog->setClientSizeDlu(240, 140);
        struct Panel {
            int flags;
            int left, top, width, height;
            wxColour colour;
        };
        // The layout fills 240 by 140 units with a border of 8 and gaps of 8. In the top row the
        // panels span 8 to 58, 66 to 174 and 182 to 232, which leaves 8 to the right edge; the
        // bottom row ends at 132 of 140.
        const Panel panels[] = {
            {3, 8, 8, 50, 20, wxColour(0, 160, 0)},        {6, 182, 8, 50, 20, wxColour(0, 0, 255)},
            {7, 66, 8, 108, 20, wxColour(255, 0, 255)},    {11, 8, 36, 50, 70, wxColour(0, 200, 200)},
            {15, 66, 36, 166, 70, wxColour(128, 64, 0)},   {13, 8, 112, 166, 20, wxColour(128, 0, 255)},
            {12, 182, 112, 50, 20, wxColour(255, 128, 0)},
        };
        for (const Panel& p : panels) {
            auto* panel = new wxPanel(dialog, wxID_ANY);
            panel->SetBackgroundColour(p.colour);
            // The text is a child of the panel and is deleted with it, so its pointer need not be
            // kept.
            new wxStaticText(panel, wxID_ANY, wxString::Format(" %d", p.flags));
            dialog->placeControlDlu(panel, p.left, p.top, p.width, p.height, p.flags);
        }
        return dialog;
    }

    // The Options dialog over a settings file (read when it exists; OK and Apply write it).
    wxTopLevelWindow* options() {
        // Without --settings a fixed file in the temporary directory is used. It stays there after
        // the run, so options saved in one run appear in the next.
        if (settingsPath_.empty())
            settingsPath_ = (std::filesystem::temp_directory_path() / "talvor-uidemo-settings.xml").string();
        settings_ = std::make_unique<CGlobalSetting>(settingsPath_);
        settings_->load();
        // The file is read a second time as XML, because the file types are loaded from the
        // document and not from the settings object. If it cannot be loaded, for instance on the
        // first run, null is passed in place of a document.
        TiXmlDocument document;
        FileTypesXml::load(fileTypes_, document.LoadFile(settingsPath_.c_str()) ? &document : nullptr);
        platform::DesktopProgram program;
        program.executable = "talvor";
        desktop_ = std::make_unique<PlatformDesktopIntegration>(program);
        auto* dialog = new DlgOptions(nullptr, {*settings_, fileTypes_, *desktop_, poster_, prompter_, {}});
        // An unknown page name gives only a message; the dialog is still shown, without the
        // requested page selected.
        if (!page_.empty() && !dialog->selectPage(page_))
            std::cerr << "talvor-uidemo: no such page: " << page_ << '\n';
        return dialog;
    }

    // A class path list with sample entries and its column of buttons. The buttons have no
    // handlers here; they only complete the picture.
    wxTopLevelWindow* pathList() {
        auto* dialog = new ZemitDialog(nullptr, "Class Path");
        dialog->setClientSizeDlu(260, 120);
        auto* list = new ZemitListBox(dialog, 1285, PathListMode::Classpath);
        list->setItems({"/home/dev/shop/lib/commons-lang3.jar", "/home/dev/shop/lib/servlet-api.jar",
                        "/home/dev/shop/classes"});
        list->select(1);
        dialog->placeControlDlu(list, 8, 8, 190, 104, 15);
        const char* labels[] = {"New", "Add...", "Delete", "Up", "Down"};
        // Each button is 14 units high and starts 18 below the one before, at 8, 26, 44, 62 and
        // 80, which leaves gaps of 4. The column begins at 204, 6 units right of the list, which
        // ends at 8 + 190 = 198.
        for (int i = 0; i < 5; ++i)
            dialog->placeControlDlu(new wxButton(dialog, wxID_ANY, labels[i]), 204, 8 + i * 18, 50, 14, 6);
        return dialog;
    }

    // The window needs no Update here, since saveWindowScreenshot does that first. A failed save
    // is reported and noted, but the window is still removed so that the run ends.
    void saveAndQuit() {
        if (!saveWindowScreenshot(*window_, screenshot_)) {
            std::cerr << "talvor-uidemo: cannot write " << screenshot_ << '\n';
            failed_ = true;
        }
        // Destroy, unlike Close, sends no close event, so no dialog can ask a question or refuse.
        // Removing the only top-level window ends the event loop.
        window_->Destroy();
    }

    std::string name_;
    // Client size from --size, or 0 by 0 when the option was not given.
    wxSize size_;
    std::string screenshot_;
    // Used by options() alone, which fills in a default when it is empty.
    std::string settingsPath_;
    std::string page_;
    std::unique_ptr<CGlobalSetting> settings_;
    AdmFileTypes fileTypes_;
    std::unique_ptr<PlatformDesktopIntegration> desktop_;
    platform::WxUiPoster poster_;
    WxUserPrompter prompter_;
    // Not owned: wxWidgets deletes the window after Destroy.
    wxTopLevelWindow* window_ = nullptr;
    wxTimer timer_;
    bool failed_ = false;
    DemoDocuments documents_;
    CommandRegistry registry_;
    UiState state_;
    // Declared after registry_ and state_, which it uses, so that it is destroyed before them.
    std::unique_ptr<CommandBars> bars_;
};

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments args({}, {"--size", "--screenshot", "--settings", "--page"});
    bool parsed = args.parse(argc, argv);
    wxSize size(0, 0);
    if (auto text = args.value("--size")) {
        int width = 0;
        int height = 0;
        char tail = 0;
        // The %c is there to catch anything after the height: "800x600" gives exactly two
        // conversions, "800x600px" gives three and "800" only one, so the last two are refused.
        // Both numbers must also be above zero, because a width of 0 means "no size" in OnInit.
        if (std::sscanf(text->c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0)
            parsed = false;
        size = wxSize(width, height);
    }
    // A bad --size ends here as well, together with unknown options and a missing or second name.
    // The name itself is checked later, in make().
    if (!parsed || args.files().size() != 1) {
        std::cerr
            << "usage: talvor-uidemo NAME [--size WxH] [--screenshot PNG] [--settings FILE] [--page PAGE]\n"
               "NAME: menus, anchors, wizard, pagetree, tabs, gotoline, progress, release, projectlist,\n"
               "      savefiles, messagebox, pathlist, options (--page: General, Syntax, Java, ...)\n";
        return 2;
    }
    // From here on the application object belongs to wxWidgets, which deletes it when wxEntry
    // cleans up. Options that were not given arrive as empty strings, which the application treats
    // as absent.
    wxApp::SetInstance(new UiDemoApp(args.files().front(), size, args.value("--screenshot").value_or(""),
                                     args.value("--settings").value_or(""),
                                     args.value("--page").value_or("")));
    return wxEntry(argc, argv);
}
