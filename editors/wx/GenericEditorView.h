#pragma once

#include "editing/BracketScanner.h"
#include "editing/CompletionListSize.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"
#include "editors/EditorCommands.h"
#include "editors/EditorServices.h"
#include "editors/FileIndentation.h"
#include "editors/ModificationLog.h"
#include "editors/search/SearchView.h"
#include "editors/wx/BookmarkMarkers.h"
#include "editors/wx/ControlViewState.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/Bookmark.h"
#include "symbols/MarkupTags.h"

#include <wx/docview.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class wxMenu;
class wxStyledTextEvent;
class wxMouseEvent;
class wxKeyEvent;
class wxAuiMDIParentFrame;

// The view of every editor: a wx view whose window (a GenericEditorWindow, an EditorViewBase) fills
// an MDI child frame. It sets the control up for its language when the document's text is in, answers
// the control's notifications through virtual handlers the language views override, keeps the
// document's modified state and tab text in step, and runs the idle work. UI thread only. The look
// every editor shares is GenericControlSetup's; the set-up and the settings' changes are in
// GenericEditorViewSetup.cpp, the commands and context menus in GenericEditorViewCommands.cpp.
namespace talvor {

class ControlSearchView;
class EditorDoc;
class GenericEditorWindow;

class GenericEditorView : public wxView {
public:
    // Markers, indicators and margins the editors define.
    static constexpr int kBookmarkMarker = 1;
    static constexpr int kCurrentLineMarker = 6;
    static constexpr int kBreakpointMarker = 7;
    static constexpr int kOccurrenceIndicator = 8;
    static constexpr int kErrorIndicator = 9;
    static constexpr int kLineNumberMargin = 0;
    static constexpr int kBookmarkMargin = 1;
    static constexpr int kFoldMargin = 2;
    static constexpr int kLineNumberStyle = 33;
    static constexpr int kCallTipStyle = 38;

    GenericEditorView();
    ~GenericEditorView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    EditorControl& control();
    EditorDoc* editorDoc() const;
    GenericEditorWindow* window() const { return window_; }
    EditorServices& services() const;
    const CGlobalSetting& settings() const;
    bool initialised() const { return initialised_; }

    // The set-up, once the file's text is in the control; language views call it first.
    virtual void setUp();
    // The document's title or modified mark changed: the frame's tab follows.
    void updateTabTitle(const std::string& title, bool modified);
    // The document's whole text was replaced (open, reload): undo history dropped, bookmarks
    // re-placed at their recorded lines.
    void textReplaced();

    // Applies the indent settings (tab width, indent, tabs, backspace unindent, tab indents, smart
    // Home) to the control.
    void applyIndentSettings();
    // Line-end mode as the first line ends (CR LF, CR, LF); a text without a line end keeps the mode.
    void setEolModeFromText();
    // Whether the first 4096 bytes hold only text characters (tab, LF, CR, printable ASCII, and whole
    // multi-byte UTF-8 characters); otherwise the document is no text file and the user is told.
    bool checkTextCharacters();
    void fitLineNumberMargin();
    void showLineNumbers(bool on);
    // What the Options dialog changed that an open view shows.
    struct SettingsChange {
        bool indent = false;   // tab and indent, smart keys, the highlight colours and marker 6
        bool keywords = false; // keyword lists
        bool styles = false;   // text styles, with the line numbers' face and size
    };
    // Reads the changed settings again.
    void applyEditorSettings(const SettingsChange& what);
    // The View menu's five flags as the settings hold them now: white space, line ends, line
    // numbers, occurrence marks, the current-line marker.
    void applyViewFlags(const CGlobalSetting& flags);

    // The language views' hooks; the generic view does nothing in them (or the default said).
    virtual void appendContextMenuItems(wxMenu&) {}
    virtual void appendMarginContextMenuItems(wxMenu&) {}
    virtual BracketScanner::StyleFilter bracketStyleFilter() const { return {}; }
    virtual void cancelCallTip();
    virtual void commentSelection() {}
    virtual void uncommentSelection() {}
    virtual void setupStyles();
    virtual void setupKeywords() {}
    // Parses the text again (the tab width the parse counts columns with changed); false when the
    // view parses nothing.
    virtual bool reparse() { return false; }
    // Whether the view knows the methods of its text (Look in "Current Method" searches it), and the
    // text range of the method around the caret (none outside every method).
    virtual bool javaAware() const { return false; }
    virtual std::optional<std::pair<int, int>> methodRangeAtCaret() { return std::nullopt; }
    virtual void onIdle();
    virtual void paragraphUp();
    virtual void paragraphDown();
    // Gives the lines the indentation of the line before `first` (0 on the first line); the caret
    // goes to the end of the indentation of `last`.
    void autoIndentLines(int first, int last);

    // Notifications of the control (forwarded by the window).
    virtual void onCharAdded(wxStyledTextEvent& event);
    virtual void onSavePointReached(wxStyledTextEvent& event);
    virtual void onSavePointLeft(wxStyledTextEvent& event);
    virtual void onDoubleClick(wxStyledTextEvent& event);
    virtual void onUpdateUI(wxStyledTextEvent& event);
    virtual void onModified(wxStyledTextEvent& event);
    virtual void onMarginClick(wxStyledTextEvent& event);
    virtual void onNeedShown(wxStyledTextEvent& event);
    virtual void onDwellStart(wxStyledTextEvent& event);
    virtual void onDwellEnd(wxStyledTextEvent& event);
    virtual void onSetFocus();
    virtual void onKillFocus();
    // True consumes the press.
    virtual bool onMousePress(wxMouseEvent& event);
    // A key went down, before the control acts on it; true consumes it.
    virtual bool onKeyDown(wxKeyEvent&) { return false; }
    // A completion list closed with an entry; the language views insert it themselves.
    virtual void onAutoCompleteSelection(EditorControlEvent&) {}
    virtual void onCallTipClick(wxStyledTextEvent&) {}
    // After each paint of the text (a scroll repaints it).
    virtual void onPainted(wxStyledTextEvent&) {}

    // The editing commands (ids of the command table), run from menus, keys, toolbar and the
    // context menu; registered with the program's command registry while the view is active.
    struct Command {
        std::function<void()> run;
        std::function<bool()> enabled; // empty: always
    };
    const std::map<unsigned, Command>& commands() const { return commands_; }
    bool commandEnabled(unsigned id) const;
    bool runCommand(unsigned id);
    EditorCommands& editorCommands() { return *editorCommands_; }
    EditorMarks& marks() { return marks_; }
    // The context menu for a point of the window (client coordinates), as it would pop up; the line
    // under the point becomes contextLine().
    std::unique_ptr<wxMenu> buildContextMenu(const wxPoint& point);
    void showContextMenu(const wxPoint& point);
    int contextLine() const { return contextLine_; }
    // The four status-bar texts for the caret now.
    void updateStatusTexts();
    // Marks the occurrences of the word at the caret (indicator 8); another word clears the old marks.
    void markWordAtCaret();
    void clearOccurrenceMarks();
    // The view as the search engine and the search dialogs see it.
    SearchView& searchView();
    // Writes the backup copy of a changed file below a source root, when the idle work may.
    bool writeBackupIfDue();
    // A key went down in the control; no backup copy is written until 1000 ms passed without one.
    void keyPressed();
    void setClock(std::function<std::uint64_t()> clock) { clock_ = std::move(clock); }
    std::uint64_t nowMs() const { return clock_(); }
    // Whether the file's model was parsed from the text as it is now; an edit clears it, a parse of
    // the view's text (or a reload) sets it.
    bool modelCurrent() const { return modelCurrent_; }
    void setModelCurrent(bool current) { modelCurrent_ = current; }
    // The page model was parsed in the background from the text as it is now: the tag view is
    // rebuilt and the caret's tag highlighted again.
    void pageReparsed();
    // The tag tree of the file's page model; null for a file without one.
    MarkupTags* markupTags() const;

    // A position or 0-based line reported at `timeMs` (a search result, a message), mapped onto the
    // text now through the changes made since: the caret goes there, made visible. A place whose
    // text went since: the document's start (position) or the current line's start (line).
    void gotoReportedPosition(int position, std::uint64_t timeMs);
    void gotoReportedLine(int line, std::uint64_t timeMs);
    const ModificationLog& modifications() const { return modifications_; }

    // Bookmarks of the workspace shown in this view (marker 1 on line - 1).
    void addBookmarkMarker(Bookmark& bookmark);
    void removeBookmarkMarker(Bookmark& bookmark);
    bool isBookmarkLine(int line) const;

    // The lexer and the document type whose style set the view uses: the template's by default.
    virtual EditorLexer lexer() const;
    int documentType() const { return documentType_; }

protected:
    // The window made for the frame; language views may make their own subclass.
    virtual GenericEditorWindow* createWindow(wxWindow* parent);
    void setDocumentType(int type) { documentType_ = type; }
    // Adds the generic view's commands; language views add theirs after calling it.
    virtual void addCommands();
    void addCommand(unsigned id, std::function<void()> run, std::function<bool()> enabled = {});
    void registerCommands(bool active);
    void toggleBookmarkAt(int line);
    void gotoLineDialog();
    // Puts the current-line marker on the line (when shown) and remembers the line.
    void placeCurrentLineMarker(int line, bool shown);

    int documentType_ = 0;
    bool initialised_ = false;
    bool tipShown_ = false;
    bool dwellEnded_ = true;
    bool showLineNumbers_ = false;
    bool markOccurrences_ = true;
    bool autoIndent_ = true;
    int lastChangePos_ = -1;
    int lastCaretPos_ = -1;
    int currentLine_ = 0;
    std::uint64_t lastModifyMs_ = 0;
    std::uint64_t lastOccurrenceMs_ = 0;
    std::uint64_t lastKeyMs_ = 0;
    bool keyPressed_ = false;
    int contextLine_ = -1;
    int currentLineMarker_ = -1; // the handle of the current-line marker, -1 when none
    FileIndentation::Kind fileIndentation_ = FileIndentation::Kind::Unsaid;
    std::string occurrenceWord_;
    std::function<std::uint64_t()> clock_;
    bool modelCurrent_ = true;
    // The view is the one in front (between its activation and its deactivation).
    bool active_ = false;
    std::unique_ptr<ControlViewState> viewState_;
    ModificationLog modifications_;
    std::unique_ptr<ControlSearchView> searchView_;
    EditorMarks marks_;
    std::unique_ptr<EditorCommands> editorCommands_;
    std::map<unsigned, Command> commands_;
    BookmarkMarkers bookmarks_{kBookmarkMarker};

private:
    // The completion list's size as the settings remember it.
    struct SettingsListSize : CompletionListSize {
        explicit SettingsListSize(const GenericEditorView& v) : view(v) {}
        int completionListWidth() const override { return view.settings().autoCompleteWidth; }
        int completionListHeight() const override { return view.settings().autoCompleteHeight; }
        // Written with the settings' view part when the program ends.
        void rememberCompletionListSize(int width, int height) override;
        const GenericEditorView& view;
    };

    // The matching-tag highlight of a page at the caret; true when a tag was found.
    bool updateTagHighlight(int caret);
    wxAuiMDIParentFrame* parentFrame() const;

    GenericEditorWindow* window_ = nullptr;
    SettingsListSize listSize_{*this};

    wxDECLARE_DYNAMIC_CLASS(GenericEditorView);
};

} // namespace talvor
