#include "editors/EditorDocument.h"

#include "core/DiskFlushQueue.h"
#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/Clock.h"
#include "platform/SafeFileWrite.h"
#include "project/workspace/ReloadQuestion.h"
#include "resources/StringTable.h"

namespace talvor {

namespace {

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

EditorDocument::EditorDocument(TextModel& text, UserPrompter& prompter)
    : text_(text), prompter_(prompter), clock_([] { return platform::monotonicMilliseconds(); }) {}

EditorDocument::OpenResult EditorDocument::open(const std::string& path, std::string* error) {
    if (!fileExists(path))
        return OpenResult::Missing;
    std::string bytes;
    if (!readRegularFile(path, bytes, error))
        return OpenResult::Failed;
    TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    encoding_ = decoded.wellFormed ? decoded.kind : TextEncoding::Kind::Bytes;
    // Typing into text whose bytes its mark does not describe would make a file of two encodings.
    readOnlyReason_ = decoded.wellFormed ? std::string()
                                         : formatResourceString(resources::IDS_MALFORMED_ENCODING,
                                                                {path, TextEncoding::name(decoded.kind)});
    replaceText(decoded.text);
    bindToFile(path);
    markLoaded();
    return OpenResult::Opened;
}

void EditorDocument::markLoaded() {
    modified_ = kUnmodified;
    changedSinceBackup_ = false;
    if (observer_ != nullptr)
        observer_->savePointSet();
    notifyTitle();
}

void EditorDocument::openFromMemory(std::string_view bytes, const std::string& name) {
    replaceText(bytes);
    path_.clear();
    title_ = name;
    origin_.clear();
    inMemory_ = true;
    encoding_ = TextEncoding::Kind::Bytes;
    readOnlyReason_.clear();
    stamp_.reset();
    markLoaded();
}

bool EditorDocument::reload(std::string* error) {
    if (path_.empty())
        return false;
    std::string failure;
    const OpenResult result = open(path_, &failure);
    if (result == OpenResult::Opened)
        return true;
    if (error != nullptr)
        *error = result == OpenResult::Missing ? path_ + ": no such file" : failure;
    return false;
}

void EditorDocument::replaceText(std::string_view bytes) {
    // The control hands each insertion to its modification event as a wide-character copy, twice:
    // a 50 MB file inserted at once took 400 MB more for that moment. Pieces of about a megabyte,
    // each ended after a line end (never inside a character or a CR LF), keep that small.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    loading_ = true;
    text_.deleteRange(0, text_.length());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.size();
        if (bytes.size() - at > kPiece) {
            const std::size_t lineEnd = bytes.find('\n', at + kPiece);
            if (lineEnd != std::string_view::npos)
                end = lineEnd + 1;
        }
        text_.insertText(static_cast<int>(at), bytes.substr(at, end - at));
        at = end;
    }
    loading_ = false;
    changedAtMs_ = clock_();
    if (observer_ != nullptr)
        observer_->textReplaced();
}

void EditorDocument::bindToFile(const std::string& path) {
    path_ = path;
    title_ = fileNameOf(path);
    inMemory_ = false;
    recordStamp();
    reloadDeclined_ = false;
    declinedStamp_.reset();
    missingTold_ = false;
}

void EditorDocument::recordStamp() {
    stamp_ = path_.empty() ? std::nullopt : readFileStamp(path_);
}

void EditorDocument::setRecordedStamp(const FileStamp& stamp) {
    stamp_ = stamp;
    reloadDeclined_ = false;
    declinedStamp_.reset();
}

void EditorDocument::setOrigin(const std::string& origin) {
    origin_ = origin;
    notifyTitle();
}

void EditorDocument::setTitle(const std::string& title) {
    title_ = title;
    notifyTitle();
}

void EditorDocument::setPath(const std::string& path) {
    path_ = path;
    title_ = fileNameOf(path);
    inMemory_ = false;
    notifyTitle();
}

void EditorDocument::setModified(int state) {
    const bool changed = state != modified_;
    modified_ = state;
    if (state != kUnmodified)
        changedSinceBackup_ = true;
    if (changed)
        notifyTitle();
}

void EditorDocument::notifyTitle() {
    if (observer_ != nullptr)
        observer_->titleChanged(title_, isModified());
}

void EditorDocument::textChanged() {
    if (loading_)
        return;
    changedAtMs_ = clock_();
    changedSinceBackup_ = true;
    saveFailureTold_ = false;
    if (modified_ == kUnmodified)
        setModified(kModified);
}

bool EditorDocument::write(const std::string& path, std::string* error) {
    std::string encoded;
    if (encoding_ != TextEncoding::Kind::Bytes &&
        !TextEncoding::encode(text_.characters(), encoding_, encoded)) {
        if (error != nullptr)
            *error = path + ": the text holds bytes that are no characters, which " +
                     TextEncoding::name(encoding_) + " cannot hold";
        return false;
    }
    if (writes_ != nullptr)
        writes_->beforeWrite(path);
    // Saves run on the UI thread: the wait for the disk goes to the flush queue's thread.
    const bool written = platform::writeFileSafely(
        path, encoding_ == TextEncoding::Kind::Bytes ? text_.characters() : std::string_view(encoded), error,
        platform::DiskWait::Later);
    if (written)
        DiskFlushQueue::global().add(path);
    if (writes_ != nullptr)
        writes_->afterWrite(path, written, written ? readFileStamp(path) : std::nullopt);
    return written;
}

bool EditorDocument::saveTo(const std::string& path, std::string* error) {
    if (!write(path, error))
        return false;
    bindToFile(path);
    if (observer_ != nullptr)
        observer_->savePointSet();
    modified_ = kUnmodified;
    notifyTitle(); // the title may have moved with the path
    return true;
}

bool EditorDocument::changedOutsideUnseen() const {
    if (inMemory_ || path_.empty() || !stamp_)
        return false;
    const std::optional<FileStamp> now = readFileStamp(path_);
    // Gone from disk: the save makes it again; a folder in its place: the write says so. A reload
    // declined earlier kept the editor's text, not leave to write over the disk's: it asks all the
    // same.
    return now && *now != *stamp_ && !isDirectory(path_);
}

bool EditorDocument::confirmOverwrite(bool& reloaded) {
    reloaded = false;
    if (!changedOutsideUnseen())
        return true;
    const Asking asking(asking_);
    const PromptAnswer answer =
        prompter_.ask(formatResourceString(resources::IDS_SAVE_CHANGED_OUTSIDE, {path_}),
                      PromptButtons::YesNoCancel, PromptIcon::Exclamation);
    if (answer == PromptAnswer::Yes)
        return true;
    if (answer == PromptAnswer::No) {
        std::string error;
        reloaded = reload(&error);
        if (!reloaded)
            prompter_.inform(formatResourceString(resources::IDS_OPEN_FAILED, {path_, error}),
                             PromptIcon::Error);
    }
    return false;
}

bool EditorDocument::save(bool askName) {
    std::string target = path_;
    if (!askName && !target.empty()) {
        std::string why;
        if (!platform::mayReplaceFile(target, &why)) {
            // A file the user may not write is never replaced in place: the user hears why, then
            // chooses another name.
            prompter_.inform(
                formatResourceString(resources::IDS_SAVE_ELSEWHERE, {target, reasonWithoutPath(why, target)}),
                PromptIcon::Exclamation);
            askName = true;
        } else {
            bool reloaded = false;
            if (!confirmOverwrite(reloaded))
                return reloaded; // the text now is the file's: nothing is left to save
        }
    }
    if (askName || target.empty()) {
        SaveDialogRequest request;
        request.initialPath = path_.empty() ? title_ : path_;
        request.filter = "(*.*)|*.*||";
        request.title = loadResourceStringWithName(resources::IDS_SAVE_S_AS, title_);
        const std::optional<std::string> chosen = prompter_.chooseSavePath(request);
        if (!chosen || chosen->empty())
            return false;
        target = *chosen;
    }
    const std::string oldPath = path_;
    const bool saveAs = target != oldPath;
    if (saveAs && writes_ != nullptr && !writes_->prepareSaveAs(oldPath, target))
        return false;
    std::string error;
    if (!saveTo(target, &error)) {
        prompter_.inform(formatResourceString(resources::IDS_DOCUMENT_NOT_SAVED,
                                              {target, reasonWithoutPath(error, target)}),
                         PromptIcon::Error);
        saveFailureTold_ = true;
        return false;
    }
    if (saveAs && writes_ != nullptr)
        writes_->savedAs(oldPath, target);
    return true;
}

bool EditorDocument::writeBackup(const std::string& path, std::string* error) {
    if (inMemory_ || !changedSinceBackup_)
        return false;
    // One try per change: a failure is told once and tried again after the next change.
    changedSinceBackup_ = false;
    const std::string folder = getDirectoryPart(path);
    std::string why;
    if ((folder.empty() || createDirectoryTree(folder, &why)) && write(path, &why))
        return true;
    // The failed save of this text named its cause already (a full disk fails both alike).
    if (error != nullptr)
        *error = saveFailureTold_ ? std::string() : why;
    return false;
}

EditorDocument::OutsideChange EditorDocument::checkFileChangedOutside(bool silentReload) {
    // A question of this document is open (a check that the folder watcher started meanwhile): the
    // one open answers for it.
    if (inMemory_ || path_.empty() || asking_)
        return OutsideChange::None;
    const Asking asking(asking_);
    const std::optional<FileStamp> now = readFileStamp(path_);
    const bool folder = now && isDirectory(path_);
    if (!now || folder) {
        // Gone from disk, or a folder in its place (nothing to reload from): the text is now the only
        // copy. Marked modified, so that the close and the exit ask, and told once; a document that
        // never had its file has nothing to tell.
        if (!stamp_ || missingTold_)
            return OutsideChange::Missing;
        missingTold_ = true;
        if (modified_ == kUnmodified)
            setModified(kModified);
        prompter_.inform(formatResourceString(folder ? resources::IDS_FILE_REPLACED_BY_FOLDER
                                                     : resources::IDS_FILE_DELETED_OUTSIDE,
                                              {path_}),
                         PromptIcon::Exclamation);
        return OutsideChange::Missing;
    }
    missingTold_ = false;
    if (stamp_ && *now == *stamp_)
        return OutsideChange::None;
    if (silentReload && !isModified())
        return reload() ? OutsideChange::Reloaded : OutsideChange::None;
    if (reloadDeclined_ && declinedStamp_ && *declinedStamp_ == *now)
        return OutsideChange::Declined;
    const PromptAnswer answer =
        prompter_.ask(reloadQuestion(path_, isModified()), PromptButtons::YesNo, PromptIcon::Question);
    if (answer == PromptAnswer::Yes) {
        std::string error;
        if (reload(&error))
            return OutsideChange::Reloaded;
        prompter_.inform(formatResourceString(resources::IDS_OPEN_FAILED, {path_, error}), PromptIcon::Error);
        return OutsideChange::Asked;
    }
    reloadDeclined_ = true;
    declinedStamp_ = now;
    return OutsideChange::Declined;
}

bool EditorDocument::queryClose() {
    if (modified_ != kModified)
        return true;
    const Asking asking(asking_);
    const PromptAnswer answer =
        prompter_.ask(formatResourceString(resources::IDS_SAVE_FILE_QUESTION, {title_}),
                      PromptButtons::YesNoCancel, PromptIcon::Question);
    if (answer == PromptAnswer::Cancel)
        return false;
    if (answer == PromptAnswer::No) {
        setModified(kDiscarded);
        return true;
    }
    return save(false);
}

} // namespace talvor
