/*
 * Keeps a list of path strings and shows them in a virtual list control that asks for each row's
 * text and height as it paints. The strings live in items_, and the control itself knows only a
 * row count and a selected index, so a change in length has to be followed by syncCount before an
 * index in the new range is selected. A right click first selects the row under the pointer, then
 * the context menu works on that selection, and its commands append rows or open or copy the
 * selected one. While an in-place editor is open, right clicks leave the selection alone and no
 * menu appears.
 */
#include "ui/wx/ZemitListBox.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "project/model/ModelPaths.h"
#include "resources/CommandId.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/ListMoves.h"
#include "ui/wx/CLBEditorWnd.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/ResourceText.h"
#include "ui/wx/WxUserPrompter.h"

#include <wx/clipbrd.h>
#include <wx/dc.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <filesystem>
#include <system_error>

namespace talvor {

namespace {

// The menu's entries are found by these ids when they are handled, enabled or removed, so both
// sides must use the same command-to-window mapping.
const int kAddFolder = windowIdOfCommand(resources::kCmdPathListAdd);
const int kNew = windowIdOfCommand(resources::kCmdPathListNew);
const int kBrowse = windowIdOfCommand(resources::kCmdPathListBrowse);
const int kCopy = windowIdOfCommand(resources::kCmdPathListCopy);
const int kAddArchive = windowIdOfCommand(resources::kCmdPathListAddArchive);
constexpr unsigned kClipboardFailed = resources::IDS_ERROR_UNABLE_TO_SET_CLIPBOARD;
constexpr unsigned kSelectFolder = resources::IDS_SELECT_THE_FOLDER;
constexpr unsigned kSelectArchive = resources::IDS_SELECT_THE_ARCHIVE;
constexpr unsigned kArchiveFilter = resources::IDS_JAVA_ARCHIVES_JAR_ZIP_JAR;

} // namespace

ZemitListBox::ZemitListBox(wxWindow* parent, wxWindowID id, PathListMode mode)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN), mode_(mode) {
    Bind(wxEVT_RIGHT_DOWN, &ZemitListBox::onRightDown, this);
    Bind(wxEVT_CONTEXT_MENU, &ZemitListBox::onContextMenu, this);
    // Only Browse and Copy act on a selected row, so only they get an update handler.
    Bind(wxEVT_UPDATE_UI, &ZemitListBox::onUpdate, this, kBrowse);
    Bind(wxEVT_UPDATE_UI, &ZemitListBox::onUpdate, this, kCopy);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { addFolder(); }, kAddFolder);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { addArchive(); }, kAddArchive);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { newEntry(); }, kNew);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { browseSelection(); }, kBrowse);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { copySelection(); }, kCopy);
}

ZemitListBox::~ZemitListBox() = default;

// A prompter set from outside wins. Otherwise one is made on first need and kept, so later calls
// return the same object.
UserPrompter& ZemitListBox::prompter() {
    if (prompter_ != nullptr)
        return *prompter_;
    if (!ownPrompter_)
        ownPrompter_ = std::make_unique<WxUserPrompter>();
    return *ownPrompter_;
}

// Needed after each change in the length of items_: without it the control would go on painting
// and hit-testing with the old number of rows.
void ZemitListBox::syncCount() {
    SetItemCount(items_.size());
    // The lines moved: the next move of the mouse sets the tip afresh.
    tipItem_ = -1;
    Refresh();
}

void ZemitListBox::enableItemTips() {
    Bind(wxEVT_MOTION, &ZemitListBox::onMotionTip, this);
}

void ZemitListBox::onMotionTip(wxMouseEvent& event) {
    event.Skip();
    const int item = VirtualHitTest(event.GetPosition().y);
    // Still on the same row: the tip is left alone instead of being set again at each small move
    // of the mouse.
    if (item == tipItem_)
        return;
    tipItem_ = item;
    if (item == wxNOT_FOUND)
        UnsetToolTip();
    else
        SetToolTip(wxString::FromUTF8(getListBoxItemText(item)));
}

void ZemitListBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // The old index would point at an unrelated row of the new list, or past its end.
    SetSelection(wxNOT_FOUND);
    syncCount();
}

void ZemitListBox::appendItem(const std::string& text) {
    items_.push_back(text);
    syncCount();
}

// An index out of range is clamped, so -1 inserts at the front and a large one appends. The
// selection stays on the same text: with row 2 selected, inserting at 1 moves the selection to 3,
// while inserting at 3 leaves it at 2.
void ZemitListBox::insertItem(int index, const std::string& text) {
    index = std::clamp(index, 0, static_cast<int>(items_.size()));
    int selected = GetSelection();
    items_.insert(items_.begin() + index, text);
    syncCount();
    if (selected != wxNOT_FOUND && selected >= index)
        SetSelection(selected + 1);
}

void ZemitListBox::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return;
    // Read before the count shrinks, because the control may adjust a selection that falls past
    // the new end.
    int selected = GetSelection();
    items_.erase(items_.begin() + index);
    syncCount();
    if (selected == index)
        SetSelection(wxNOT_FOUND);
    else if (selected > index)
        SetSelection(selected - 1);
}

// An index out of range gives an empty string, so callers can pass GetSelection() straight in,
// even when it is wxNOT_FOUND.
std::string ZemitListBox::getListBoxItemText(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return {};
    return items_[static_cast<std::size_t>(index)];
}

void ZemitListBox::select(int index) {
    // An index out of range clears the selection; it is not moved to the nearest row.
    SetSelection(index >= 0 && index < static_cast<int>(items_.size()) ? index : wxNOT_FOUND);
}

void ZemitListBox::addItemAndEdit(const std::string& text, PathListMode mode) {
    appendItem(text);
    if (editor_ != nullptr)
        return;
    SetSelection(wxNOT_FOUND);
    // The new row is the last one: with three rows before, the editor opens on index 3. The
    // pointer is not owning; editorClosed must reset it, or isIdle stays false and the context
    // menu stays blocked.
    editor_ = new CLBEditorWnd(*this, static_cast<int>(items_.size()) - 1, mode);
}

void ZemitListBox::editorClosed() {
    editor_ = nullptr;
}

void ZemitListBox::moveSelectionUp() {
    int selected = GetSelection();
    // The namespace must be spelled out, since the member of the same name hides the free
    // function. A move keeps the number of rows, so a repaint is enough.
    if (talvor::moveSelectionUp(items_, selected)) {
        SetSelection(selected);
        Refresh();
    }
}

void ZemitListBox::moveSelectionDown() {
    int selected = GetSelection();
    if (talvor::moveSelectionDown(items_, selected)) {
        SetSelection(selected);
        Refresh();
    }
}

void ZemitListBox::deleteSelection() {
    int selected = GetSelection();
    if (talvor::deleteSelection(items_, selected)) {
        // The count comes first: the index selected next belongs to the shortened list.
        syncCount();
        SetSelection(selected);
    }
}

void ZemitListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= items_.size())
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                       : GetForegroundColour());
    dc.DrawText(wxString::FromUTF8(items_[n]), rect.x + 2, rect.y + 2);
}

// Two pixels above the text, matching the offset in OnDrawItem, and two below: a character height
// of 16 gives rows of 20.
wxCoord ZemitListBox::OnMeasureItem(size_t) const {
    return GetCharHeight() + 4;
}

void ZemitListBox::onRightDown(wxMouseEvent& event) {
    // The press goes on to the toolkit, which makes the context-menu event of it.
    event.Skip();
    if (!isIdle())
        return;
    int item = VirtualHitTest(event.GetPosition().y);
    // Selecting here, ahead of the menu, makes Browse and Copy apply to the row that was clicked.
    // A click below the last row clears the selection, which disables both.
    SetSelection(item >= 0 && item < static_cast<int>(items_.size()) ? item : wxNOT_FOUND);
    SetFocus();
}

void ZemitListBox::onContextMenu(wxContextMenuEvent& event) {
    if (!isIdle() || !contextMenu_)
        return;
    // PopupMenu does not take ownership, so the menu is held here until the call returns.
    std::unique_ptr<wxMenu> menu(CommandBars::createMenu(kMenuPathList));
    if (mode_ == PathListMode::Sources)
        menu->Destroy(kAddArchive);
    // Set here as well: the toolkit may show a popup before it asks for the entries' states.
    const bool selected = GetSelection() != wxNOT_FOUND;
    menu->Enable(kBrowse, selected);
    menu->Enable(kCopy, selected);
    // From the keyboard (no position): below the chosen row, or at the list's top; never wherever the
    // pointer happens to rest.
    wxPoint point = event.GetPosition();
    if (point != wxDefaultPosition) {
        point = ScreenToClient(point);
    } else if (selected) {
        const wxRect row = GetItemRect(static_cast<size_t>(GetSelection()));
        // One row height in from the left edge: a row at x 0, y 40 and 20 high puts the menu at
        // (20, 59).
        point = wxPoint(row.x + row.height, row.GetBottom());
    } else {
        point = wxPoint(0, 0);
    }
    PopupMenu(menu.get(), point);
}

void ZemitListBox::onUpdate(wxUpdateUIEvent& event) {
    event.Enable(GetSelection() != wxNOT_FOUND);
}

void ZemitListBox::addFolder() {
    wxDirDialog dialog(this, resourceText(kSelectFolder), wxString::FromUTF8(defaultFolder_),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        appendItem(dialog.GetPath().utf8_string());
}

void ZemitListBox::addArchive() {
    wxFileDialog dialog(this, resourceText(kSelectArchive), wxString::FromUTF8(defaultFolder_), wxString(),
                        resourceText(kArchiveFilter), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& path : paths) {
        // With an error code the check does not throw; a path that cannot be examined counts as
        // missing. Each missing file is reported and skipped, and the rest are still added.
        std::error_code error;
        // A name the dialog could not hand over whole names no file: say which one.
        if (!std::filesystem::exists(path.utf8_string(), error)) {
            prompter().inform(formatResourceString(resources::IDS_ARCHIVE_NOT_FOUND, {path.utf8_string()}),
                              PromptIcon::Error);
            continue;
        }
        appendItem(path.utf8_string());
    }
}

void ZemitListBox::newEntry() {
    SetSelection(wxNOT_FOUND);
    addItemAndEdit(defaultFolder_, mode_);
}

// Does nothing, and shows no message, when no row is selected, the path does not exist or there is
// no desktop to open it with.
void ZemitListBox::browseSelection() {
    std::string path = getListBoxItemText(GetSelection());
    // A relative entry names a folder of the project, as the project reads it.
    const std::string& base = baseFolder_.empty() ? defaultFolder_ : baseFolder_;
    // Absolute paths are used as they are. With neither folder set, a relative entry also stays
    // unchanged and is looked up from the process's current directory.
    if (!path.empty() && path.front() != '/' && !base.empty())
        path = readModelPath(path, base);
    std::error_code error;
    DesktopIntegration* desktop = desktop_ != nullptr ? desktop_ : helpDesktop();
    if (path.empty() || desktop == nullptr || !std::filesystem::exists(path, error))
        return;
    std::string failure;
    desktop->openUrl(fileUrlOfPath(path), &failure);
}

void ZemitListBox::copySelection() {
    std::string item = getListBoxItemText(GetSelection());
    // With no selection the text is empty, so this also covers that case. A blank entry leaves the
    // clipboard's content untouched.
    if (item.find_first_not_of(" \t") == std::string::npos)
        return;
    bool copied = false;
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it is not deleted here. Failing to
        // open the clipboard and failing to set the data end in the same message.
        copied = wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(item)));
        wxTheClipboard->Close();
    }
    if (!copied)
        prompter().inform(loadResourceString(kClipboardFailed), PromptIcon::Error);
}

} // namespace talvor
