#pragma once

#include "core/RefCount.h"
#include "project/model/AdmCustomFile.h"
#include "project/workspace/DocumentHost.h"

#include <optional>
#include <string>

namespace talvor {

class SourceFileInfo;

// A file item. Kinds: 0 a file below a source root, 1 an external file of the workspace's group,
// 2 a loose file outside every project, 3 a file below the output folder, 4 a file below the web
// root. Java files below a source root (and loose ones) carry their source model.

struct ProjectServices;
class UserPrompter;

class AdmFile : public AdmCustomFile {
public:
    enum Kind : int { kSourceFile = 0, kExternalFile = 1, kLooseFile = 2, kOutputFile = 3, kWebFile = 4 };

    AdmFile(AdmProject* project, AdmBase* parent, int kind);
    ~AdmFile() override;

    int getKind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }
    // Also creates the source model, or gives it the new path.
    void setFileName(const std::string& fileName) override;
    // Attaches the source model the file's kind and extension call for (none for other files).
    void createSourceModel();
    const antlr_improved::RefCount<SourceFileInfo>& getSourceModel() const { return sourceModel_; }

    DocumentHost::DocumentId getDocument() const { return document_; }
    void setDocument(DocumentHost::DocumentId document) { document_ = document; }

    // Whether the file holds binary data; decided once. Bytes below 128 other than tab, line feed
    // and carriage return are binary; bytes from 128 are text when they form valid UTF-8. A file
    // that cannot be read counts as text.
    bool isBinary();
    // The file's state on disk; nothing when it cannot be read.
    std::optional<FileStamp> getFileStamp() const;
    // The state on disk of any file; nothing when it cannot be read.
    static std::optional<FileStamp> stampOfPath(const std::string& path);

    // Opens (or brings forward) the file in an editor; 0 when it is missing or cannot be edited.
    // A file changed on disk since the document read it is reloaded, silently or after a question.
    DocumentHost::DocumentId open(ProjectServices& services);

    // Re-parses the model from disk when it is older than the file (a Java document open in an
    // editor re-parses its own text with throughEditor). False when the editor's re-parse failed.
    bool reparseIfModified(bool throughEditor, bool onlyIfOutdated);
    // Hands the model to the project's queued background parse (an open document with its text),
    // so the UI thread does not parse it. False when there is nothing to parse or the project is
    // stopping. UI thread.
    bool queueParse();
    // The model takes the item's current path.
    bool rebindModelPath();
    // Whether the class file of the file's first top-level class exists in outputFolder and is not
    // older than the file. Non-Java files are current.
    bool areClassFilesCurrent(const std::string& outputFolder);
    // Compiles this Java file alone in the build pane; true when javac was started.
    bool compile(ProjectServices& services);

protected:
    void pathChanged(const std::string& oldPath) override;

private:
    // A queued parse of the model is dropped: the model goes or is replaced.
    void forgetQueuedParse();

    int kind_;
    int textKind_ = 0; // 0 unknown, 1 text, 2 binary
    DocumentHost::DocumentId document_ = 0;
    bool parseQueued_ = false;
    antlr_improved::RefCount<SourceFileInfo> sourceModel_;
};

} // namespace talvor
