#pragma once

#include "dialogs/FindHistory.h"
#include "editing/wx/EditorControl.h"
#include "editors/wx/DocumentChildFrame.h"
#include "editors/wx/EditorFrameHost.h"
#include "resources/CommandId.h"
#include "ui/UiState.h"
#include "ui/wx/CommandBars.h"

#include <wx/aui/aui.h>

#include <functional>
#include <string>

class wxComboBox;
class wxSplitterWindow;

// The MDI child frame of every editor view: the editor toolbar (Back and Forward with their lists of
// places, the comment, fold, indent and bookmark buttons, the find box with Search Next and
// Previous), the view, which the user may split into two panes one above the other, and beside it
// the 7-pixel column of the overview ruler. F3, Shift+F3 and Ctrl+I work from anywhere in the frame;
// typing in the find box searches from where the caret was when the box took the focus.
namespace talvor {

class CGlobalSetting;
class CommandRegistry;
class GenericEditorView;
class NavigationHistory;

class CChildFrame : public DocumentChildFrame, public EditorFrameHost {
public:
    static constexpr int kRulerWidth = 7;
    static constexpr unsigned kFindCombo = resources::kCmdFindBox;
    // The background of the ruler column.
    static const wxColour kRulerBackground;
    // The find box's colour after a text was not found.
    static const wxColour kNotFoundBackground;

    struct Services {
        CommandRegistry& commands;
        CommandBars::StateSource state;
        NavigationHistory& history;
        const CGlobalSetting& settings;
        // Shows a status-bar text.
        std::function<void(const std::string&)> status;
    };

    CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, Services services);
    ~CChildFrame() override;

    wxWindow* viewParent() override;
    void placeView(GenericEditorWindow& window) override;

    GenericEditorView* editorView() const;
    // The keys given to the document go to its text, not to the frame's blank panel.
    void SetFocus() override;
    wxAuiToolBar* toolbar() const { return toolbar_; }
    wxComboBox* findCombo() const { return findCombo_; }
    wxWindow* rulerColumn() const { return rulerColumn_; }
    wxSplitterWindow* editorSplitter() const { return splitter_; }
    const FindHistory& findHistory() const { return history_; }
    bool notFoundShown() const { return notFound_; }

    // A non-empty text goes to the top of the find box's list and becomes its text.
    void addFindHistory(const std::string& text);
    // Search Next (forward) or Previous with the find box's text, from the view's selection.
    bool searchNext(bool forward);
    void setToolbarShown(bool shown);
    void refreshToolbar();
    // The keys the frame takes before the view: F3, Shift+F3, Ctrl+I, F1. True when taken.
    bool handleKey(int keyCode, bool shift, bool control);

    // The view split into two panes one above the other, the lower one a second control on the
    // same document (edits show in both), or one again.
    void splitView(bool split);
    bool isSplit() const;
    wxStyledTextCtrl* secondPane() const { return second_; }
    // The frame came to the front without an activation event (a tab chosen while documents were
    // still being opened): its commands go live all the same.
    void broughtForward() { registerCommands(true); }

private:
    // The commands the active document does not allow (a loose file, not Java) are off whatever
    // the view says, by menu, button or key.
    bool TryBefore(wxEvent& event) override;
    void runDocumentCommand(unsigned id);
    void registerCommands(bool active);
    bool search(const std::string& text, int start, bool forward);
    void showFound(bool found);
    wxMenu* dropDownMenu(unsigned id);
    void onActivate(wxActivateEvent& event);
    void onCharHook(wxKeyEvent& event);
    void onFindFocus(wxFocusEvent& event);
    void onFindLeft(wxFocusEvent& event);
    void onFindEdited(wxCommandEvent& event);
    void onFindPicked(wxCommandEvent& event);

    Services services_;
    CommandBars bars_;
    wxAuiToolBar* toolbar_ = nullptr;
    wxComboBox* findCombo_ = nullptr;
    wxSplitterWindow* splitter_ = nullptr;
    wxWindow* rulerColumn_ = nullptr;
    wxStyledTextCtrl* second_ = nullptr;
    FindHistory history_;
    int incrementalStart_ = 0;
    bool notFound_ = false;
    bool settingText_ = false;
};

} // namespace talvor
