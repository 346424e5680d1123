/*
 * Runs the tab menu's commands and keeps tooltips and focus right on the notebook's tabs. A right
 * click or the menu key first records the tab in clickedTab_, then pops up the menu; Save and
 * Select look the document up from that index each time they run or are asked for their state. The
 * constructor registers the commands and hooks the notebook when there is one, and the destructor
 * takes the two bound members off again.
 */
#include "shell/wx/TabCommands.h"

#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "panes/wx/PanProjectManager.h"
#include "resources/CommandId.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/PaneGroups.h"
#include "ui/CommandIds.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/TabClickFocus.h"
#include "ui/wx/TabStripKeys.h"

#include <wx/aui/auibook.h>
#include <wx/menu.h>

#include <memory>

namespace talvor {

TabCommands::TabCommands(CMainFrame& frame, ShellContext& context, PanProjectManager* projectManager,
                         DocumentWindows& windows)
    : CommandArea(context.commands), frame_(frame), context_(context), projectManager_(projectManager),
      windows_(windows) {
    addCommand(resources::kCmdTabClose, [this] {
        if (wxAuiMDIChildFrame* child = frame_.GetActiveChild())
            child->Close();
    });
    addCommand(resources::kCmdTabCloseAll, [this] { closeTabs(false); });
    addCommand(resources::kCmdCloseAllButThis, [this] { closeTabs(true); });
    addCommand(
        resources::kCmdTabSave,
        [this] {
            // The second argument is true for a document that has no file name yet.
            if (EditorDoc* doc = clickedDoc())
                context_.documents.save(doc->id(), doc->GetFilename().empty());
        },
        [this](const UiState&) {
            EditorDoc* doc = clickedDoc();
            return CommandState{doc != nullptr && context_.documents.isModified(doc->id()), false, {}};
        });
    addCommand(
        resources::kCmdTabSelect,
        [this] {
            AdmFile* item = clickedItem();
            if (item == nullptr || projectManager_ == nullptr)
                return;
            // The pane is brought up before the item is selected in its tree, so the selection can
            // be seen.
            frame_.panes().showPane(pane::kProjectManager);
            projectManager_->selectItemOf(*item);
        },
        [this](const UiState&) {
            return CommandState{clickedItem() != nullptr, false, {}};
        });
    if (wxAuiNotebook* notebook = windows_.notebook()) {
        notebook->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &TabCommands::onTabRightUp, this);
        notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TabCommands::onPageChanged, this);
        // On the strip the arrows go from tab to tab and the menu key opens the front tab's menu.
        TabStripKeys::watch(*notebook, [this](int page, const wxPoint& screenPoint) {
            // Set before the menu is made: the entries find their document through this index.
            setClickedTab(page);
            std::unique_ptr<wxMenu> menu(CommandBars::createMenu(kMenuTab));
            if (menu != nullptr)
                frame_.PopupMenu(menu.get(), frame_.ScreenToClient(screenPoint));
        });
        // A click on a document's tab puts the keys into its text, where its caret and selection are.
        TabClickFocus::watch(*notebook, [](wxWindow& page) {
            // A page that is no CChildFrame, or one without an editor window, takes the focus
            // itself.
            auto* child = dynamic_cast<CChildFrame*>(&page);
            GenericEditorView* view = child != nullptr ? child->editorView() : nullptr;
            if (view != nullptr && view->window() != nullptr)
                view->control().SetFocus();
            else
                page.SetFocus();
        });
    }
}

// The notebook holds handlers that point to this object. Unbind must name the same event, method
// and object as Bind, or it matches nothing.
TabCommands::~TabCommands() {
    if (wxAuiNotebook* notebook = windows_.notebook()) {
        notebook->Unbind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &TabCommands::onTabRightUp, this);
        notebook->Unbind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TabCommands::onPageChanged, this);
    }
}

// Skip passes the event on, so the notebook's other handlers still see the page change.
void TabCommands::onPageChanged(wxAuiNotebookEvent& event) {
    event.Skip();
    refreshTabTips();
}

// Recomputes all tabs instead of only the changed one. A non-empty origin wins over the file name;
// pages that are not CChildFrame, or have no document, keep the tooltip they have.
void TabCommands::refreshTabTips() {
    wxAuiNotebook* book = windows_.notebook();
    if (book == nullptr)
        return;
    for (size_t page = 0; page < book->GetPageCount(); ++page)
        if (auto* child = dynamic_cast<CChildFrame*>(book->GetPage(page)))
            if (wxDocument* doc = child->GetDocument()) {
                auto* editor = dynamic_cast<EditorDoc*>(doc);
                const bool fromOrigin = editor != nullptr && !editor->document().origin().empty();
                book->SetPageToolTip(page, fromOrigin ? wxString::FromUTF8(editor->document().origin())
                                                      : doc->GetFilename());
            }
}

// The index was taken when the menu opened, so it is checked anew. It is -1 before the first menu,
// and it can lie past the end once tabs have closed: index 3 with three tabs left gives null. A
// page without an editor document gives null too.
EditorDoc* TabCommands::clickedDoc() const {
    wxAuiNotebook* tabs = windows_.notebook();
    if (tabs == nullptr || clickedTab_ < 0 || static_cast<size_t>(clickedTab_) >= tabs->GetPageCount())
        return nullptr;
    auto* child = dynamic_cast<CChildFrame*>(tabs->GetPage(static_cast<size_t>(clickedTab_)));
    wxView* view = child != nullptr ? child->GetView() : nullptr;
    return view != nullptr ? dynamic_cast<EditorDoc*>(view->GetDocument()) : nullptr;
}

AdmFile* TabCommands::clickedItem() const {
    EditorDoc* doc = clickedDoc();
    return doc != nullptr ? windows_.projectItemOf(doc->id()) : nullptr;
}

// Works on a list of windows taken beforehand, since closing changes the notebook. The tab to keep
// is turned into a window pointer before the first close, because indexes shift as pages go: with
// tab 1 of four kept, windows 3, 2 and 0 are closed in that order. Close without force lets a
// window refuse, and the loop then goes on with the next.
void TabCommands::closeTabs(bool keepClicked) {
    // Every tab's window: editors, the start page and web pages alike.
    const std::vector<wxAuiMDIChildFrame*> frames = windows_.windows();
    wxAuiNotebook* tabs = windows_.notebook();
    wxWindow* kept = nullptr;
    if (keepClicked && clickedTab_ >= 0 && tabs != nullptr &&
        static_cast<size_t>(clickedTab_) < tabs->GetPageCount())
        kept = tabs->GetPage(static_cast<size_t>(clickedTab_));
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (*it != kept)
            (*it)->Close();
}

void TabCommands::onTabRightUp(wxAuiNotebookEvent& event) {
    setClickedTab(event.GetSelection());
    // PopupMenu does not take the menu over and returns only when it is dismissed, so the
    // unique_ptr keeps it alive just long enough. Without a position it opens at the pointer.
    std::unique_ptr<wxMenu> menu(CommandBars::createMenu(kMenuTab));
    if (menu != nullptr)
        frame_.PopupMenu(menu.get());
}

} // namespace talvor
