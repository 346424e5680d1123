/*
 * Joins wx's document calls to an EditorDocument that works on the text of the view's control. The
 * view has to call attachView first: that creates document_ and obtains the registry id, and
 * loading, saving and caret moves then go through view_ and document_. News travels back through
 * savePointSet, textReplaced and titleChanged, which update the control, the view and wx's own
 * name and flag. The id is given back in OnCloseDocument, or in the destructor if no close came
 * first.
 */
#include "editors/wx/EditorDoc.h"

#include "editors/search/ViewSearch.h"
#include "editors/wx/ControlSearchView.h"

#include "core/FileUtils.h"
#include "core/ResourceStrings.h"
#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/GenericEditorView.h"
#include "resources/StringTable.h"

#include <wx/aui/tabmdi.h>

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(EditorDoc, wxDocument);

EditorDoc::EditorDoc() = default;

EditorDoc::~EditorDoc() {
    // OnCloseDocument sets id_ to 0, so an entry is not removed twice. The registry is reached
    // through the template, hence the second test.
    if (id_ != 0 && GetDocumentTemplate() != nullptr)
        services().registry.remove(id_);
}

CSharedDocTemplate* EditorDoc::sharedTemplate() const {
    // The cast is static and does not yield null for another class, so the document must belong to
    // a CSharedDocTemplate.
    return wxStaticCast(GetDocumentTemplate(), CSharedDocTemplate);
}

EditorServices& EditorDoc::services() const {
    return sharedTemplate()->services();
}

// The control must exist, as EditorDocument is built on its text model. Registration comes last,
// when document() already has an object to return.
void EditorDoc::attachView(GenericEditorView& view) {
    view_ = &view;
    document_ = std::make_unique<EditorDocument>(view.control().textModel(), services().prompter);
    document_->setObserver(this);
    id_ = services().registry.add(*this);
}

bool EditorDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument())
        return false;
    // wx's base call has just named the new document, so its readable name can serve as the title.
    document_->setTitle(GetUserReadableName().utf8_string());
    if (view_ != nullptr)
        view_->setUp();
    return true;
}

bool EditorDoc::OnOpenDocument(const wxString& path) {
    if (document_ == nullptr)
        return false;
    // With bytes pending, the path is only a name and no file is read. Taking the bytes empties
    // the slot, so the next open reads its file again.
    if (std::optional<std::string> bytes = sharedTemplate()->takePendingBytes()) {
        // A memory document keeps no path: Save asks for one.
        document_->openFromMemory(*bytes, path.utf8_string());
        SetTitle(path);
        view_->setUp();
        return true;
    }
    std::string error;
    switch (document_->open(path.utf8_string(), &error)) {
    // A missing file fails without a message; only Failed tells the user, with the path and the
    // error.
    case EditorDocument::OpenResult::Missing:
        return false;
    case EditorDocument::OpenResult::Failed:
        services().prompter.inform(
            formatResourceString(resources::IDS_OPEN_FAILED, {path.utf8_string(), error}), PromptIcon::Error);
        return false;
    case EditorDocument::OpenResult::Opened:
        break;
    }
    SetFilename(path, true);
    SetTitle(wxString::FromUTF8(document_->title()));
    // Resets wx's flag alone; the override would also pass a difference on to document_.
    wxDocument::Modify(false);
    view_->setUp();
    services().registry.linkItems(id_);
    if (!document_->readOnlyReason().empty()) {
        // Locked only after the text is in place, because a read-only Scintilla control refuses
        // every change to its text.
        view_->control().SetReadOnly(true);
        services().prompter.inform(document_->readOnlyReason(), PromptIcon::Exclamation);
    }
    return true;
}

bool EditorDoc::Save() {
    if (document_ == nullptr || !document_->save(false))
        return false;
    // The path is read back after the save, since a memory document has none until the save gives
    // it one.
    SetFilename(wxString::FromUTF8(document_->path()), true);
    return true;
}

bool EditorDoc::SaveAs() {
    // On failure wx's file name, title and history stay as they were.
    if (document_ == nullptr || !document_->save(true))
        return false;
    const wxString path = wxString::FromUTF8(document_->path());
    SetFilename(path, true);
    SetTitle(wxString::FromUTF8(document_->title()));
    if (wxDocManager* manager = GetDocumentManager())
        manager->AddFileToHistory(path);
    return true;
}

bool EditorDoc::Revert() {
    return document_ != nullptr && document_->reload();
}

bool EditorDoc::OnSaveModified() {
    // True lets wx go on closing. closeNow sets closingAsked_ so that nobody is asked; without a
    // document there is nothing to ask about.
    if (closingAsked_ || document_ == nullptr)
        return true;
    return document_->queryClose();
}

bool EditorDoc::OnCloseDocument() {
    if (document_ != nullptr && id_ != 0) {
        // The path is taken while the document is still registered. A file that no longer exists
        // is not added to the history.
        const std::string path = document_->path();
        if (!path.empty() && fileExists(path))
            if (wxDocManager* manager = GetDocumentManager())
                manager->AddFileToHistory(wxString::FromUTF8(path));
        services().registry.remove(id_);
        // Keeps a second close, and the destructor, from removing the entry again.
        id_ = 0;
    }
    return wxDocument::OnCloseDocument();
}

bool EditorDoc::IsModified() const {
    // The answer comes from document_, not from the flag wx keeps.
    return document_ != nullptr && document_->isModified();
}

void EditorDoc::Modify(bool modified) {
    wxDocument::Modify(modified);
    // Only a real difference is passed on, so repeating the current state does not reach
    // document_.
    if (document_ != nullptr && modified != document_->isModified())
        document_->setModified(modified ? EditorDocument::kModified : EditorDocument::kUnmodified);
}

// Lines count from 0 here, and the view must already be attached.
int EditorDoc::caretLine() {
    EditorControl& control = view_->control();
    return control.LineFromPosition(control.GetCurrentPos());
}

void EditorDoc::gotoLine(int line) {
    EditorControl& control = view_->control();
    if (line < 0)
        return;
    // Opens a fold that hides the line before the caret goes there.
    control.EnsureVisibleEnforcePolicy(line);
    control.GotoLine(line);
}

void EditorDoc::gotoLineColumn(int line, int column) {
    if (view_ == nullptr || line < 0 || column < 0)
        return;
    view_->control().EnsureVisibleEnforcePolicy(line);
    ControlSearchView search(*view_);
    ViewSearch::gotoLineColumn(search, line, column);
    // The column may lie outside the visible part, so the caret is scrolled into view last.
    view_->control().EnsureCaretVisible();
}

bool EditorDoc::foldBlockAt(int line, bool collapse) {
    return view_ != nullptr && view_->editorCommands().foldBlockAt(line, collapse);
}

bool EditorDoc::reparse() {
    return view_ != nullptr && view_->reparse();
}

bool EditorDoc::gotoReportedPosition(int position, std::uint64_t timeMs) {
    if (view_ == nullptr)
        return false;
    // The position was true at timeMs; the view carries it through the edits recorded since then.
    view_->gotoReportedPosition(position, timeMs);
    return true;
}

// True means that a view took the request. If the line has since been deleted, the caret stays
// where it was.
bool EditorDoc::gotoReportedLine(int line, std::uint64_t timeMs) {
    if (view_ == nullptr)
        return false;
    view_->gotoReportedLine(line, timeMs);
    return true;
}

void EditorDoc::selectRange(int start, int end) {
    if (view_ == nullptr)
        return;
    EditorControl& control = view_->control();
    // A collapsed block holding the name opens first.
    control.EnsureVisibleEnforcePolicy(control.LineFromPosition(start));
    // The anchor goes to start and the caret to end, so the next call reveals the end of the
    // range.
    control.SetSelection(start, end);
    control.EnsureCaretVisible();
}

// With no indent set and a tab width of 8 the result is 8; with an indent of 2 it is 2. Without a
// view it is 4.
int EditorDoc::indentWidth() {
    if (view_ == nullptr)
        return 4;
    EditorControl& control = view_->control();
    // The control indents by its tab width when no indent of its own is set.
    return control.GetIndent() > 0 ? control.GetIndent() : control.GetTabWidth();
}

bool EditorDoc::indentsWithTabs() {
    return view_ != nullptr && view_->control().GetUseTabs();
}

void EditorDoc::restyle() {
    // An end of -1 means the end of the text, so the whole document is styled again.
    if (view_ != nullptr)
        view_->control().Colourise(0, -1);
}

bool EditorDoc::isActive() {
    wxDocManager* manager = GetDocumentManager();
    return manager != nullptr && view_ != nullptr && manager->GetCurrentView() == view_;
}

void EditorDoc::activate() {
    if (view_ == nullptr)
        return;
    // The tab comes forward first, then wx's current view changes, and the focus goes last to a
    // control that is on show.
    if (auto* frame = wxDynamicCast(view_->GetFrame(), wxAuiMDIChildFrame))
        frame->Activate();
    view_->Activate(true);
    view_->control().SetFocus();
}

void EditorDoc::makeReadOnly() {
    if (view_ != nullptr)
        view_->control().SetReadOnly(true);
}

void EditorDoc::closeNow() {
    // Must be set before the views go: closing them leads to OnSaveModified, which would otherwise
    // ask. wx deletes the document with its last view, so no member may be used after
    // DeleteAllViews.
    closingAsked_ = true;
    DeleteAllViews();
}

void EditorDoc::showBookmark(Bookmark& bookmark) {
    if (view_ != nullptr)
        view_->addBookmarkMarker(bookmark);
}

void EditorDoc::hideBookmark(Bookmark& bookmark) {
    if (view_ != nullptr)
        view_->removeBookmarkMarker(bookmark);
}

void EditorDoc::savePointSet() {
    // The control now counts the present text as unmodified, and undoing back to it reports the
    // save point again.
    if (view_ != nullptr)
        view_->control().SetSavePoint();
}

void EditorDoc::textReplaced() {
    if (view_ != nullptr)
        view_->textReplaced();
}

void EditorDoc::titleChanged(const std::string& title, bool modified) {
    // The base's version on purpose: this state comes from document_ and need not be sent back to
    // it.
    wxDocument::Modify(modified);
    // The path may have moved (a folder renamed outside): wx's file name follows.
    if (document_ != nullptr && !document_->path().empty() &&
        GetFilename() != wxString::FromUTF8(document_->path()))
        SetFilename(wxString::FromUTF8(document_->path()), false);
    SetTitle(wxString::FromUTF8(title));
    if (view_ != nullptr)
        view_->updateTabTitle(title, modified);
}

} // namespace talvor
