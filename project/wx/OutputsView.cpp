#include "project/wx/OutputsView.h"

#include "core/ResourceStrings.h"
#include "project/wx/FixedScrollbars.h"
#include "project/wx/OutputContextMenu.h"
#include "resources/StringTable.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace talvor {

namespace {
constexpr OutputPane kPanes[] = {OutputPane::Build, OutputPane::Run, OutputPane::Ant, OutputPane::Server};
constexpr const char* kTitles[] = {"Build", "Run", "Ant", "Server"};

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The control counts characters, the model UTF-8 bytes.
long charactersBefore(const std::string& text, std::size_t bytes) {
    long characters = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        if (!isContinuationByte(text[i]))
            ++characters;
    }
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

std::size_t bytesBefore(const std::string& text, long characters) {
    std::size_t i = 0;
    for (long seen = 0; i < text.size(); ++i) {
        if (!isContinuationByte(text[i]) && seen++ == characters)
            break;
    }
    return i;
}
} // namespace

OutputsView::OutputsView(wxWindow* parent, OutputTabHost& host)
    : wxPanel(parent, wxID_ANY), host_(host),
      clear_(new wxButton(this, wxID_ANY, wxString::FromUTF8(loadResourceString(resources::IDS_CLEAR)),
                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT)),
      tabs_(new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM)) {
    clear_->SetToolTip(wxString::FromUTF8(loadResourceString(resources::IDS_CLEAR_CURRENT_OUTPUT)));
    clear_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { clear(shownPane()); });
    for (int i = 0; i < 4; ++i) {
        texts_[i] = new wxTextCtrl(tabs_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
        texts_[i]->SetFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
        FixedScrollbars::apply(*texts_[i]);
        const OutputPane pane = kPanes[i];
        texts_[i]->Bind(wxEVT_CHAR, [this, pane](wxKeyEvent& event) { onChar(pane, event); });
        texts_[i]->Bind(wxEVT_TEXT_PASTE, [this, pane](wxClipboardTextEvent&) { pasteClipboard(pane); });
        texts_[i]->Bind(wxEVT_TEXT_CUT, [this, pane](wxClipboardTextEvent&) { cutToClipboard(pane); });
        // Any change the control made by itself (a drop, its own menu) is undone: the model decides.
        texts_[i]->Bind(wxEVT_TEXT, [this, pane](wxCommandEvent&) { refresh(pane); });
        // The middle button's paste of the primary selection would pass the model by.
        texts_[i]->Bind(wxEVT_MIDDLE_DOWN, [](wxMouseEvent&) {});
        // Ours in place of the toolkit's text menu, whose commands would pass the model by too.
        texts_[i]->Bind(wxEVT_CONTEXT_MENU,
                        [this, pane](wxContextMenuEvent& event) { showContextMenu(pane, event); });
        // A double click opens the place the line names, and selects no word.
        if (pane != OutputPane::Server)
            texts_[i]->Bind(wxEVT_LEFT_DCLICK,
                            [this, pane](wxMouseEvent& event) { openLocationAt(pane, event); });
        tabs_->AddPage(texts_[i], kTitles[i]);
        refresh(kPanes[i]);
    }
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(clear_, 0, wxALL, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND);
    sizer->Add(tabs_, 1, wxEXPAND);
    SetSizer(sizer);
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
        refresh(pane);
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
    const std::size_t at = bytesBefore(model.text(), position);
    model.setSelection(at, at);
    refresh(pane);
    if (const std::optional<OutputLocation> location = model.locationAtCaret(); location && opener_)
        opener_(*location);
}

void OutputsView::refresh(OutputPane pane) {
    wxTextCtrl* text = texts_[indexOf(pane)];
    const OutputPaneModel& model = host_.pane(pane);
    const std::string& content = model.text();
    const wxString shown = wxString::FromUTF8(content.data(), content.size());
    if (text->GetValue() != shown) {
        text->ChangeValue(shown);
        // Each run in its kind's colour; the offsets grow run by run, so one walk converts them.
        long characters = 0;
        std::size_t bytes = 0;
        for (const OutputPaneModel::Run& run : model.runs()) {
            const long start = characters +=
                charactersBefore(content.substr(bytes, run.start - bytes), run.start - bytes);
            bytes = run.start;
            const long end = characters += charactersBefore(content.substr(bytes, run.length), run.length);
            bytes = run.start + run.length;
            if (run.kind != TextKind::Plain)
                text->SetStyle(start, end, wxTextAttr(colourOf(run.kind)));
        }
        text->ShowPosition(text->GetLastPosition());
    }
    text->SetEditable(!model.readOnly());
    const long anchor = charactersBefore(
        content, model.selectionStart() == model.caret() ? model.selectionEnd() : model.selectionStart());
    const long caret = charactersBefore(content, model.caret());
    long from = 0;
    long to = 0;
    text->GetSelection(&from, &to);
    if (from != std::min(anchor, caret) || to != std::max(anchor, caret) ||
        text->GetInsertionPoint() != caret)
        text->SetSelection(anchor, caret);
}

void OutputsView::takeSelection(OutputPane pane) {
    wxTextCtrl* text = texts_[indexOf(pane)];
    OutputPaneModel& model = host_.pane(pane);
    long from = 0;
    long to = 0;
    text->GetSelection(&from, &to);
    const long caret = text->GetInsertionPoint();
    const long anchor = caret == from ? to : from;
    model.setSelection(bytesBefore(model.text(), anchor), bytesBefore(model.text(), caret));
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
    } else if (key == WXK_TAB) {
        model.typeCharacter("\t");
    } else if (typed != WXK_NONE && typed >= 32 && typed != 127 && !event.HasModifiers()) {
        // Shift makes capitals and signs: only Ctrl and Alt make a command of a key.
        model.typeCharacter(wxString(typed).utf8_string());
    } else {
        event.Skip(); // caret moves, Copy, Select All: the control's own
        return;
    }
    refresh(pane);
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
    refresh(pane);
}

void OutputsView::cutToClipboard(OutputPane pane) {
    takeSelection(pane);
    const std::optional<std::string> taken = host_.pane(pane).cut();
    if (taken && wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(*taken)));
        wxTheClipboard->Close();
    }
    refresh(pane);
}

std::string OutputsView::shownText(OutputPane pane) const {
    return texts_[indexOf(pane)]->GetValue().utf8_string();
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
    tabs_->SetSelection(static_cast<size_t>(indexOf(pane)));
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
