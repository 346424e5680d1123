/*
 * Tracks the windows in the main frame's tabs and connects the navigation history to them. The
 * history works through five hooks set in the constructor: they read the caret's place, accept or
 * refuse a path, check that a file exists, go to a recorded place and report a missing file.
 * Window lists are read from the notebook at each call, so nothing has to be kept in step when
 * tabs open, close or move.
 */
#include "shell/wx/DocumentWindows.h"

#include "core/ResourceStrings.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "project/model/AdmFile.h"
#include "resources/StringTable.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"

#include <wx/aui/auibook.h>
#include <wx/statusbr.h>

#include <filesystem>

namespace talvor {

DocumentWindows::DocumentWindows(CMainFrame& frame, ShellContext& context)
    : frame_(frame), context_(context),
      history_(NavigationHistory::Hooks{
          [this]() -> std::optional<NavigationHistory::Location> {
              GenericEditorView* view = activeView();
              auto* doc = view != nullptr ? dynamic_cast<EditorDoc*>(view->GetDocument()) : nullptr;
              // A document without a file name has no path to come back to, so it yields no place.
              if (doc == nullptr || doc->GetFilename().empty())
                  return std::nullopt;
              const std::string path = doc->GetFilename().utf8_string();
              NavigationHistory::Location location{path, 0};
              // Lines count from 0, as the text control gives them: a caret in the first line
              // records 0, and the jump hook hands the same number to gotoLine.
              location.line = view->control().LineFromPosition(view->control().GetCurrentPos());
              if (projectItemOf(doc->id()) != nullptr)
                  return location;
              return std::nullopt;
          },
          [this](const std::string& path) {
              const DocumentHost::DocumentId id = context_.documents.findOpen(path);
              if (id == 0)
                  return true; // a closed file is recorded by whoever names it
              return projectItemOf(id) != nullptr;
          },
          [](const std::string& path) {
              std::error_code error;
              return std::filesystem::is_regular_file(path, error);
          },
          [this](const NavigationHistory::Location& location) {
              const DocumentHost::DocumentId id = context_.documents.open(location.path, "", nullptr);
              if (id == 0)
                  return false;
              context_.documents.gotoLine(id, location.line);
              // The keys go to the text only if the document opened as an editor; the jump counts
              // as done either way.
              if (GenericEditorView* view = activeView())
                  view->control().SetFocus();
              return true;
          },
          [this](const std::string& path) {
              context_.prompter.inform(
                  formatMessageString(loadResourceString(resources::IDS_ERROR_1_NOT_FOUND), {path}),
                  PromptIcon::Error);
          },
      }) {}

AdmFile* DocumentWindows::projectItemOf(DocumentHost::DocumentId document) const {
    // A document may be linked to several items; the first that is not a loose file wins.
    for (AdmFile* item : context_.documents.linkedItems(document))
        if (item != nullptr && item->getKind() != AdmFile::kLooseFile)
            return item;
    return nullptr;
}

CChildFrame* DocumentWindows::makeChildFrame(wxDocument* document, wxView* view) {
    // The callbacks hold `this`, so they must not be called once this object is gone. The UI state
    // is fetched at each call, never stored.
    CChildFrame::Services services{context_.commands, [this]() -> const UiState& { return frame_.uiState(); },
                                   history_, context_.settings,
                                   [this](const std::string& text) {
                                       if (wxStatusBar* bar = frame_.GetStatusBar())
                                           bar->SetStatusText(wxString::FromUTF8(text),
                                                              CMainFrame::kMessageField);
                                   }};
    return new CChildFrame(document, view, &frame_, std::move(services));
}

wxAuiNotebook* DocumentWindows::notebook() const {
    return frame_.GetNotebook();
}

std::vector<wxAuiMDIChildFrame*> DocumentWindows::windows() const {
    // Pages that are no MDI child are left out, so an index into this list can differ from the
    // notebook's: with such a page at 1, the window on page 2 has index 1.
    std::vector<wxAuiMDIChildFrame*> frames;
    if (wxAuiNotebook* tabs = notebook())
        for (size_t page = 0; page < tabs->GetPageCount(); ++page)
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(tabs->GetPage(page)))
                frames.push_back(child);
    return frames;
}

std::vector<CChildFrame*> DocumentWindows::childFrames() const {
    std::vector<CChildFrame*> frames;
    for (wxAuiMDIChildFrame* window : windows())
        if (auto* child = dynamic_cast<CChildFrame*>(window))
            frames.push_back(child);
    return frames;
}

void DocumentWindows::activateWindow(std::size_t index) {
    const std::vector<wxAuiMDIChildFrame*> frames = windows();
    // The index may be older than the tabs; one past the end is ignored.
    if (index >= frames.size())
        return;
    frames[index]->Activate();
    // The keys go to the document's text: the notebook gives a page chosen again its tab strip.
    frames[index]->SetFocus();
}

GenericEditorView* DocumentWindows::activeView() const {
    auto* child = dynamic_cast<CChildFrame*>(frame_.GetActiveChild());
    return child != nullptr ? child->editorView() : nullptr;
}

} // namespace talvor
