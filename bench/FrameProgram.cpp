#include "FrameProgram.h"

#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/LanguageTemplates.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ViewWindowCommands.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/window.h>

#include <algorithm>

namespace talvor {

namespace bench {

FrameProgram::FrameProgram(const std::filesystem::path& folder)
    : profile((folder / "profile.ini").string()), services(model.profiles(), prompter),
      recentWorkspaces("My Recent Workspaces", "Workspace"), recentFiles("My Recent Files", "File"),
      documents(prompter), tools(services, prompter, ui, [this] { return workspace(); }),
      context{settings,  model,    services, profile, recentWorkspaces, recentFiles, commands,
              documents, prompter, ui,       tools},
      editorServices(documents, prompter) {
    services.documents = &documents;
}

FrameProgram::~FrameProgram() {
    documents.setOpener(nullptr);
}

CMainFrame* FrameProgram::makeFrame(const std::filesystem::path& layoutFolder) {
    manager = new wxDocManager;
    frame = new CMainFrame(manager, context, LayoutFile((layoutFolder / "NormalLayout.xml").string()));
    if (!frame->create())
        return nullptr;
    frame->SetSize(0, 0, 1000, 700);
    wxTheApp->SetTopWindow(frame);
    editorServices.settings = &settings;
    editorServices.shell = frame;
    editorServices.panes = frame;
    editorServices.commands = &commands;
    editorServices.navigation = &frame->viewCommands().history();
    LanguageTemplates::add(*manager, editorServices);
    BrowserDocTemplate::addTemplates(*manager);
    EditorTemplates::addGeneric(*manager, editorServices);
    opener = std::make_unique<EditorDocOpener>(*manager);
    documents.setOpener(opener.get());
    return frame;
}

void FrameProgram::close() {
    for (const auto id : documents.documents())
        documents.setModified(id, false);
    if (AdmWorkspace* open = workspace())
        open->setModified(false);
    if (frame != nullptr)
        frame->Close(true);
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
    wxTheApp->SetTopWindow(nullptr);
    delete manager;
    manager = nullptr;
    frame = nullptr;
    documents.setOpener(nullptr);
}

void focus(wxWindow& window) {
    wxFocusEvent event(wxEVT_SET_FOCUS, window.GetId());
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace bench

} // namespace talvor
