/*
 * Ties a file item to its source model, its editor document and the compiler. Setting the file
 * name creates the model that the kind and extension call for, or moves the existing one to the
 * new path. Parsing then goes one of three ways: through the editor for an open document, directly
 * from disk, or through the project's background queue. Changes made here to the model's path and
 * contents outside a parse take the global symbols write lock. An item's document id of 0 means
 * that no document is attached.
 */
#include "project/model/AdmFile.h"

#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/SingleLock.h"
#include "project/build/JavacCommand.h"
#include "project/build/ToolRunner.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/output/OutputSink.h"
#include "project/workspace/ReloadQuestion.h"
#include "project/workspace/Utf8TextProbe.h"
#include "resources/StringTable.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/SourceModelPicker.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

namespace {

constexpr std::size_t kProbeBlock = 4096;

// Archives are turned away by open, which has no editor for them.
bool isArchiveExtension(const std::string& extension) {
    return isSameExtension(extension, ".jar") || isSameExtension(extension, ".war");
}

} // namespace

AdmFile::AdmFile(AdmProject* project, AdmBase* parent, int kind)
    : AdmCustomFile(project, parent), kind_(kind) {}

// The queued parse is withdrawn first, while the item still holds the model that identifies it.
// Marking the model dropped tells other holders of the reference that its file item is gone.
AdmFile::~AdmFile() {
    forgetQueuedParse();
    if (sourceModel_)
        sourceModel_->markDropped();
    AdmProject* project = getProject();
    DocumentHost* documents = project != nullptr ? project->services().documents : nullptr;
    // Whether or not it is the document's first item: a dangling link would outlive it.
    if (documents != nullptr && document_ != 0)
        documents->forgetItem(document_, this);
}

// The display name of a file includes its extension, unlike the one setFullPath derives. A change
// of model kind, such as from a Java source to a page, empties sourceModel_, so the code below
// creates a fresh one. Within the same kind the model stays and only its path moves.
void AdmFile::setFileName(const std::string& fileName) {
    AdmCustomFile::setFileName(fileName);
    name_ = fileName;
    if (sourceModel_ &&
        SourceModelPicker::kindOfModel(*sourceModel_) != SourceModelPicker::kindOf(fileName)) {
        // A new extension may call for another kind of model: the old one's symbols go with it.
        forgetQueuedParse();
        // The model is cleared as well as released, because others may still hold a reference to
        // it. The lock ends with this block, before rebindModelPath takes it again.
        sourceModel_->markDropped();
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        sourceModel_->clear(false);
        sourceModel_ = antlr_improved::RefCount<SourceFileInfo>();
    }
    if (!sourceModel_) {
        createSourceModel();
        return;
    }
    rebindModelPath();
}

// Only source and web files of a project, and loose files without a parent, get a model; external
// and output files have none. Calling it again with a model present does nothing.
void AdmFile::createSourceModel() {
    if (sourceModel_)
        return;
    AdmProject* project = getProject();
    const bool inProject = project != nullptr && (kind_ == kSourceFile || kind_ == kWebFile);
    const bool loose = project == nullptr && kind_ == kLooseFile && getParent() == nullptr;
    if (!inProject && !loose)
        return;
    // A web root holds the pages; a Java file there is no source of the project.
    if (kind_ == kWebFile && SourceModelPicker::kindOf(getFileName()) != SourceModelPicker::Kind::Markup)
        return;
    // The picker returns nothing for a file name it has no model for, which is normal for other
    // files.
    sourceModel_ = SourceModelPicker::create(getFileName());
    if (!sourceModel_)
        return;
    // A loose file has no project and so no package manager to resolve names with; it is marked
    // standalone instead.
    if (loose)
        sourceModel_->isStandalone = true;
    else if (auto* java = dynamic_cast<JavaSourceFile*>(sourceModel_.get()))
        java->setPackageManager(&project->getPackageManager());
    rebindModelPath();
}

// Both changes happen under one lock, so a reader holding it sees the new path together with the
// model's departure from editor text. A file without a model is left alone, and the result is true
// either way.
bool AdmFile::rebindModelPath() {
    if (sourceModel_) {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        sourceModel_->setPath(String(getPath()));
        sourceModel_->leaveEditorText();
    }
    return true;
}

// The verdict is cached in textKind_, including the one for an unreadable file, so later changes
// on disk do not alter it.
bool AdmFile::isBinary() {
    if (textKind_ != 0)
        return textKind_ == 2;
    Utf8TextProbe probe;
    const int fd = ::open(getPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        textKind_ = 1; // unreadable counts as text
        return false;
    }
    std::array<char, kProbeBlock> block{};
    for (;;) {
        // A read interrupted by a signal is repeated, since it says nothing about the content.
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Ends at the end of the file, on a read error, or as soon as the probe rejects a block,
        // so a large binary file is seldom read in full.
        if (got <= 0 || !probe.feed(std::string_view(block.data(), static_cast<std::size_t>(got))))
            break;
    }
    ::close(fd);
    textKind_ = probe.isText() ? 1 : 2;
    return textKind_ == 2;
}

std::optional<FileStamp> AdmFile::getFileStamp() const {
    return readFileStamp(getPath());
}

std::optional<FileStamp> AdmFile::stampOfPath(const std::string& path) {
    return readFileStamp(path);
}

// The checks run from cheap refusals to the real opening: missing file, archive, class file, then
// editor. Each refusal tells the user why and returns 0, while a missing document host returns 0
// silently.
DocumentHost::DocumentId AdmFile::open(ProjectServices& services) {
    const std::string path = getPath();
    if (!readFileStamp(path)) {
        services.prompter.inform(formatResourceString(resources::IDS_FILE_NOT_FOUND, {path}),
                                 PromptIcon::Error);
        return 0;
    }
    if (isArchiveExtension(getFileExtension(path))) {
        services.prompter.inform(loadResourceString(resources::IDS_FILE_CANNOT_BE_EDITED),
                                 PromptIcon::Exclamation);
        return 0;
    }
    // Class files go to a separate handler when one is set. Its result is returned but not kept in
    // document_, so this item does not treat that document as its own.
    if (getFileExtension(path) == ".class") {
        if (!services.openClassFile) {
            services.prompter.inform(loadResourceString(resources::IDS_FILE_CANNOT_BE_EDITED),
                                     PromptIcon::Exclamation);
            return 0;
        }
        return services.openClassFile(path);
    }
    DocumentHost* documents = services.documents;
    if (documents == nullptr)
        return 0;
    AdmProject* project = getProject();
    const DocumentHost::DocumentId document =
        documents->open(path, project != nullptr ? project->getName() : "", this);
    if (document == 0)
        return 0;
    // Several items can share one document, and the first one stays its item; a later one only
    // remembers the id. The destructor therefore has to deregister in both cases.
    document_ = document;
    if (documents->item(document) == nullptr)
        documents->setItem(document, this);
    // Changed outside the program: another time (to the nanosecond), size or file. Only a document
    // without unsaved changes reloads without a question: reloading one throws its changes away.
    const std::optional<FileStamp> recorded = documents->recordedStamp(document);
    const std::optional<FileStamp> current = readFileStamp(path);
    // Compared only when both stamps are known; a document without a recorded stamp or a file that
    // just vanished raises no question.
    if (recorded && current && !(*recorded == *current)) {
        const bool modified = documents->isModified(document);
        if (services.silentReload && !modified) {
            documents->reload(document);
        } else if (services.prompter.ask(reloadQuestion(path, modified), PromptButtons::YesNo,
                                         PromptIcon::Question) == PromptAnswer::Yes) {
            documents->reload(document);
            documents->setReloadDeclined(document, false);
        } else {
            // The refusal is recorded on the document, and a later Yes to the question clears it
            // again.
            documents->setReloadDeclined(document, true);
        }
    }
    return document;
}

// True covers more than a finished parse: files without a model, output files, pending JDK
// packages and a failed parse from disk also give it. Only the editor's own re-parse can return
// false. With throughEditor false, a document open in an editor is left as it is.
bool AdmFile::reparseIfModified(bool throughEditor, bool onlyIfOutdated) {
    (void)onlyIfOutdated; // the driver itself parses only a file whose state differs from its model's
    if (!sourceModel_ || kind_ == kOutputFile)
        return true;
    AdmProject* project = getProject();
    DocumentHost* documents = project != nullptr ? project->services().documents : nullptr;
    if (documents != nullptr && document_ != 0 && documents->kind(document_) == DocumentHost::Kind::Editor) {
        // The editor keeps the model of an open file from its own text.
        return throughEditor ? documents->reparse(document_) : true;
    }
    if (!isEditorSourceExtension(getFileExtension(getFileName())))
        return true;
    // The model must have the current path before parseFile reads from it, for instance after a
    // parent folder was renamed.
    rebindModelPath();
    // A Java parse waits for the JDK's packages; until they are in, the project's first background
    // parse takes the file, so no caller here blocks on them. A page needs none.
    auto* java = dynamic_cast<JavaSourceFile*>(sourceModel_.get());
    // The wait of 0 only polls the event and returns at once. A Java model without a package
    // manager, as in a loose file, has nothing to wait for and is parsed directly.
    PackageManager* manager = java != nullptr ? java->getPackageManager() : nullptr;
    if (manager != nullptr && !manager->getCorePackagesReady().wait(0))
        return true;
    // The stamp is taken before parsing, so a write during the parse leaves the model with the
    // older time and not a newer one than its text. Nanoseconds become whole seconds: 5900000000
    // gives 5. An unreadable file gives 0.
    const std::optional<FileStamp> stamp = readFileStamp(getPath());
    try {
        sourceModel_->parseFile(project != nullptr ? project->services().tabWidth : 4,
                                project != nullptr ? &project->getStopSync() : nullptr,
                                stamp ? stamp->modifiedNs / 1000000000LL : 0);
    } catch (const std::runtime_error& failure) {
        // A runtime error from the parser is logged and goes no further, so one bad file does not
        // stop a caller that walks many.
        TLOG_WARNING(logcat::ParseJavaCode, failure.what());
    }
    return true;
}

// The snapshot is taken here on the UI thread, so the background parse need not touch the
// document. parseQueued_ is set only once the queue has accepted the target.
bool AdmFile::queueParse() {
    AdmProject* project = getProject();
    if (project == nullptr)
        return false;
    std::optional<ProjectParseThreads::Target> target =
        ProjectParseThreads::snapshotFile(*this, project->services().documents);
    if (!target || !project->getParseThreads().queue(std::move(*target)))
        return false;
    parseQueued_ = true;
    return true;
}

// Must run before sourceModel_ is replaced, because the queue finds the entry by its model.
// parseQueued_ means that a parse was queued at some time, not that it is still waiting: finishing
// one does not clear it.
void AdmFile::forgetQueuedParse() {
    AdmProject* project = getProject();
    if (parseQueued_ && project != nullptr && sourceModel_)
        project->getParseThreads().forget(*sourceModel_);
    parseQueued_ = false;
}

// The model is refreshed first, since the expected class file follows from the package and class
// names in the current text. Only the first top-level class is checked, not nested or further
// ones.
bool AdmFile::areClassFilesCurrent(const std::string& outputFolder) {
    if (!isSameExtension(getFileExtension(getFileName()), ".java"))
        return true;
    reparseIfModified(true, true);
    if (!sourceModel_)
        return true;
    std::string classPath;
    {
        // The lock covers the walk over the symbols and ends before the file stamps are read, so
        // disk access does not hold up others waiting for it.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const auto& symbol : sourceModel_->classes.symbols()) {
            auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
            // Nested classes have another class as parent and are skipped, as are symbols that are
            // no classes.
            if (cls == nullptr || cls->getParent() != sourceModel_.get())
                continue;
            // Without an output folder javac writes the classes beside the sources.
            classPath = outputFolder.empty() ? getDirectoryPart(getPath()) : outputFolder + "/";
            // For package a.b, class Foo and output folder /w/out the result is
            // /w/out/a/b/Foo.class. Without an output folder the source's directory is used as it
            // is, and the package parts are left out.
            for (std::u16string_view part : sourceModel_->packageName.parts()) {
                if (!outputFolder.empty())
                    classPath += String(part).toStdString() + "/";
            }
            classPath += cls->name.toStdString() + ".class";
            break;
        }
    }
    // A source that declares no class has no class file to miss, so it counts as current.
    if (classPath.empty())
        return true;
    const std::optional<FileStamp> source = readFileStamp(getPath());
    const std::optional<FileStamp> compiled = readFileStamp(classPath);
    // A missing class file means out of date, and so does an unreadable source. Equal times count
    // as current.
    return compiled && source && source->modifiedNs <= compiled->modifiedNs;
}

// The document gets its new path before the re-parse, which may run through the editor. Only files
// below a source root are parsed again here.
void AdmFile::pathChanged(const std::string& oldPath) {
    (void)oldPath;
    AdmProject* project = getProject();
    DocumentHost* documents = project != nullptr ? project->services().documents : nullptr;
    if (documents != nullptr && document_ != 0)
        documents->setPath(document_, getPath());
    if (kind_ == kSourceFile)
        reparseIfModified(true, true);
}

// Unsaved changes are saved first, because javac reads the file from disk and not from the editor.
bool AdmFile::compile(ProjectServices& services) {
    DocumentHost* documents = services.documents;
    if (documents != nullptr && document_ != 0 && documents->isModified(document_))
        documents->save(document_, false);
    if (services.output != nullptr)
        services.output->show(OutputPane::Build);
    AdmProject* project = getProject();
    // Without a project there is neither a JDK profile nor an output folder to compile with.
    if (project == nullptr) {
        services.prompter.inform(loadResourceString(resources::IDS_NO_PROJECT_FOR_FILE), PromptIcon::Error);
        return false;
    }
    const AdmCompiler* jdk = project->getCompiler();
    if (jdk == nullptr)
        return false;
    if (!project->getClassesDir().empty())
        createDirectoryTree(project->getClassesDir());
    // The result tells whether javac was started, not whether the file compiled.
    return JavacCommand::start(*project, *jdk, {getPath()},
                               ">" + loadResourceString(resources::IDS_START_COMPILING) + " [" +
                                   getFileName() + "] ...\n",
                               services);
}

} // namespace talvor
