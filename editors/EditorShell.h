#pragma once

#include "project/model/UserPrompter.h"
#include "project/workspace/DocumentHost.h"

#include <optional>
#include <string>

// What the editors need of the main frame: its status-bar panes and progress bar, the text of a
// document's tab, bringing a document to the front and the frame's own commands. The frame
// implements it; tests fake it. UI thread only.
namespace talvor {

// The status-bar panes an active editor view fills. Message is the frame's message field, where an
// empty text shows the frame's idle text.
enum class EditorStatusPane { Position, Style, FoldLevel, Overtype, Message };

class EditorShell {
public:
    virtual ~EditorShell() = default;

    virtual void setStatusText(EditorStatusPane pane, const std::string& text) = 0;
    // A long task's progress in the status bar: started with its range, stepped, ended with its final
    // text (empty: the idle text), which a job still running keeps from showing.
    virtual void startProgress(const std::string& text, int range) = 0;
    virtual void stepProgress(int position) = 0;
    virtual void endProgress(const std::string& finalText) = 0;
    // The tab of the document shows this text (the title, "*" appended while modified).
    virtual void setTabText(DocumentHost::DocumentId document, const std::string& text) = 0;
    // Brings the document's frame to the front and gives its view the focus.
    virtual void activate(DocumentHost::DocumentId document) = 0;
    // Runs one of the frame's menu commands as if chosen ("Line Number" of the View menu).
    virtual void runFrameCommand(int commandId) = 0;
    virtual UserPrompter& prompter() = 0;
    // The go-to-line dialog: a line from 1 to `lineCount`, starting at `current`; nothing when
    // cancelled.
    virtual std::optional<int> askLineNumber(int current, int lineCount, const std::string& prompt) = 0;
};

} // namespace talvor
