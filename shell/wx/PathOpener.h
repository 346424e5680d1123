#pragma once

#include "project/output/OutputLocation.h"
#include "project/workspace/DocumentHost.h"
#include "shell/RecoveryStore.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class wxFrame;

// What reaches the main frame to be opened: a path (as a workspace or a document by its extension),
// a place an output pane's line names, a compiled class, the paths a later start hands over, and the
// documents a program that ended without asking left for the next start.
namespace talvor {

class FileCommands;
class FrameWorkspace;
struct ShellContext;

class PathOpener {
public:
    // `files` answers the frame's file commands (null before they exist).
    PathOpener(wxFrame& frame, ShellContext& context, FrameWorkspace& workspace,
               std::function<FileCommands*()> files);

    // Opens a path as a workspace or a document by its extension; false when nothing opened.
    bool openPath(const std::string& path);
    // The file at the line, moved by the edits made since the command started; a stack frame's
    // source is looked for below the projects' source roots.
    void openOutputLocation(const OutputLocation& location);
    // A compiled class opens as the read-only source made of it; 0 when it could not be read.
    DocumentHost::DocumentId openClassFile(const std::string& path);
    // A later start handed its paths over: the frame comes to the front, then opens them in order.
    void receiveHandOver(const std::vector<std::string>& paths, std::size_t dropped);
    // Says how many paths given at once were left unopened beyond the limit; nothing for none.
    void tellPathsNotOpened(std::size_t dropped);
    // The documents left in the store are offered back with their text (those whose file now holds
    // the same text are not); the store is emptied.
    void offerRecoveredDocuments(RecoveryStore& store);

private:
    void reopenRecovered(const RecoveryStore::Document& document);

    wxFrame& frame_;
    ShellContext& context_;
    FrameWorkspace& workspace_;
    std::function<FileCommands*()> files_;
};

} // namespace talvor
