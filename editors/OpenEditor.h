#pragma once

#include "editors/EditorDocument.h"
#include "project/workspace/Bookmark.h"
#include "project/workspace/DocumentHost.h"

#include <cstdint>
#include <string>

// One open editor as the registry of open documents sees it: its document and what its view can do.
// The wx document and view implement it; tests implement it over a text model in memory.
namespace talvor {

class OpenEditor {
public:
    virtual ~OpenEditor() = default;

    virtual EditorDocument& document() = 0;
    virtual DocumentHost::Kind kind() const { return DocumentHost::Kind::Editor; }
    // The caret's line, from 0; the caret goes to the start of the line, which is made visible.
    virtual int caretLine() = 0;
    virtual void gotoLine(int line) = 0;
    // The caret to the column of the line (tabs expanded); nothing when either is negative.
    virtual void gotoLineColumn(int line, int /*column*/) { gotoLine(line); }
    // Selects [start, end) (positions of the document's text) and makes it visible.
    virtual void selectRange(int /*start*/, int /*end*/) {}
    // How the editor indents a level: its width in columns and whether with tabs.
    virtual int indentWidth() { return 4; }
    virtual bool indentsWithTabs() { return false; }
    // Brings the styles of the whole text up to date (an edit about to read them).
    virtual void restyle() {}
    virtual bool isActive() = 0;
    virtual void activate() = 0;
    // Typing is refused from now on: the text comes from where it cannot be written back.
    virtual void makeReadOnly() {}
    // Closes the editor's frames and deletes it, without asking (the registry asked before).
    virtual void closeNow() = 0;
    // Re-parses the editor's text into its item's source model; false when the view parses none.
    virtual bool reparse() { return false; }
    // Collapses (or expands) the fold block owning the 0-based line, one way only; false when the
    // editor folds nothing or nothing changed.
    virtual bool foldBlockAt(int /*line*/, bool /*collapse*/) { return false; }
    // A position or 0-based line reported at `timeMs` (platform::monotonicMilliseconds), mapped onto
    // the text as it is now; false when the editor keeps no record of its changes.
    virtual bool gotoReportedPosition(int /*position*/, std::uint64_t /*timeMs*/) { return false; }
    virtual bool gotoReportedLine(int /*line*/, std::uint64_t /*timeMs*/) { return false; }
    // The workspace's bookmark of this file (line from 1) is shown in the view.
    virtual void showBookmark(Bookmark& /*bookmark*/) {}
    // The bookmark is about to be deleted: its marker goes.
    virtual void hideBookmark(Bookmark& /*bookmark*/) {}
};

// Opens new editors: the shell's document manager, or a test's fake. The editor it returns is
// registered already.
class EditorOpener {
public:
    virtual ~EditorOpener() = default;
    // Opens the file in a new editor chosen by its extension; nullptr when it could not be opened.
    virtual OpenEditor* openPath(const std::string& path) = 0;
    // Opens bytes that exist only in memory under the name ("ARCHIVE!/ENTRY").
    virtual OpenEditor* openBytes(std::string bytes, const std::string& name) = 0;
};

} // namespace talvor
