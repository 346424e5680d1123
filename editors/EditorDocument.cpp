#include "editors/EditorDocument.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/Clock.h"
#include "platform/SafeFileWrite.h"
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
    replaceText(bytes);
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
    inMemory_ = true;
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
    loading_ = true;
    text_.deleteRange(0, text_.length());
    text_.insertText(0, bytes);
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
}

void EditorDocument::recordStamp() {
    stamp_ = path_.empty() ? std::nullopt : readFileStamp(path_);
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
    if (modified_ == kUnmodified)
        setModified(kModified);
}

bool EditorDocument::write(const std::string& path, std::string* error) {
    if (writes_ != nullptr)
        writes_->beforeWrite(path);
    const bool written = platform::writeFileSafely(path, text_.characters(), error);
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

bool EditorDocument::save(bool askName) {
    std::string target = path_;
    // A file the user may not write is never replaced in place: the save asks for another name.
    if (!askName && !target.empty() && !platform::mayReplaceFile(target))
        askName = true;
    if (askName || target.empty()) {
        SaveDialogRequest request;
        request.initialPath = path_.empty() ? title_ : path_;
        request.filter = "(*.*)|*.*||";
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
        prompter_.inform(formatResourceString(resources::IDS_SAVE_FAILED, {target, error}),
                         PromptIcon::Error);
        return false;
    }
    if (saveAs && writes_ != nullptr)
        writes_->savedAs(oldPath, target);
    return true;
}

bool EditorDocument::writeBackup(const std::string& path, std::string* error) {
    if (inMemory_ || !changedSinceBackup_)
        return false;
    const std::string folder = getDirectoryPart(path);
    if (!folder.empty() && !createDirectoryTree(folder)) {
        if (error != nullptr)
            *error = folder + ": the folder cannot be made";
        return false;
    }
    if (!write(path, error))
        return false;
    changedSinceBackup_ = false;
    return true;
}

EditorDocument::OutsideChange EditorDocument::checkFileChangedOutside(bool silentReload) {
    if (inMemory_ || path_.empty())
        return OutsideChange::None;
    const std::optional<FileStamp> now = readFileStamp(path_);
    if (!now)
        return OutsideChange::Missing;
    if (stamp_ && *now == *stamp_)
        return OutsideChange::None;
    if (silentReload && !isModified())
        return reload() ? OutsideChange::Reloaded : OutsideChange::None;
    if (reloadDeclined_ && declinedStamp_ && *declinedStamp_ == *now)
        return OutsideChange::Declined;
    // The question names its file: it may come over another file's tab.
    const PromptAnswer answer =
        prompter_.ask(loadResourceString(resources::IDS_RELOAD_CHANGED_FILE) + "\n\n" + path_,
                      PromptButtons::YesNo, PromptIcon::Question);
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
