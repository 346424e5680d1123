/*
 * Keeps the list of open editors under number ids and answers the program's questions about them
 * by id. An editor is added when it opens and removed when it closes; in between its document is
 * linked to the project items of its file, or to an item of the external files when no project has
 * it. The links go both ways, from the entry to the items and from an item to the document's id,
 * so they are made and cut together. Bookmarks belong to the workspace, except those of a document
 * without a name, which its entry holds until Save As gives it one.
 */
#include "editors/OpenDocumentRegistry.h"

#include "classpath/JarLease.h"
#include "classpath/JarReader.h"
#include "classpath/JarReaderCache.h"
#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "editors/EditorPaneLinks.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmGroup.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectParseThreads.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "symbols/SourceFileInfo.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

// Where a document's Save As reaches the workspace.
class OpenDocumentRegistry::Writes : public EditorDocumentWrites {
public:
    // Keeps the id and not the entry, so a call looks the document up afresh. The document holds a
    // plain pointer to this object, which is why remove() takes it back before the entry goes.
    Writes(OpenDocumentRegistry& registry, DocumentId id) : registry_(registry), id_(id) {}
    bool prepareSaveAs(const std::string&, const std::string& newPath) override {
        return registry_.prepareSaveAs(id_, newPath);
    }
    void savedAs(const std::string&, const std::string& newPath) override { registry_.savedAs(id_, newPath); }

private:
    OpenDocumentRegistry& registry_;
    DocumentId id_;
};

// What the registry knows of one open document. Entries are allocated one by one, so an Entry
// pointer stays good while the list grows, until its document is removed. The editor is not owned.
struct OpenDocumentRegistry::Entry {
    DocumentId id = 0;
    std::unique_ptr<Writes> writes;
    OpenEditor* editor = nullptr;
    // Several items are possible, since more than one project may hold the same file. They are not
    // owned, so an item must leave this list before it is destroyed.
    std::vector<AdmFile*> items;
    // An item of the external-files group made for this document (removed again on close).
    AdmFile* externalItem = nullptr;
    // The loose item of a memory document, held here and not in the workspace.
    std::unique_ptr<AdmFile> looseItem;
    // Bookmarks of a new document that has no name yet: they live with it until it is saved.
    std::vector<std::unique_ptr<Bookmark>> ownBookmarks;
};

namespace {

// A new document: no file yet and not bytes opened from memory.
bool isUnnamed(const EditorDocument& document) {
    return document.path().empty() && !document.isInMemory();
}

} // namespace

OpenDocumentRegistry::OpenDocumentRegistry(UserPrompter& prompter) : prompter_(prompter) {}

// Items outlive their documents, so their ids are reset to 0 here. The linked items must still
// exist, so a workspace that goes earlier has to be taken out with setWorkspace first.
OpenDocumentRegistry::~OpenDocumentRegistry() {
    for (const auto& entry : entries_)
        for (AdmFile* item : entry->items)
            item->setDocument(0);
}

// Cuts the ties to the old workspace; the links to the new one are made by linkItems, document by
// document. The member changes only after the loop, because unlinkItems still needs the old
// workspace to remove external items from it.
void OpenDocumentRegistry::setWorkspace(AdmWorkspace* workspace) {
    if (workspace == workspace_)
        return;
    for (const auto& entry : entries_) {
        // The views let go of the old workspace's bookmarks before they go with it.
        if (workspace_ != nullptr)
            for (const auto& bookmark : workspace_->getBookmarks())
                if (bookmark->fileLocation == entry->editor->document().path())
                    entry->editor->hideBookmark(*bookmark);
        // The loose item belongs to the document and not to the workspace, so it is lifted out of
        // the list before the unlinking and linked again afterwards.
        if (entry->looseItem)
            std::erase(entry->items, entry->looseItem.get());
        unlinkItems(entry->id);
        if (entry->looseItem)
            link(*entry, entry->looseItem.get());
    }
    workspace_ = workspace;
}

// Gives the editor an id and connects its document's Save As to this registry. An opener must have
// its editor added before it returns it, since the open calls find the id by the editor's address.
OpenDocumentRegistry::DocumentId OpenDocumentRegistry::add(OpenEditor& editor) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->editor = &editor;
    entry->writes = std::make_unique<Writes>(*this, entry->id);
    editor.document().setWrites(entry->writes.get());
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
}

// The order matters: the listener and the models need the linked items, so they come before
// unlinkItems empties the list, and the entry goes last. The entry is looked up again after the
// listener, which is outside code.
void OpenDocumentRegistry::remove(DocumentId document) {
    if (Entry* entry = find(document); entry != nullptr && closedListener_) {
        const EditorDocument& closing = entry->editor->document();
        std::error_code error;
        // Only a document with a file on the disk is reported as closed. The error code overload
        // reports a failed file query as false instead of throwing.
        if (!closing.isInMemory() && !closing.path().empty() &&
            std::filesystem::is_regular_file(closing.path(), error)) {
            std::string project;
            // The first linked item that belongs to a project names it; without one the name stays
            // empty.
            for (const AdmFile* item : entry->items)
                if (item->getProject() != nullptr && item->getKind() != AdmFile::kLooseFile) {
                    project = item->getProject()->getName();
                    break;
                }
            closedListener_(closing.path(), project);
        }
    }
    // A model last parsed from the closing editor's text goes back to the file on disk, parsed by
    // its project's background workers.
    if (Entry* entry = find(document)) {
        for (AdmFile* item : entry->items) {
            const auto& model = item->getSourceModel();
            AdmProject* project = item->getProject();
            // leaveEditorText comes last in the condition, so it is called only for a source file
            // that has both a model and a project to parse it.
            if (item->getKind() != AdmFile::kSourceFile || !model || project == nullptr ||
                !model->leaveEditorText())
                continue;
            project->getParseThreads().start(
                {ProjectParseThreads::Target{item->getPath(), model, nullptr, 0}});
        }
    }
    unlinkItems(document);
    if (Entry* entry = find(document)) {
        entry->editor->document().setWrites(nullptr);
        // The view lets go of the document's own bookmarks while they still exist; erasing the
        // entry below destroys them.
        for (const auto& bookmark : entry->ownBookmarks)
            entry->editor->hideBookmark(*bookmark);
    }
    std::erase_if(entries_, [document](const auto& entry) { return entry->id == document; });
}

// Gives nullptr for an id that is not open, which callers use to skip a document closed meanwhile.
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

// The name an archive entry's document is known by, such as "lib/a.jar!/com/A.java".
// openArchiveEntry also compares it with the origins of open documents, so both must be built
// here.
std::string OpenDocumentRegistry::archiveEntryName(const std::string& archive, const std::string& entry) {
    return archive + "!/" + entry;
}

// Opens an editor on bytes that have no file of their own. The result is 0 when there is no
// opener, when it fails, or when its editor was not added to this registry.
OpenDocumentRegistry::DocumentId
OpenDocumentRegistry::openFromMemory(std::string bytes, const std::string& name, const std::string& origin) {
    if (opener_ == nullptr)
        return 0;
    OpenEditor* opened = opener_->openBytes(std::move(bytes), name);
    if (opened == nullptr)
        return 0;
    const DocumentId id = idOf(*opened);
    opened->document().setOrigin(origin);
    if (Entry* entry = find(id)) {
        // Linked to a loose item of its own, kept out of the workspace.
        entry->looseItem = std::make_unique<AdmFile>(nullptr, nullptr, AdmFile::kLooseFile);
        // The origin, such as an archive entry's full name, serves as the item's path; the plain
        // name stands in when there is none.
        entry->looseItem->setFullPath(origin.empty() ? name : origin);
        link(*entry, entry->looseItem.get());
    }
    return id;
}

// Opens an entry of an archive as a read-only document, or brings forward the one already open on
// it. On failure it returns 0 and puts the reason into error, which may be nullptr.
OpenDocumentRegistry::DocumentId OpenDocumentRegistry::openArchiveEntry(const std::string& archive,
                                                                        const std::string& entryName,
                                                                        std::string* error) {
    const std::string name = archiveEntryName(archive, entryName);
    for (const auto& entry : entries_) {
        if (entry->editor->document().isInMemory() && entry->editor->document().origin() == name) {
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
        // The cache and the lease live only within this block, so they are gone before an editor
        // opens on the bytes.
        JarReaderCache cache;
        JarLease lease = cache.acquireJar(String(archive));
        if (!lease->open())
            return fail(archive + ": not a readable archive");
        if (!lease->seekEntry(String(entryName)))
            return fail(name + ": no such entry");
        // The declared size turns away an entry that is too large before it is read. The read gets
        // the same limit, since a declared size need not match the data.
        if (lease->getCurrentEntryDeclaredSize() > kMaxArchiveEntryBytes)
            return fail(name + ": the entry is too large to edit");
        if (!lease->readCurrentEntry(bytes, kMaxArchiveEntryBytes))
            return fail(name + ": the entry cannot be read (damaged, or its checksum does not match)");
        lease->close();
    }
    const DocumentId id = openFromMemory(std::move(bytes), entryName, name);
    if (id == 0)
        return fail(name + ": no editor could be opened");
    // Nothing typed there could be saved back into the archive.
    editor(id)->makeReadOnly();
    return id;
}

// Asks each document to compare itself with its file. An id whose document was closed during an
// earlier question is no longer found and is skipped.
void OpenDocumentRegistry::checkFilesChangedOutside() {
    // Copied: a reload question may let the user close documents meanwhile.
    for (const DocumentId id : documents())
        if (Entry* entry = find(id))
            entry->editor->document().checkFileChangedOutside(silentReload_);
}

void OpenDocumentRegistry::checkFileChangedOutside(const std::string& path) {
    if (Entry* entry = find(findOpen(path)))
        entry->editor->document().checkFileChangedOutside(silentReload_);
}

// Makes both halves of a link. A null item or one already listed changes nothing. An item holds a
// single id, so linking it to a second document overwrites the first one's.
void OpenDocumentRegistry::link(Entry& entry, AdmFile* item) {
    if (item == nullptr || std::find(entry.items.begin(), entry.items.end(), item) != entry.items.end())
        return;
    entry.items.push_back(item);
    item->setDocument(entry.id);
}

namespace {

// The path may name a folder or nothing at all; the cast gives nullptr for both.
AdmFile* fileBelow(AdmFolder& folder, const std::string& path) {
    return dynamic_cast<AdmFile*>(folder.findChild(path));
}

} // namespace

// Finds the items of the document's file in the workspace, then shows the bookmarks kept for its
// path. Documents from memory and those without a path are left alone.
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
        // The output folder and the web root are searched only while no item has been found;
        // source roots are searched in every project.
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
        // Remembered so that unlinkItems can take the item out of the workspace again when the
        // document closes or is saved elsewhere.
        entry->externalItem = &external;
        workspace_->setModified(true);
        if (links_ != nullptr)
            links_->refreshExternalFiles();
    }
    restoreBookmarks(*entry);
}

// Clears the way for a Save As before the file is written; false stops the save. Open documents
// are matched by exact path, and the document being saved is passed over.
bool OpenDocumentRegistry::prepareSaveAs(DocumentId document, const std::string& newPath) {
    // Another open document of the target closes first (asking to save it); Cancel stops the save.
    for (const DocumentId other : documents()) {
        if (other == document || path(other) != newPath)
            continue;
        OpenEditor* open = editor(other);
        // queryClose puts the question to the user, so closeNow can then close without asking
        // again.
        if (!open->document().queryClose())
            return false;
        open->closeNow();
    }
    // Without a workspace, or with no file at the target, there is nothing to move to the trash.
    if (workspace_ == nullptr || !fileExists(newPath))
        return true;
    // A project's file of that path goes to the trash, so that it can be restored.
    for (const auto& project : workspace_->getProjects()) {
        AdmFile* file = nullptr;
        for (const auto& root : project->getSourceRoots())
            if (file == nullptr)
                file = fileBelow(*root, newPath);
        if (file == nullptr)
            file = fileBelow(project->getOutput(), newPath);
        if (file == nullptr)
            continue;
        // Its item goes with the file: a document still showing it lets go first.
        if (const DocumentId holder = file->getDocument(); holder != 0 && holder != document)
            unlinkItems(holder);
        std::string error;
        // A failure stops the save even when it comes without an error text; only then is no
        // message shown.
        if (!file->deleteFromDisk(workspace_->services(), &error)) {
            if (!error.empty())
                prompter_.inform(formatResourceString(resources::IDS_SAVE_FAILED, {newPath, error}),
                                 PromptIcon::Error);
            return false;
        }
        // The item leaves its folder only after its file is gone from the disk, so a failed
        // deletion keeps the tree as it was. The pointer is not used after this.
        if (auto* folder = dynamic_cast<AdmFolder*>(file->getParent()))
            folder->removeChild(*file);
        break;
    }
    return true;
}

// Links the document anew after a Save As. The document must already carry its new path, as the
// bookmarks are adopted under the path it reports.
void OpenDocumentRegistry::savedAs(DocumentId document, const std::string& newPath) {
    Entry* entry = find(document);
    if (entry == nullptr)
        return;
    // The links are cut before the loose item is destroyed, since the list may still point to it.
    unlinkItems(document);
    entry->looseItem.reset();
    if (workspace_ == nullptr) {
        adoptOwnBookmarks(*entry);
        return;
    }
    // The new file joins every project folder of its folder, else the external files.
    const std::string dir = getDirectoryPart(newPath);
    // The directory part keeps its closing separator: "/p/src/A.java" gives the folder path
    // "/p/src" and the name "A.java". A lone "/" is left whole.
    const std::string folderPath = dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;
    const std::string name = newPath.substr(dir.size());
    // Adds the file when the root is its folder or has that folder below it. A root that does not
    // know the folder is left unchanged, so the file may end up in no project.
    auto addTo = [&](AdmFolder& root) {
        AdmFolder* folder =
            root.getPath() == folderPath ? &root : dynamic_cast<AdmFolder*>(root.findChild(folderPath));
        if (folder == nullptr)
            return;
        if (AdmFile* file = folder->addFile(name)) {
            link(*entry, file);
            if (links_ != nullptr)
                links_->showFolderOfSavedFile(*folder);
        }
    };
    for (const auto& project : workspace_->getProjects()) {
        for (const auto& root : project->getSourceRoots())
            addTo(*root);
        addTo(project->getOutput());
        if (auto* web = dynamic_cast<AdmJspProject*>(project.get()))
            addTo(web->getWebRoot());
    }
    // No project folder took the file, so it becomes an external file, as in linkItems.
    if (entry->items.empty()) {
        AdmFile& external = workspace_->getLooseFiles().addFile(newPath);
        link(*entry, &external);
        entry->externalItem = &external;
        if (links_ != nullptr)
            links_->refreshExternalFiles();
    }
    workspace_->setModified(true);
    // Comes after the linking because canToggleBookmark decides by the linked items whether the
    // bookmarks are kept.
    adoptOwnBookmarks(*entry);
}

void OpenDocumentRegistry::adoptOwnBookmarks(Entry& entry) {
    // The document's own bookmarks become the workspace's bookmarks of its file; a file outside
    // every project takes none, so there they go.
    auto own = std::move(entry.ownBookmarks);
    entry.ownBookmarks.clear();
    const bool adopt = canToggleBookmark(entry.id);
    const std::string path = entry.editor->document().path();
    // Only the line is carried over: the pane makes a new bookmark for the path. The old one is
    // hidden first, as it is destroyed when this method ends.
    for (const auto& bookmark : own) {
        entry.editor->hideBookmark(*bookmark);
        if (adopt && links_ != nullptr)
            links_->addBookmark(path, bookmark->line);
    }
}

void OpenDocumentRegistry::restoreBookmarks(Entry& entry) {
    if (workspace_ == nullptr)
        return;
    const std::string path = entry.editor->document().path();
    for (const auto& bookmark : workspace_->getBookmarks())
        if (bookmark->fileLocation == path)
            entry.editor->showBookmark(*bookmark);
}

// Cuts the document's links while it stays open. An external item is also removed from the
// workspace, after its id was reset and the list emptied, so nothing here touches it afterwards.
void OpenDocumentRegistry::unlinkItems(DocumentId document) {
    Entry* entry = find(document);
    if (entry == nullptr)
        return;
    // An item linked to another document since then keeps that document's id.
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

// Returns a reference, so an unknown id needs a lasting empty list to refer to. The list changes
// with later linking and goes with the document, so it should not be held.
const std::vector<AdmFile*>& OpenDocumentRegistry::linkedItems(DocumentId document) const {
    static const std::vector<AdmFile*> none;
    Entry* entry = find(document);
    return entry != nullptr ? entry->items : none;
}

// Says whether a bookmark can be set. Both kinds of document need a workspace and a pane; a
// document without a name then always qualifies, while one with a path needs an item that belongs
// to a project.
bool OpenDocumentRegistry::canToggleBookmark(DocumentId document) const {
    Entry* entry = find(document);
    if (entry != nullptr && workspace_ != nullptr && links_ != nullptr &&
        isUnnamed(entry->editor->document()))
        return true;
    if (entry == nullptr || workspace_ == nullptr || links_ == nullptr ||
        entry->editor->document().path().empty() || entry->externalItem != nullptr)
        return false;
    // Only a file of a project: one outside every project (the external files, a loose file) has none.
    return std::any_of(entry->items.begin(), entry->items.end(), [](const AdmFile* file) {
        return file->getKind() != AdmFile::kLooseFile && file->getKind() != AdmFile::kExternalFile;
    });
}

// Sets a bookmark on the line (from 1) or takes away the one there. A document without a name
// changes its own list; for a file, the pane is asked to change the workspace's bookmarks.
void OpenDocumentRegistry::toggleBookmark(DocumentId document, int line) {
    if (!canToggleBookmark(document) || links_ == nullptr)
        return;
    Entry& entry = *find(document);
    if (isUnnamed(entry.editor->document())) {
        const auto at = std::find_if(entry.ownBookmarks.begin(), entry.ownBookmarks.end(),
                                     [line](const auto& bookmark) { return bookmark->line == line; });
        if (at != entry.ownBookmarks.end()) {
            // Hidden before it is erased, because erasing destroys the bookmark the view was
            // given.
            entry.editor->hideBookmark(**at);
            entry.ownBookmarks.erase(at);
        } else {
            // Allocated singly so that its address stays the same while the list grows: ownerOf
            // recognizes a bookmark by its address. The location stays empty, as there is no path
            // yet.
            entry.ownBookmarks.push_back(std::make_unique<Bookmark>(Bookmark{{}, {}, line}));
            entry.editor->showBookmark(*entry.ownBookmarks.back());
        }
        return;
    }
    const std::string path = entry.editor->document().path();
    const bool held = std::any_of(
        workspace_->getBookmarks().begin(), workspace_->getBookmarks().end(),
        [&](const auto& bookmark) { return bookmark->fileLocation == path && bookmark->line == line; });
    if (held)
        links_->deleteBookmarkAt(path, line);
    else
        links_->addBookmark(path, line);
}

bool OpenDocumentRegistry::hasOwnBookmarks(DocumentId document) const {
    const Entry* entry = find(document);
    return entry != nullptr && !entry->ownBookmarks.empty();
}

// Moves the caret to the next or previous bookmark of a document without a name, going round at
// the ends. False means it has none of its own, so the caller can look elsewhere.
bool OpenDocumentRegistry::gotoOwnBookmark(DocumentId document, bool forward) {
    Entry* entry = find(document);
    if (entry == nullptr || entry->ownBookmarks.empty())
        return false;
    // Lines from 1, as the bookmarks keep them.
    const int caret = entry->editor->caretLine() + 1;
    std::vector<int> lines;
    for (const auto& bookmark : entry->ownBookmarks)
        lines.push_back(bookmark->line);
    std::sort(lines.begin(), lines.end());
    int target = forward ? lines.front() : lines.back();
    if (forward) {
        if (const auto after = std::upper_bound(lines.begin(), lines.end(), caret); after != lines.end())
            target = *after;
    } else if (const auto before = std::lower_bound(lines.begin(), lines.end(), caret);
               before != lines.begin()) {
        target = *std::prev(before);
    }
    // Bookmarks count lines from 1, the editor from 0.
    entry->editor->gotoLine(target - 1);
    return true;
}

void OpenDocumentRegistry::removeOwnBookmarks() {
    for (const auto& entry : entries_) {
        for (const auto& bookmark : entry->ownBookmarks)
            entry->editor->hideBookmark(*bookmark);
        entry->ownBookmarks.clear();
    }
}

// An empty location is ruled out because documents without a name have an empty path too and would
// otherwise match.
void OpenDocumentRegistry::showBookmark(Bookmark& bookmark) {
    for (const auto& entry : entries_)
        if (!bookmark.fileLocation.empty() && entry->editor->document().path() == bookmark.fileLocation)
            entry->editor->showBookmark(bookmark);
}

void OpenDocumentRegistry::hideBookmark(Bookmark& bookmark) {
    for (const auto& entry : entries_)
        if (!bookmark.fileLocation.empty() && entry->editor->document().path() == bookmark.fileLocation)
            entry->editor->hideBookmark(bookmark);
}

// Deletes a bookmark for good, so the reference must not be used afterwards. A document's own is
// erased from its entry; for one of the workspace, the pane removes its row while the bookmark
// still exists.
void OpenDocumentRegistry::dropBookmark(Bookmark& bookmark) {
    if (Entry* entry = ownerOf(bookmark)) {
        std::erase_if(entry->ownBookmarks, [&](const auto& own) { return own.get() == &bookmark; });
        return;
    }
    if (links_ != nullptr)
        links_->removeBookmarkRow(bookmark);
    if (workspace_ != nullptr)
        workspace_->removeBookmark(bookmark);
}

OpenDocumentRegistry::Entry* OpenDocumentRegistry::ownerOf(const Bookmark& bookmark) const {
    for (const auto& entry : entries_)
        for (const auto& own : entry->ownBookmarks)
            if (own.get() == &bookmark)
                return entry.get();
    return nullptr;
}

// A document's own bookmarks have no row in the pane, so only the workspace's are passed on.
void OpenDocumentRegistry::bookmarkMoved(const Bookmark& bookmark) {
    if (links_ != nullptr && ownerOf(bookmark) == nullptr)
        links_->updateBookmarkRow(bookmark);
}

// An empty path finds nothing, although documents without a name have one. Otherwise the first
// document with exactly this path is returned, or 0.
OpenDocumentRegistry::DocumentId OpenDocumentRegistry::findOpen(const std::string& path) {
    if (path.empty())
        return 0;
    for (const auto& entry : entries_)
        if (entry->editor->document().path() == path)
            return entry->id;
    return 0;
}

// A file already open is brought to the front and not read again, so unsaved changes stay. The
// given item is linked in both cases; links to other projects' items are left to linkItems.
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

// Returns a copy of the ids, so a caller can close documents while it goes through them.
std::vector<OpenDocumentRegistry::DocumentId> OpenDocumentRegistry::documents() {
    std::vector<DocumentId> ids;
    for (const auto& entry : entries_)
        ids.push_back(entry->id);
    return ids;
}

// An id that is not open gets a neutral answer here, and likewise in the calls below: an empty
// text, 0, false or no value.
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

// Gives one item for a document that may have several. A document on an external file gives
// nullptr, although that item is linked.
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
    // No item belongs to the active project, so the one linked first is used.
    return entry->items.front();
}

// Adds the item to those already linked; it does not replace them.
void OpenDocumentRegistry::setItem(DocumentId document, AdmFile* file) {
    if (Entry* entry = find(document))
        link(*entry, file);
}

// For an item that is going away: the pointer is only compared, never followed. Clearing
// externalItem keeps unlinkItems from removing the same item from the workspace a second time.
void OpenDocumentRegistry::forgetItem(DocumentId document, AdmFile* file) {
    Entry* entry = find(document);
    if (entry == nullptr)
        return;
    std::erase(entry->items, file);
    if (entry->externalItem == file)
        entry->externalItem = nullptr;
}

bool OpenDocumentRegistry::holdsText(DocumentId document) {
    // A file with unexpected characters (the user was told) is not one the workspace reopens.
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().isTextFile();
}

// Counted from 0, unlike the bookmarks' lines.
int OpenDocumentRegistry::caretLine(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->caretLine() : 0;
}

void OpenDocumentRegistry::gotoLine(DocumentId document, int line) {
    if (OpenEditor* open = editor(document))
        open->gotoLine(line);
}

void OpenDocumentRegistry::gotoLineColumn(DocumentId document, int line, int column) {
    if (OpenEditor* open = editor(document))
        open->gotoLineColumn(line, column);
}

bool OpenDocumentRegistry::isActive(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->isActive();
}

bool OpenDocumentRegistry::isModified(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().isModified();
}

// Either value also overwrites the discarded state, so a document set to modified here is asked
// about again by saveModifiedWithDialog.
void OpenDocumentRegistry::setModified(DocumentId document, bool modified) {
    if (OpenEditor* open = editor(document))
        open->document().setModified(modified ? EditorDocument::kModified : EditorDocument::kUnmodified);
}

bool OpenDocumentRegistry::save(DocumentId document, bool askName) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().save(askName);
}

// Closes only after queryClose agrees; otherwise the document stays open.
void OpenDocumentRegistry::close(DocumentId document) {
    OpenEditor* open = editor(document);
    if (open == nullptr || !open->document().queryClose())
        return;
    open->closeNow();
}

// Changes the document's path alone: the linked items stay as they are.
void OpenDocumentRegistry::setPath(DocumentId document, const std::string& newPath) {
    if (OpenEditor* open = editor(document))
        open->document().setPath(newPath);
}

std::optional<FileStamp> OpenDocumentRegistry::recordedStamp(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->document().recordedStamp() : std::nullopt;
}

// The text and the time of its last change are taken in one call, so that they belong together.
std::optional<DocumentText> OpenDocumentRegistry::textSnapshot(DocumentId document) {
    OpenEditor* open = editor(document);
    if (open == nullptr)
        return std::nullopt;
    return DocumentText{open->document().text().snapshot(), open->document().changedAtMs()};
}

std::uint64_t OpenDocumentRegistry::changedAtMs(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr ? open->document().changedAtMs() : 0;
}

bool OpenDocumentRegistry::reparse(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->reparse();
}

// A failed reload is reported to the user here, so the caller only needs the result.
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

bool OpenDocumentRegistry::goneFromDisk(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().goneFromDisk();
}

bool OpenDocumentRegistry::reloadDeclined(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().reloadDeclined();
}

void OpenDocumentRegistry::setReloadDeclined(DocumentId document, bool declined) {
    if (OpenEditor* open = editor(document))
        open->document().setReloadDeclined(declined);
}

// Only a modified document is marked as discarded; an unmodified one keeps its state.
void OpenDocumentRegistry::discardChanges(DocumentId document) {
    if (OpenEditor* open = editor(document); open != nullptr && open->document().isModified())
        open->document().setModified(EditorDocument::kDiscarded);
}

bool OpenDocumentRegistry::isDiscarded(DocumentId document) {
    OpenEditor* open = editor(document);
    return open != nullptr && open->document().modifiedState() == EditorDocument::kDiscarded;
}

// Reports carry 64-bit positions while the editor takes an int, so one that does not fit is
// refused before the cast could change it. The time lets the editor allow for changes made since
// the report.
bool OpenDocumentRegistry::gotoReportedPosition(DocumentId document, std::int64_t position,
                                                std::uint64_t timeMs) {
    OpenEditor* open = editor(document);
    if (open == nullptr || position < 0 || position > std::numeric_limits<int>::max())
        return false;
    return open->gotoReportedPosition(static_cast<int>(position), timeMs);
}

// Offers to save the listed documents that have changes. True means the caller may go on; false
// means the user cancelled or a save failed, and files already saved by then stay saved.
bool OpenDocumentRegistry::saveModifiedWithDialog(const std::vector<DocumentId>& listed) {
    // A document the user already chose not to save is not asked about again.
    std::vector<DocumentId> modified;
    for (const DocumentId id : listed)
        if (OpenEditor* open = editor(id);
            open != nullptr && open->document().modifiedState() == EditorDocument::kModified)
            modified.push_back(id);
    if (modified.empty())
        return true;
    // A dialog set by the frame takes over the whole list; without one, the documents are asked
    // about one at a time.
    if (saveDialog_)
        return saveDialog_(modified);
    for (const DocumentId id : modified) {
        OpenEditor* open = editor(id);
        const PromptAnswer answer =
            prompter_.ask(formatResourceString(resources::IDS_SAVE_FILE_QUESTION, {open->document().title()}),
                          PromptButtons::YesNoCancel, PromptIcon::Question);
        if (answer == PromptAnswer::Cancel)
            return false;
        if (answer == PromptAnswer::Yes && !open->document().save(false))
            return false;
        // Marks the changes as given up, so a later call does not ask about this document again.
        if (answer == PromptAnswer::No)
            open->document().setModified(EditorDocument::kDiscarded);
    }
    return true;
}

} // namespace talvor
