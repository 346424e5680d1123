#include "shell/wx/LazyPane.h"

#include <wx/sizer.h>

namespace talvor {

LazyPane::LazyPane(wxWindow* parent, Maker make)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 120), wxTAB_TRAVERSAL | wxNO_BORDER),
      make_(std::move(make)) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

wxWindow* LazyPane::content() {
    if (content_ == nullptr && make_) {
        // A maker that asks for its pane again gets null, not a second pane.
        const Maker make = std::move(make_);
        make_ = nullptr;
        content_ = make(*this);
        GetSizer()->Add(content_, 1, wxEXPAND);
        Layout();
    }
    return content_;
}

} // namespace talvor
