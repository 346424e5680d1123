#include "project/wx/OutputsView.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace talvor {

namespace {
constexpr OutputPane kPanes[] = {OutputPane::Build, OutputPane::Run, OutputPane::Ant, OutputPane::Server};
constexpr const char* kTitles[] = {"Build", "Run", "Ant", "Server"};
} // namespace

OutputsView::OutputsView(wxWindow* parent, OutputTabHost& host)
    : wxPanel(parent, wxID_ANY), host_(host),
      tabs_(new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM)) {
    for (int i = 0; i < 4; ++i) {
        texts_[i] = new wxTextCtrl(tabs_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
        texts_[i]->SetFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
        tabs_->AddPage(texts_[i], kTitles[i]);
        refresh(kPanes[i]);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabs_, 1, wxEXPAND);
    SetSizer(sizer);
}

int OutputsView::indexOf(OutputPane pane) {
    for (int i = 0; i < 4; ++i) {
        if (kPanes[i] == pane) {
            return i;
        }
    }
    return 0;
}

void OutputsView::refresh(OutputPane pane) {
    wxTextCtrl* text = texts_[indexOf(pane)];
    const std::string& model = host_.pane(pane).text();
    const wxString shown = wxString::FromUTF8(model.data(), model.size());
    if (text->GetValue() != shown) {
        text->ChangeValue(shown);
        text->ShowPosition(text->GetLastPosition());
    }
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
