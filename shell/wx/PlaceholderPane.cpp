/*
 * Lays out a single grey, centred text, the title over a fixed notice, as the whole content of the
 * panel.
 */
#include "shell/wx/PlaceholderPane.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace talvor {

PlaceholderPane::PlaceholderPane(wxWindow* parent, const std::string& title)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 120)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(title + "\n(not available yet)"),
                                  wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    text->SetForegroundColour(wxColour(0x80, 0x80, 0x80));
    // Equal stretch spacers above and below share the spare height, so the text stays in the
    // middle when the pane is resized.
    sizer->AddStretchSpacer();
    sizer->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    sizer->AddStretchSpacer();
    SetSizer(sizer);
}

} // namespace talvor
