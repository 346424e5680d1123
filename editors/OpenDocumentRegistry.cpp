#include "editors/OpenDocumentRegistry.h"

#include "classpath/JarLease.h"
#include "classpath/JarReader.h"
#include "classpath/JarReaderCache.h"
#include "core/FileUtils.h"
#include "core/ResourceStrings.h"
#include "editors/EditorPaneLinks.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmGroup.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

struct OpenDocumentRegistry::Entry {
    DocumentId id = 0;
    OpenEditor* editor = nullptr;
    std::vector<AdmFile*> items;
    // An item of the external-files group made for this document (removed again on close).
    AdmFile* externalItem = nullptr;
    // The loose item of a memory document, held here and not in the workspace.
    std::unique_ptr<AdmFile> looseItem;
    // The bookmarks of the workspace this document shows.
    std::vector<Bookmark*> bookmarks;
};

OpenDocumentRegistry::OpenDocumentRegistry(UserPrompter& prompter) : prompter_(prompter) {}

OpenDocumentRegistry::~OpenDocumentRegistry() {
    for (const auto& entry : entries_)
        for (AdmFile* item : entry->items)
            item->setDocument(0);
}

OpenDocumentRegistry::DocumentId OpenDocumentRegistry::add(OpenEditor& editor) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->editor = &editor;
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
}

void OpenDocumentRegistry::remove(DocumentId document) {
    unlinkItems(document);
    std::erase_if(entries_, [document](const auto& entry) { return entry->id == document; });
}

OpenDocumentRegistry::Entry* OpenDocumentRegistry::find(DocumentId document) const {
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [document](const auto& entry) { return entry->id == document; });
    return at != entries_.end() ? at->get() : nullptr;
}

OpenEditor* OpenDocumentRegistry::editor(DocumentId document) const {
    Entry* entry = find(document);
    return entry != nullptr ? entry->editor : nullptr;
}

OpenDocumentRegistry::DocumentId OpenDocumentRegistry::idOf(const OpenEditor& editor) const {
    for (const auto& entry : entries_)
        if (entry->editor == &editor)
            return entry->id;
    return 0;
}

std::string OpenDocumentRegistry::archiveEntryName(const std::string& archive, const std::string& entry) {
    return archive + "!/" + entry;
}

OpenDocumentRegistry::DocumentId OpenDocumentRegistry::openFromMemory(std::string bytes,
                                                                      const std::string& name) {
    if (opener_ == nullptr)
        return 0;
    OpenEditor* opened = opener_->openBytes(std::move(bytes), name);
    if (opened == nullptr)
        return 0;
    const DocumentId id = idOf(*opened);
    if (Entry* entry = find(id)) {
        // Linked to a loose item of its own, kept out of the workspace.
        entry->looseItem = std::make_unique<AdmFile>(nullptr, nullptr, AdmFile::kLooseFile);
        entry->looseItem->setFullPath(name);
        link(*entry, entry->looseItem.get());
    }
    return id;
}

OpenDocumentRegistry::DocumentId OpenDocumentRegistry::openArchiveEntry(const std::string& archive,
                                                                        const std::string& entryName,
                                                                        std::string* error) {
    const std::string name = archiveEntryName(archive, entryName);
    for (const auto& entry : entries_) {
        if (entry->editor->document().isInMemory() && entry->editor->document().title() == name) {
            entry->editor->activate();
            return entry->id;
        }
    }
    auto fail = [&](const std::string& why) -> DocumentId {
        if (error != nullptr)
            *error = why;
        return 0;
    };
    if (!fileExists(archive))
        return fail(archive + ": no such archive");
    std::string bytes;
    {
        JarReaderCache cache;
        JarLease lease = cache.acquireJar(String(archive));
        if (!lease->open())
            return fail(archive + ": not a readable archive");
        if (!lease->seekEntry(String(entryName)))
            return fail(name + ": no such entry");
        if (lease->getCurrentEntryDeclaredSize() > kMaxArchiveEntryBytes)
            return fail(name + ": the entry is too large to edit");
        if (!lease->readCurrentEntry(bytes, kMaxArchiveEntryBytes))
            return fail(name + ": the entry cannot be read (damaged, or its checksum does not match)");
        lease->close();
    }
    const DocumentId id = openFromMemory(std::move(bytes), name);
    if (id == 0)
        return fail(name + ": no editor could be opened");
    return id;
}

void OpenDocumentRegistry::checkFilesChangedOutside() {
    // Copied: a reload question may let the user close documents meanwhile.
    for (const DocumentId id : documents())
        if (Entry* entry = find(id))
            entry->editor->document().checkFileChangedOutside(silentReload_);
}

void OpenDocumentRegistry::link(Entry& entry, AdmFile* item) {
    if (item == nullptr || std::find(entry.items.begin(), entry.items.end(), item) != entry.items.end())
        return;
    entry.items.push_back(item);
    item->setDocument(entry.id);
}

namespace {

AdmFile* fileBelow(AdmFolder& folder, const std::string& path) {
    return dynamic_cast<AdmFile*>(folder.findChild(path));
}

} // namespace

void OpenDocumentRegistry::linkItems(DocumentId document) {
    Entry* entry = find(document);
    if (entry == nullptr || workspace_ == nullptr || entry->editor->document().isInMemory())
        return;
    const std::string path = entry->editor->document().path();
    if (path.empty())
        return;
    bool found = false;
    for (const auto& project : workspace_->getProjects()) {
        for (const auto& root : project->getSourceRoots()) {
            if (AdmFile* file = fileBelow(*root, path)) {
                link(*entry, file);
                found = true;
            }
        }
        if (found)
            continue;
        AdmFile* file = fileBelow(project->getOutput(), path);
        if (file == nullptr)
            if (auto* web = dynamic_cast<AdmJspProject*>(project.get()))
                file = fileBelow(web->getWebRoot(), path);
        if (file != nullptr) {
            link(*entry, file);
            found = true;
        }
    }
    if (!found) {
        AdmFile& external = workspace_->getLooseFiles().addFile(path);
        link(*entry, &external);
        entry->externalItem = &external;
        workspace_->setModified(true);
        if (links_ != nullptr)
            links_->refreshExternalFiles();
    }
    restoreBookmarks(*entry);
}

void OpenDocumentRegistry::restoreBookmarks(Entry& entry) {
    if (workspace_ == nullptr)
        return;
    const std::string path = entry.editor->document().path();
    for (const auto& bookmark : workspace_->getBookmarks())
        if (bookmark->fileLocation == path)
            entry.editor->showBookmark(*bookmark);
}

void OpenDocumentRegistry::unlinkItems(DocumentId document) {
    Entry* entry = find(document);
    if (entry == nullptr)
        return;
    for (AdmFile* item : entry->items)
        if (item->getDocument() == document)
            item->setDocument(0);
    entry->items.clear();
    if (entry->externalItem != nullptr && workspace_ != nullptr) {
        workspace_->getLooseFiles().removeFile(*entry->externalItem);
        workspace_->setModified(true);
        if (links_ != nullptr)
            links_->refreshExternalFiles();
    }
    entry->externalItem = nullptr;
}

const std::vector<AdmFile*>& OpenDocumentRegistry::linkedItems(DocumentId document) const {
    static const std::vector<AdmFile*> none;
    Entry* entry = find(document);
    return entry != nullptr ? entry->items : none;
}

bool OpenDocumentRegistry::canToggleBookmark(DocumentId document) const {
    Entry* entry = find(document);
    if (entry == nullptr || workspace_ == nullptr || entry->editor->document().path().empty())
        return false;
    return std::any_of(entry->items.begin(), entry->items.end(),
                       [](const AdmFile* file) { return file->getKind() != AdmFile::kLooseFile; });
}

void OpenDocumentRegistry::toggleBookmark(DocumentId document, int line) {
    if (!canToggleBookmark(document))
        return;
    OpenEditor& open = *find(document)->editor;
    const std::string path = open.document().path();
    for (const auto& held : workspace_->getBookmarks()) {
        if (held->fileLocation == path && held->line == line) {
            Bookmark& bookmark = *held;
            open.hideBookmark(bookmark);
            if (links_ != nullptr)
                links_->removeBookmarkRow(bookmark);
            workspace_->removeBookmark(bookmark);
            workspace_->setModified(true);
            return;
        }
    }
    Bookmark added;
    added.name = "Bookmark" + std::to_string(workspace_->getNextNewBookmarkId());
    workspace_->setNextNewBookmarkId(workspace_->getNextNewBookmarkId() + 1);
    added.fileLocation = path;
    added.line = line;
    Bookmark& bookmark = workspace_->addBookmark(added);
    workspace_->setModified(true);
    open.showBookmark(bookmark);
    if (links_ != nullptr)
        links_->addBookmarkRow(bookmark);
}

void OpenDocumentRegistry::dropBookmark(Bookmark& bookmark) {
    if (links_ != nullptr)
        links_->removeBookmarkRow(bookmark);
    if (workspace_ != nullptr) {
        workspace_->removeBookmark(bookmark);
        workspace_->setModified(true);
    }
}

void OpenDocumentRegistry::bookmarkMoved(const Bookmark& bookmark) {
    if (links_ != nullptr)
        links_->updateBookmarkRow(bookmark);
    if (workspace_ != nullptr)
        workspace_->setModified(true);
}

OpenDocumentRegistry::DocumentId OpenDocumentRegistry::findOpen(const std::string& path) {
    if (path.empty())
        return 0;
    for (const auto& entry : entries_)
        if (entry->editor->document().path() == path)
            return entry->id;
    return 0;
}

OpenDocumentRegistry::DocumentId OpenDocumentRegistry::open(const std::string& path, const std::string&,
                                                            AdmFile* item) {
    if (const DocumentId held = findOpen(path)) {
        editor(held)->activate();
        if (item != nullptr)
            setItem(held, item);
        return held;
    }
    if (opener_ == nullptr)
        return 0;
    OpenEditor* opened = opener_->openPath(path);
    if (opened == nullptr)
        return 0;
    const DocumentId id = idOf(*opened);
    if (item != nullptr)
        setItem(id, item);
    return id;
}

std::vector<OpenDocumentRegistry::DocumentId> OpenDocumentRegistry::documents() {
    std::vector<DocumentId> ids;
    for (const auto& entry : entries_)
        ids.push_back(entry->id);
    return ids;
}

DocumentHost::Kind OpenDocumentRegistry::kind(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->kind() : Kind::Other;
}

std::string OpenDocumentRegistry::path(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->document().path() : std::string();
}

std::string OpenDocumentRegistry::title(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->document().title() : std::string();
}

AdmFile* OpenDocumentRegistry::item(DocumentId document) {
    Entry* entry = find(document);
    if (entry == nullptr || entry->items.empty() || entry->externalItem != nullptr)
        return nullptr;
    // The item of the active project first, as several projects may hold the same file.
    for (AdmFile* file : entry->items) {
        AdmProject* project = file->getProject();
        if (file->getKind() != AdmFile::kExternalFile && project != nullptr && workspace_ != nullptr &&
            workspace_->getActiveProject() == project)
            return file;
    }
    return entry->items.front();
}

void OpenDocumentRegistry::setItem(DocumentId document, AdmFile* file) {
    if (Entry* entry = find(document))
        link(*entry, file);
}

bool OpenDocumentRegistry::holdsText(DocumentId document) {
    return editor(document) != nullptr;
}

int OpenDocumentRegistry::caretLine(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->caretLine() : 0;
}

void OpenDocumentRegistry::gotoLine(DocumentId document, int line) {
    if (OpenEditor* open = editor(document))
        open->gotoLine(line);
}

bool OpenDocumentRegistry::isActive(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->isActive();
}

bool OpenDocumentRegistry::isModified(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().isModified();
}

void OpenDocumentRegistry::setModified(DocumentId document, bool modified) {
    if (OpenEditor* open = editor(document))
        open->document().setModified(modified ? EditorDocument::kModified : EditorDocument::kUnmodified);
}

bool OpenDocumentRegistry::save(DocumentId document, bool askName) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().save(askName);
}

void OpenDocumentRegistry::close(DocumentId document) {
    OpenEditor* open = editor(document);
    if (open == nullptr || !open->document().queryClose())
        return;
    open->closeNow();
}

void OpenDocumentRegistry::setPath(DocumentId document, const std::string& newPath) {
    if (OpenEditor* open = editor(document))
        open->document().setPath(newPath);
}

std::optional<FileStamp> OpenDocumentRegistry::recordedStamp(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->document().recordedStamp() : std::nullopt;
}

std::optional<DocumentText> OpenDocumentRegistry::textSnapshot(DocumentId document) {
    OpenEditor* open = editor(document);
    if (open == nullptr)
        return std::nullopt;
    return DocumentText{open->document().text().snapshot(), open->document().changedAtMs()};
}

bool OpenDocumentRegistry::reparse(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->reparse();
}

bool OpenDocumentRegistry::reload(DocumentId document) {
    OpenEditor* open = editor(document);
    if (open == nullptr)
        return false;
    std::string error;
    if (open->document().reload(&error))
        return true;
    prompter_.inform(formatResourceString(resources::IDS_OPEN_FAILED, {open->document().path(), error}),
                     PromptIcon::Error);
    return false;
}

bool OpenDocumentRegistry::reloadDeclined(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().reloadDeclined();
}

void OpenDocumentRegistry::setReloadDeclined(DocumentId document, bool declined) {
    if (OpenEditor* open = editor(document))
        open->document().setReloadDeclined(declined);
}

bool OpenDocumentRegistry::saveModifiedWithDialog(const std::vector<DocumentId>& modified) {
    if (saveDialog_)
        return saveDialog_(modified);
    for (const DocumentId id : modified) {
        OpenEditor* open = editor(id);
        if (open == nullptr || !open->document().isModified())
            continue;
        const PromptAnswer answer =
            prompter_.ask(formatResourceString(resources::IDS_SAVE_FILE_QUESTION, {open->document().title()}),
                          PromptButtons::YesNoCancel, PromptIcon::Question);
        if (answer == PromptAnswer::Cancel)
            return false;
        if (answer == PromptAnswer::Yes && !open->document().save(false))
            return false;
        if (answer == PromptAnswer::No)
            open->document().setModified(EditorDocument::kDiscarded);
    }
    return true;
}

} // namespace talvor
