#pragma once

#include "project/model/DesktopIntegration.h"
#include "project/model/UserPrompter.h"
#include "ui/PathEntryValidator.h"

#include <wx/vlbox.h>

#include <memory>
#include <string>
#include <vector>

// The editable list of folders and class-path entries of the project and profile pages. New
// entries are typed into an in-place editor (CLBEditorWnd) and checked before they join the list.
// A context menu (Browse, Add Folder..., Add Archive... in class-path mode, New, Copy) is offered
// where the page enables it.
namespace talvor {

class CLBEditorWnd;

class ZemitListBox : public wxVListBox {
public:
    ZemitListBox(wxWindow* parent, wxWindowID id, PathListMode mode = PathListMode::Classpath);
    ~ZemitListBox() override;

    PathListMode mode() const { return mode_; }
    void setMode(PathListMode mode) { mode_ = mode; }
    void setContextMenuEnabled(bool enabled) { contextMenu_ = enabled; }
    // The folder New starts from and Add Folder opens (the settings' default folder).
    void setDefaultFolder(const std::string& folder) { defaultFolder_ = folder; }
    // The folder relative entries ("./src") stand in: the project's. Empty: relative entries are
    // read against the default folder.
    void setBaseFolder(const std::string& folder) { baseFolder_ = folder; }
    // Where checks report and ask (a WxUserPrompter unless set); not owned.
    void setPrompter(UserPrompter* prompter) { prompter_ = prompter; }
    UserPrompter& prompter();
    // What Browse opens folders with (the help's desktop unless set); not owned.
    void setDesktop(DesktopIntegration* desktop) { desktop_ = desktop; }
    // The list's tip shows the full text of the line under the mouse (none off the lines).
    void enableItemTips();

    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    void appendItem(const std::string& text);
    void insertItem(int index, const std::string& text);
    void removeItem(int index);
    std::string getListBoxItemText(int index) const;
    // -1 for none.
    int selection() const { return GetSelection(); }
    void select(int index);

    // Appends the text and opens the editor on it (when none is open).
    void addItemAndEdit(const std::string& text, PathListMode mode);
    bool isIdle() const { return editor_ == nullptr; }
    CLBEditorWnd* editor() const { return editor_; }

    void moveSelectionUp();
    void moveSelectionDown();
    void deleteSelection();

    // The context-menu commands.
    void addFolder();
    void addArchive();
    void newEntry();
    void browseSelection();
    void copySelection();

private:
    friend class CLBEditorWnd;
    void editorClosed();

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    void onRightDown(wxMouseEvent& event);
    void onContextMenu(wxContextMenuEvent& event);
    void onUpdate(wxUpdateUIEvent& event);
    void onMotionTip(wxMouseEvent& event);
    void syncCount();

    PathListMode mode_;
    std::vector<std::string> items_;
    CLBEditorWnd* editor_ = nullptr;
    bool contextMenu_ = true;
    std::string defaultFolder_;
    std::string baseFolder_;
    UserPrompter* prompter_ = nullptr;
    std::unique_ptr<UserPrompter> ownPrompter_;
    DesktopIntegration* desktop_ = nullptr;
    // The line whose text the tip shows; -1 for none.
    int tipItem_ = -1;
};

} // namespace talvor
