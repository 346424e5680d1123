#include "project/wx/OutputsView.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "platform/wx/ContextMenuKey.h"
#include "project/wx/FixedScrollbars.h"
#include "project/wx/OutputContextMenu.h"
#include "resources/StringTable.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>

namespace talvor {

namespace {
constexpr OutputPane kPanes[] = {OutputPane::Build, OutputPane::Run, OutputPane::Ant, OutputPane::Server};
constexpr const char* kTitles[] = {"Build", "Run", "Ant", "Server"};

// A burst of output goes into the control in slices of this size (text that went out of the model
// leaves it so too), as many as fit into the budget of one turn of the event loop, shared by the
// turn's calls (the first slice of a turn always goes in); the toolkit's insertion of a whole
// build's output at once took up to 90 ms on a busy machine, its removal of 35 KB 28 ms.
constexpr std::size_t kSliceBytes = 8 * 1024;
constexpr std::chrono::milliseconds kCallBudget{6};

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The control counts characters, the model UTF-8 bytes.
long countCharacters(std::string_view text) {
    long characters = 0;
    for (const char c : text)
        characters += isContinuationByte(c) ? 0 : 1;
    return characters;
}

// The colours of the kinds of text: standard output black, the program's own lines of success
// green and of notice maroon, a tool's standard error (javac's messages among it) navy.
wxColour colourOf(TextKind kind) {
    switch (kind) {
    case TextKind::Success:
        return wxColour(0x00, 0x80, 0x00);
    case TextKind::ToolError:
        return wxColour(0x00, 0x00, 0x80);
    case TextKind::Notice:
        return wxColour(0x80, 0x00, 0x00);
    case TextKind::Plain:
        break;
    }
    return *wxBLACK;
}

} // namespace

OutputsView::OutputsView(wxWindow* parent, OutputTabHost& host)
    : wxPanel(parent, wxID_ANY), host_(host),
      clear_(new wxButton(this, wxID_ANY, wxString::FromUTF8(loadResourceString(resources::IDS_CLEAR)),
                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT)),
      tabs_(new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM)) {
    clear_->SetToolTip(wxString::FromUTF8(loadResourceString(resources::IDS_CLEAR_CURRENT_OUTPUT)));
    clear_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { clear(shownPane()); });
    // Each page a holder of a page's size until the notebook sizes it: a text laid out in the
    // toolkit's tiny default size, with text in it, leaves its scroll bars less than no room.
    for (int i = 0; i < 4; ++i) {
        holders_[i] = new wxPanel(tabs_, wxID_ANY, wxDefaultPosition, wxSize(200, 120));
        holders_[i]->SetSizer(new wxBoxSizer(wxVERTICAL));
        tabs_->AddPage(holders_[i], kTitles[i]);
    }
    // Read by its tabs, as the panes' strips are.
    AccessibleName::set(*tabs_, "Build, Run, Ant, Server");
    // The tab in front has its text at once; another one's when it comes to the front.
    const int front = tabs_->GetSelection();
    textAt(front >= 0 && front < 4 ? front : 0);
    tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        if (event.GetEventObject() == tabs_ && event.GetSelection() >= 0 && event.GetSelection() < 4)
            textAt(event.GetSelection());
    });
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(clear_, 0, wxALL, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND);
    sizer->Add(tabs_, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_IDLE, &OutputsView::onIdle, this);
    // A click on a tab leaves the keys on the tabs: once press and release were both on a tab, they
    // go to its text, as after a click into it. The program's own change of tab moves nothing.
    tabs_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        tabPressed_ = tabs_->HitTest(event.GetPosition()) != wxNOT_FOUND;
    });
    tabs_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        const bool clicked = tabPressed_ && tabs_->HitTest(event.GetPosition()) != wxNOT_FOUND;
        tabPressed_ = false;
        if (clicked)
            SetFocus();
    });
}

void OutputsView::makeText(int index) {
    auto* control = new wxTextCtrl(holders_[index], wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    texts_[index] = control;
    AccessibleName::set(*control, wxString::Format("%s output", kTitles[index]));
    shown_[index] = {};
    control->SetFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
    FixedScrollbars::apply(*control);
    const OutputPane pane = kPanes[index];
    control->Bind(wxEVT_CHAR, [this, pane](wxKeyEvent& event) { onChar(pane, event); });
    control->Bind(wxEVT_TEXT_PASTE, [this, pane](wxClipboardTextEvent&) { pasteClipboard(pane); });
    control->Bind(wxEVT_TEXT_CUT, [this, pane](wxClipboardTextEvent&) { cutToClipboard(pane); });
    // Any change the control made by itself (a drop, its own menu) is undone: the model decides.
    // Once the toolkit has finished its change: editing the text inside its signal would leave
    // the toolkit's own positions into the text dangling.
    control->Bind(wxEVT_TEXT, [this, pane, index](wxCommandEvent&) {
        if (editing_)
            return;
        CallAfter([this, pane, index] {
            shown_[index] = {};
            editing_ = true;
            texts_[index]->ChangeValue(wxEmptyString);
            editing_ = false;
            refresh(pane);
        });
    });
    // The middle button's paste of the primary selection would pass the model by.
    control->Bind(wxEVT_MIDDLE_DOWN, [](wxMouseEvent&) {});
    // Ours in place of the toolkit's text menu, whose commands would pass the model by too.
    control->Bind(wxEVT_CONTEXT_MENU,
                  [this, pane](wxContextMenuEvent& event) { showContextMenu(pane, event); });
    // From the keyboard, the menu opens at the caret.
    ContextMenuKey::watch(*control, [this, pane, control] {
        const wxPoint caret = control->PositionToCoords(control->GetInsertionPoint());
        wxContextMenuEvent request(wxEVT_CONTEXT_MENU, control->GetId(),
                                   caret == wxDefaultPosition ? wxDefaultPosition
                                                              : control->ClientToScreen(caret));
        showContextMenu(pane, request);
    });
    // A double click opens the place the line names, and selects no word.
    if (pane != OutputPane::Server)
        control->Bind(wxEVT_LEFT_DCLICK, [this, pane](wxMouseEvent& event) { openLocationAt(pane, event); });
    holders_[index]->GetSizer()->Add(control, 1, wxEXPAND);
    holders_[index]->Layout();
}

wxTextCtrl& OutputsView::textAt(int index) {
    if (texts_[index] == nullptr) {
        makeText(index);
        refresh(kPanes[index]);
    }
    return *texts_[index];
}

wxTextCtrl& OutputsView::textControl(OutputPane pane) {
    return textAt(indexOf(pane));
}

void OutputsView::SetFocus() {
    textAt(indexOf(shownPane())).SetFocus();
}

OutputPane OutputsView::shownPane() const {
    const int shown = tabs_->GetSelection();
    return shown >= 0 && shown < 4 ? kPanes[shown] : OutputPane::Build;
}

void OutputsView::showContextMenu(OutputPane pane, wxContextMenuEvent& event) {
    takeSelection(pane);
    OutputPaneModel& model = host_.pane(pane);
    OutputContextMenu::Target target;
    target.enabled = [&model](OutputContextMenu::Command command) {
        switch (command) {
        case OutputContextMenu::kCut:
            return model.canCut();
        case OutputContextMenu::kCopy:
            return model.canCopy();
        case OutputContextMenu::kPaste:
            return model.canPaste();
        case OutputContextMenu::kDelete:
            return model.canDelete();
        case OutputContextMenu::kClear:
        case OutputContextMenu::kSelectAll:
            return true;
        }
        return false;
    };
    target.run = [this, pane, &model](OutputContextMenu::Command command) {
        switch (command) {
        case OutputContextMenu::kClear:
            clear(pane);
            return;
        case OutputContextMenu::kCut:
            cutToClipboard(pane);
            return;
        case OutputContextMenu::kCopy:
            if (wxTheClipboard->Open()) {
                wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(model.copy())));
                wxTheClipboard->Close();
            }
            return;
        case OutputContextMenu::kPaste:
            pasteClipboard(pane);
            return;
        case OutputContextMenu::kDelete:
            model.deleteSelection();
            break;
        case OutputContextMenu::kSelectAll:
            model.selectAll();
            break;
        }
        refresh(pane, true);
    };
    OutputContextMenu::show(*texts_[indexOf(pane)], event.GetPosition(), target);
}

int OutputsView::indexOf(OutputPane pane) {
    for (int i = 0; i < 4; ++i) {
        if (kPanes[i] == pane) {
            return i;
        }
    }
    return 0;
}

void OutputsView::openLocationAt(OutputPane pane, wxMouseEvent& event) {
    wxTextCtrl* text = texts_[indexOf(pane)];
    long position = 0;
    if (text->HitTest(event.GetPosition(), &position) == wxTE_HT_UNKNOWN)
        return;
    OutputPaneModel& model = host_.pane(pane);
    const std::size_t at = byteOf(indexOf(pane), position);
    model.setSelection(at, at);
    refresh(pane, true);
    if (const std::optional<OutputLocation> location = model.locationAtCaret(); location && opener_)
        opener_(*location);
}

void OutputsView::refresh(OutputPane pane, bool byUser) {
    const int index = indexOf(pane);
    OutputPaneModel& model = host_.pane(pane);
    // A tab's control is made with its first text (or when the tab comes to the front).
    if (texts_[index] == nullptr) {
        if (model.text().empty()) {
            model.takeChangedFrom();
            return;
        }
        makeText(index);
    }
    wxTextCtrl* text = texts_[index];
    Shown& shown = shown_[index];
    // What changed goes out of the control, from its end and in slices; the text before it is the same.
    if (const std::size_t changed = model.takeChangedFrom(); changed < shown.bytes) {
        // Counted from the start: the text behind the change is no longer the one shown.
        const long from = countCharacters(std::string_view(model.text()).substr(0, changed));
        shown.stale += shown.characters - from;
        shown.bytes = changed;
        shown.characters = from;
    }
    const bool complete = showMore(index, byUser);
    text->SetEditable(!model.readOnly());
    // The selection waits until the text it may lie in is shown.
    if (!complete)
        return;
    const long anchor = characterOf(index, model.selectionStart() == model.caret() ? model.selectionEnd()
                                                                                   : model.selectionStart());
    const long caret = characterOf(index, model.caret());
    long from = 0;
    long to = 0;
    text->GetSelection(&from, &to);
    if (from != std::min(anchor, caret) || to != std::max(anchor, caret) ||
        text->GetInsertionPoint() != caret)
        text->SetSelection(anchor, caret);
}

bool OutputsView::showMore(int index, bool byUser) {
    wxTextCtrl* text = texts_[index];
    const OutputPaneModel& model = host_.pane(kPanes[index]);
    const std::string_view content = model.text();
    const std::vector<OutputPaneModel::Run>& runs = model.runs();
    Shown& shown = shown_[index];
    if (shown.stale == 0 && shown.bytes >= content.size())
        return true;
    // The first slice of a turn, or of the user's own edit, always goes in; later ones while the
    // turn's budget lasts.
    if (spentInTurn_ >= kCallBudget && !byUser)
        return false;
    const auto start = std::chrono::steady_clock::now();
    const auto inBudget = [&] {
        return spentInTurn_ + (std::chrono::steady_clock::now() - start) < kCallBudget;
    };
    editing_ = true;
    bool appended = false;
    for (bool firstSlice = true; firstSlice || inBudget(); firstSlice = false) {
        if (shown.stale > 0) {
            const long end = shown.characters + shown.stale;
            const long piece = std::min(shown.stale, static_cast<long>(kSliceBytes));
            text->Remove(end - piece, end);
            shown.stale -= piece;
            continue;
        }
        if (shown.bytes >= content.size())
            break;
        std::size_t end = std::min(content.size(), shown.bytes + kSliceBytes);
        while (end < content.size() && end > shown.bytes && isContinuationByte(content[end]))
            --end;
        const std::string_view slice = content.substr(shown.bytes, end - shown.bytes);
        text->SetInsertionPointEnd();
        text->WriteText(wxString::FromUTF8(slice.data(), slice.size()));
        appended = true;
        // Each run of the slice in its kind's colour.
        auto run = std::partition_point(runs.begin(), runs.end(), [&](const OutputPaneModel::Run& r) {
            return r.start + r.length <= shown.bytes;
        });
        long characters = shown.characters;
        std::size_t bytes = shown.bytes;
        for (; run != runs.end() && run->start < end; ++run) {
            const std::size_t runStart = std::max(run->start, bytes);
            const std::size_t runEnd = std::min(run->start + run->length, end);
            const long first = characters + countCharacters(content.substr(bytes, runStart - bytes));
            const long last = first + countCharacters(content.substr(runStart, runEnd - runStart));
            if (run->kind != TextKind::Plain)
                text->SetStyle(first, last, wxTextAttr(colourOf(run->kind)));
            characters = last;
            bytes = runEnd;
        }
        shown.characters = characters + countCharacters(content.substr(bytes, end - bytes));
        shown.bytes = end;
    }
    editing_ = false;
    if (appended)
        text->ShowPosition(shown.characters);
    spentInTurn_ += std::chrono::steady_clock::now() - start;
    return shown.stale == 0 && shown.bytes >= content.size();
}

void OutputsView::onIdle(wxIdleEvent& event) {
    event.Skip();
    // A new turn: the loop ran dry of events since the calls that spent the last budget.
    spentInTurn_ = {};
    for (int i = 0; i < 4; ++i) {
        const auto pending = [&] {
            return shown_[i].stale > 0 || shown_[i].bytes < host_.pane(kPanes[i]).text().size();
        };
        if (pending()) {
            refresh(kPanes[i]);
            if (pending())
                event.RequestMore();
        }
    }
}

std::size_t OutputsView::byteOf(int index, long character) const {
    const std::string& content = host_.pane(kPanes[index]).text();
    const Shown& shown = shown_[index];
    const std::size_t limit = std::min(shown.bytes, content.size());
    character = std::clamp(character, 0L, shown.characters);
    if (character < shown.characters / 2) {
        std::size_t i = 0;
        for (long seen = 0; i < limit; ++i) {
            if (!isContinuationByte(content[i]) && seen++ == character)
                break;
        }
        return i;
    }
    std::size_t i = limit;
    for (long back = shown.characters - character; back > 0 && i > 0; --back) {
        --i;
        while (i > 0 && isContinuationByte(content[i]))
            --i;
    }
    return i;
}

long OutputsView::characterOf(int index, std::size_t byte) const {
    const std::string_view content = host_.pane(kPanes[index]).text();
    const Shown& shown = shown_[index];
    byte = std::min({byte, shown.bytes, content.size()});
    if (byte < shown.bytes / 2)
        return countCharacters(content.substr(0, byte));
    return shown.characters - countCharacters(content.substr(byte, shown.bytes - byte));
}

void OutputsView::takeSelection(OutputPane pane) {
    wxTextCtrl* text = texts_[indexOf(pane)];
    OutputPaneModel& model = host_.pane(pane);
    long from = 0;
    long to = 0;
    text->GetSelection(&from, &to);
    const long caret = text->GetInsertionPoint();
    const long anchor = caret == from ? to : from;
    model.setSelection(byteOf(indexOf(pane), anchor), byteOf(indexOf(pane), caret));
}

void OutputsView::onChar(OutputPane pane, wxKeyEvent& event) {
    OutputPaneModel& model = host_.pane(pane);
    const int key = event.GetKeyCode();
    const wxChar typed = event.GetUnicodeKey();
    takeSelection(pane);
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        host_.pressEnter(pane);
    } else if (key == WXK_BACK) {
        model.pressBackspace();
    } else if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) {
        model.pressDelete();
    } else if (key == WXK_TAB && !event.ControlDown() && model.readOnly()) {
        // A text that takes no input is no trap: Tab and Shift+Tab go on to the next and previous stops.
        texts_[indexOf(pane)]->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                                          : wxNavigationKeyEvent::IsForward);
        return;
    } else if (key == WXK_TAB && !event.ControlDown()) {
        // Typed as in the editor; Ctrl+Tab and Ctrl+Shift+Tab leave the pane (the control's own).
        model.typeCharacter("\t");
    } else if (typed != WXK_NONE && typed >= 32 && typed != 127 && !event.HasModifiers()) {
        // Shift makes capitals and signs: only Ctrl and Alt make a command of a key.
        model.typeCharacter(wxString(typed).utf8_string());
    } else {
        event.Skip(); // caret moves, Copy, Select All: the control's own
        return;
    }
    refresh(pane, true);
}

void OutputsView::pasteClipboard(OutputPane pane) {
    takeSelection(pane);
    wxTextDataObject data;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
            wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    const std::string text = data.GetText().utf8_string();
    if (!text.empty())
        host_.pane(pane).paste(text);
    refresh(pane, true);
}

void OutputsView::cutToClipboard(OutputPane pane) {
    takeSelection(pane);
    const std::optional<std::string> taken = host_.pane(pane).cut();
    if (taken && wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(*taken)));
        wxTheClipboard->Close();
    }
    refresh(pane, true);
}

std::string OutputsView::shownText(OutputPane pane) const {
    const wxTextCtrl* text = texts_[indexOf(pane)];
    return text != nullptr ? text->GetValue().utf8_string() : std::string();
}

void OutputsView::append(OutputPane pane, std::string_view text, TextKind kind) {
    host_.append(pane, text, kind);
    refresh(pane);
}

void OutputsView::clear(OutputPane pane) {
    host_.clear(pane);
    refresh(pane);
}

void OutputsView::show(OutputPane pane) {
    host_.show(pane);
    if (showHook_)
        showHook_();
    // The notebook hands the keyboard to the page it selects. A build or a report shown while the
    // user types in an editor must leave the keys there; only the Run console takes them, for the
    // program's input.
    const wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    textAt(indexOf(pane));
    tabs_->SetSelection(static_cast<size_t>(indexOf(pane)));
    if (pane != OutputPane::Run && focus && !tabs_->IsDescendant(focus.get()) &&
        wxWindow::FindFocus() != focus.get())
        focus->SetFocus();
}

void OutputsView::toolStarting(OutputPane pane) {
    host_.toolStarting(pane);
    refresh(pane);
}

void OutputsView::appendToolOutput(OutputPane pane, std::string_view text, TextKind kind) {
    host_.appendToolOutput(pane, text, kind);
    refresh(pane);
}

void OutputsView::toolOutputEnded(OutputPane pane) {
    host_.toolOutputEnded(pane);
    refresh(pane);
}

} // namespace talvor
