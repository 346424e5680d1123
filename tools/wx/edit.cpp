// talvor-edit [--screenshot PNG] [--goto POSITION] FILE...: the editor documents and their generic
// views in an MDI frame, with the menus of the command table and the status bar the views fill.
// Each file opens in its own tab (plain text, or CSS by its extension); a missing file opens nothing.
// --goto puts the caret of the last file at a position. With --screenshot the frame is saved as PNG
// once it has been drawn, and the program ends.

#include "editors/EditorServices.h"
#include "editors/EditorShell.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "editors/wx/SaveFilesPrompt.h"
#include "tools/ToolArguments.h"
#include "tools/wx/WindowScreenshot.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/DlgGotoLine.h"
#include "ui/wx/WxUserPrompter.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace talvor {

namespace {

using EditorParentFrame = wxDocParentFrameAny<wxAuiMDIParentFrame>;

// The frame's side of the editors: its status bar and tabs.
class FrameShell : public EditorShell {
public:
    FrameShell(EditorParentFrame& frame, UserPrompter& prompter) : frame_(frame), prompter_(prompter) {}

    void setStatusText(EditorStatusPane pane, const std::string& text) override {
        const int field = pane == EditorStatusPane::Message ? 0 : 1 + static_cast<int>(pane);
        frame_.SetStatusText(wxString::FromUTF8(text), field);
    }
    void startProgress(const std::string& text, int) override {
        frame_.SetStatusText(wxString::FromUTF8(text), 0);
    }
    void stepProgress(int) override {}
    void endProgress(const std::string& finalText) override {
        frame_.SetStatusText(wxString::FromUTF8(finalText), 0);
    }
    void setTabText(DocumentHost::DocumentId, const std::string&) override {}
    void activate(DocumentHost::DocumentId) override {}
    void runFrameCommand(int) override {}
    UserPrompter& prompter() override { return prompter_; }
    std::optional<int> askLineNumber(int current, int lineCount, const std::string& prompt) override {
        (void)prompt; // the dialog words its own prompt from the line count
        DlgGotoLine dialog(&frame_, current, lineCount);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.line();
    }

private:
    EditorParentFrame& frame_;
    UserPrompter& prompter_;
};

// With --screenshot nobody is there to answer: messages go to standard error and questions take
// their default (No, Cancel), so that the run never waits on a window.
class StderrPrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string& message, PromptButtons buttons, PromptIcon) override {
        std::cerr << "talvor-edit: " << message << '\n';
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok
               : buttons == PromptButtons::OkCancel || buttons == PromptButtons::YesNoCancel
                   ? PromptAnswer::Cancel
                   : PromptAnswer::No;
    }
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&, PromptIcon) override {
        std::cerr << "talvor-edit: " << message << '\n';
        return {};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return std::nullopt; }
    void inform(const std::string& message, PromptIcon) override {
        std::cerr << "talvor-edit: " << message << '\n';
    }
};

class EditApp : public wxApp {
public:
    EditApp(std::vector<std::string> files, std::string screenshot, int caret)
        : files_(std::move(files)), screenshot_(std::move(screenshot)), caret_(caret) {}

    bool OnInit() override {
        manager_ = new wxDocManager;
        frame_ = new EditorParentFrame(manager_, nullptr, wxID_ANY, "TALVOR Vare", wxPoint(0, 0),
                                       wxSize(900, 600));
        SetTopWindow(frame_);
        if (screenshot_.empty())
            prompter_ = std::make_unique<WxUserPrompter>(frame_);
        else
            prompter_ = std::make_unique<StderrPrompter>();
        registry_ = std::make_unique<OpenDocumentRegistry>(*prompter_);
        services_ = std::make_unique<EditorServices>(*registry_, *prompter_);
        shell_ = std::make_unique<FrameShell>(*frame_, *prompter_);
        services_->shell = shell_.get();
        services_->commands = &commands_;
        // The language templates first: a path takes the first template its extension matches.
        LanguageTemplates::add(*manager_, *services_);
        EditorTemplates::addGeneric(*manager_, *services_);
        opener_ = std::make_unique<EditorDocOpener>(*manager_);
        registry_->setOpener(opener_.get());
        SaveFilesPrompt::install(*registry_, [this]() -> wxWindow* { return frame_; });

        bars_ = std::make_unique<CommandBars>(commands_, [this]() -> const UiState& { return ui_; });
        // The table has its own Window menu: the frame's built-in one goes first.
        frame_->SetWindowMenu(nullptr);
        frame_->SetMenuBar(bars_->createMenuBar());
        frame_->SetAcceleratorTable(bars_->createAccelerators());
        bars_->attach(*frame_);
        frame_->CreateStatusBar(5);
        const int widths[] = {-1, 260, 80, 130, 40};
        frame_->SetStatusWidths(5, widths);
        frame_->Show();

        DocumentHost::DocumentId last = 0;
        for (const std::string& file : files_) {
            const DocumentHost::DocumentId id = registry_->open(file, "", nullptr);
            if (id == 0)
                std::cerr << "talvor-edit: " << file << " was not opened\n";
            else
                last = id;
        }
        if (last != 0 && caret_ >= 0)
            if (auto* doc = dynamic_cast<EditorDoc*>(registry_->editor(last)))
                doc->editorView()->control().GotoPos(caret_);
        if (!screenshot_.empty()) {
            timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { saveAndQuit(); });
            timer_.StartOnce(2000);
        }
        return true;
    }

    int OnExit() override {
        delete manager_;
        return failed_ ? 1 : 0;
    }

private:
    void saveAndQuit() {
        frame_->Update();
        if (!saveWindowScreenshot(*frame_, screenshot_)) {
            std::cerr << "talvor-edit: cannot write " << screenshot_ << '\n';
            failed_ = true;
        }
        // Nothing is asked on the way out: the screenshot run changes no file.
        for (const DocumentHost::DocumentId id : registry_->documents())
            registry_->setModified(id, false);
        frame_->Close(true);
    }

    std::vector<std::string> files_;
    std::string screenshot_;
    int caret_;
    bool failed_ = false;
    wxDocManager* manager_ = nullptr;
    EditorParentFrame* frame_ = nullptr;
    CommandRegistry commands_;
    UiState ui_;
    std::unique_ptr<UserPrompter> prompter_;
    std::unique_ptr<OpenDocumentRegistry> registry_;
    std::unique_ptr<EditorServices> services_;
    std::unique_ptr<FrameShell> shell_;
    std::unique_ptr<EditorDocOpener> opener_;
    std::unique_ptr<CommandBars> bars_;
    wxTimer timer_;
};

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments args({}, {"--screenshot", "--goto"});
    if (!args.parse(argc, argv)) {
        std::cerr << "usage: talvor-edit [--screenshot PNG] [--goto POSITION] FILE...\n";
        return 2;
    }
    const std::optional<int> caret = args.positiveInt("--goto", -1);
    if (!caret) {
        std::cerr << "talvor-edit: --goto takes a position\n";
        return 2;
    }
    auto* app = new EditApp(args.files(), args.value("--screenshot").value_or(""), *caret);
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}
