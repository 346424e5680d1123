/*
 * Hosts documents as child windows of a tabbed frame, with a map from id to window, project item
 * and declined-reload flag. open adds an entry and forget takes it out, whether the user closes
 * the window or the program calls close. Most other methods look the id up through child and pass
 * the request to the window. An unknown id is harmless: it yields null, false, 0 or an empty
 * value. Failures to open or save are shown to the user through the prompter.
 */
#include "shell/wx/FrameDocuments.h"

#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorViewBase.h"
#include "project/model/UserPrompter.h"
#include "shell/wx/SourceChildFrame.h"

#include <wx/aui/tabmdi.h>

#include <filesystem>

namespace talvor {

FrameDocuments::FrameDocuments(wxAuiMDIParentFrame& frame, const CGlobalSetting& settings,
                               UserPrompter& prompter)
    : frame_(frame), settings_(settings), prompter_(prompter) {}

SourceChildFrame* FrameDocuments::child(DocumentId document) const {
    auto it = children_.find(document);
    return it == children_.end() ? nullptr : it->second.child;
}

// Finds the entry by window, since the close handler knows no id. The path is copied and the entry
// erased before onClosed runs, so the callback already sees the document as closed. A window that
// is not in the map is ignored and sets off no callback.
void FrameDocuments::forget(SourceChildFrame& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->second.child == &child) {
            const std::string path = child.path();
            children_.erase(it);
            if (onClosed) {
                onClosed(path);
            }
            return;
        }
    }
}

// Paths are compared character by character, so two spellings of one file count as different
// documents.
DocumentHost::DocumentId FrameDocuments::findOpen(const std::string& path) {
    for (const auto& [id, entry] : children_) {
        if (entry.child->path() == path) {
            return id;
        }
    }
    return 0;
}

// A path that is already open only brings its window to the front: its id is returned, the item
// passed in is not stored and onOpened is not called.
DocumentHost::DocumentId FrameDocuments::open(const std::string& path, const std::string&, AdmFile* item) {
    if (const DocumentId open = findOpen(path)) {
        children_[open].child->Activate();
        return open;
    }
    auto* child = new SourceChildFrame(&frame_, path, settings_);
    std::string error;
    // Loading comes before registration, so a file that cannot be read never gets an id or an
    // entry, and its window is destroyed at once.
    if (!child->load(&error)) {
        child->Destroy();
        prompter_.inform("Error: " + path + " not found.\n" + error, PromptIcon::Error);
        return 0;
    }
    const DocumentId id = nextId_++;
    children_[id] = Entry{child, item, false};
    // Runs when the window is asked to close. Cancel, or a save that fails after Yes, vetoes the
    // event and keeps the window and its entry. No closes without saving, and so does a close that
    // cannot be vetoed, without a question.
    child->Bind(wxEVT_CLOSE_WINDOW, [this, child](wxCloseEvent& event) {
        if (child->isModified() && event.CanVeto()) {
            const PromptAnswer answer = prompter_.ask("Save changes to " + child->path() + "?",
                                                      PromptButtons::YesNoCancel, PromptIcon::Question);
            if (answer == PromptAnswer::Cancel) {
                event.Veto();
                return;
            }
            std::string error;
            if (answer == PromptAnswer::Yes && !child->save(&error)) {
                prompter_.inform(error, PromptIcon::Error);
                event.Veto();
                return;
            }
        }
        forget(*child);
        // Skip hands the event on to the standard handling, which destroys the window; without it
        // the window would stay while its entry was gone.
        event.Skip();
    });
    child->Show();
    child->Activate();
    TLOG_INFO(logcat::GuiConsistency, "document opened: " << path);
    if (onOpened) {
        onOpened(path);
    }
    return id;
}

std::vector<DocumentHost::DocumentId> FrameDocuments::documents() {
    std::vector<DocumentId> ids;
    for (const auto& [id, entry] : children_) {
        ids.push_back(id);
    }
    return ids;
}

// Every document held here is an editor, so Other simply means the id is unknown.
DocumentHost::Kind FrameDocuments::kind(DocumentId document) {
    return child(document) ? Kind::Editor : Kind::Other;
}

std::string FrameDocuments::path(DocumentId document) {
    SourceChildFrame* c = child(document);
    return c ? c->path() : std::string();
}

std::string FrameDocuments::title(DocumentId document) {
    SourceChildFrame* c = child(document);
    return c ? c->GetTitle().utf8_string() : std::string();
}

AdmFile* FrameDocuments::item(DocumentId document) {
    auto it = children_.find(document);
    return it == children_.end() ? nullptr : it->second.item;
}

void FrameDocuments::setItem(DocumentId document, AdmFile* item) {
    auto it = children_.find(document);
    if (it != children_.end()) {
        it->second.item = item;
    }
}

bool FrameDocuments::holdsText(DocumentId document) {
    return child(document) != nullptr;
}

int FrameDocuments::caretLine(DocumentId document) {
    SourceChildFrame* c = child(document);
    return c ? c->caretLine() : 0;
}

void FrameDocuments::gotoLine(DocumentId document, int line) {
    if (SourceChildFrame* c = child(document)) {
        c->gotoLine(line);
    }
}

bool FrameDocuments::isActive(DocumentId document) {
    SourceChildFrame* c = child(document);
    return c != nullptr && frame_.GetActiveChild() == c;
}

bool FrameDocuments::isModified(DocumentId document) {
    SourceChildFrame* c = child(document);
    return c != nullptr && c->isModified();
}

void FrameDocuments::setModified(DocumentId document, bool modified) {
    if (SourceChildFrame* c = child(document)) {
        c->setModified(modified);
    }
}

// An unknown id fails silently, while a failed write also shows the error, so callers need not
// report it again.
bool FrameDocuments::save(DocumentId document, bool) {
    SourceChildFrame* c = child(document);
    std::string error;
    if (c == nullptr || !c->save(&error)) {
        if (c != nullptr) {
            prompter_.inform(error, PromptIcon::Error);
        }
        return false;
    }
    return true;
}

bool FrameDocuments::saveAll() {
    bool all = true;
    for (const auto& [id, entry] : children_) {
        if (entry.child->isModified()) {
            // save stands before && all on purpose: the other way round, the first failure would
            // stop the remaining documents from being saved.
            all = save(id, false) && all;
        }
    }
    return all;
}

// Closes without asking about changes. Destroy sends no close event, so the handler bound in open
// does not run and the entry has to be taken out here.
void FrameDocuments::close(DocumentId document) {
    if (SourceChildFrame* c = child(document)) {
        forget(*c);
        c->Destroy();
    }
}

void FrameDocuments::setPath(DocumentId, const std::string&) {}

std::optional<FileStamp> FrameDocuments::recordedStamp(DocumentId) {
    return std::nullopt;
}

std::optional<DocumentText> FrameDocuments::textSnapshot(DocumentId document) {
    SourceChildFrame* c = child(document);
    if (c == nullptr) {
        return std::nullopt;
    }
    DocumentText text;
    // The text is copied as UTF-8 into a shared constant string, so later typing in the editor
    // does not change a snapshot already handed out.
    text.text = std::make_shared<const std::string>(c->view().control().GetText().utf8_string());
    return text;
}

bool FrameDocuments::reparse(DocumentId) {
    return false;
}

// Passes no place for an error text, so a failed load is told only by the false result.
bool FrameDocuments::reload(DocumentId document) {
    SourceChildFrame* c = child(document);
    return c != nullptr && c->load(nullptr);
}

bool FrameDocuments::reloadDeclined(DocumentId document) {
    auto it = children_.find(document);
    return it != children_.end() && it->second.reloadDeclined;
}

void FrameDocuments::setReloadDeclined(DocumentId document, bool declined) {
    auto it = children_.find(document);
    if (it != children_.end()) {
        it->second.reloadDeclined = declined;
    }
}

// Asks one question for all the files. Yes saves them in order and stops at the first failure,
// leaving earlier ones saved; with three files and the second failing, the third is not tried.
// False tells the caller not to go on.
bool FrameDocuments::saveModifiedWithDialog(const std::vector<DocumentId>& modified) {
    if (modified.empty()) {
        return true;
    }
    std::string names;
    for (DocumentId id : modified) {
        names += "\n" + path(id);
    }
    const PromptAnswer answer = prompter_.ask("Save changes to these files?" + names,
                                              PromptButtons::YesNoCancel, PromptIcon::Question);
    if (answer == PromptAnswer::Cancel) {
        return false;
    }
    if (answer == PromptAnswer::Yes) {
        for (DocumentId id : modified) {
            if (!save(id, false)) {
                return false;
            }
        }
    } else {
        // No clears the modified marks but leaves the text as it is, so closing these windows
        // afterwards does not ask about the same changes again.
        for (DocumentId id : modified) {
            setModified(id, false);
        }
    }
    return true;
}

} // namespace talvor
