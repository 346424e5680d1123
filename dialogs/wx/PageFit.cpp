#include "dialogs/wx/PageFit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

namespace talvor {

namespace {

struct Placed {
    wxWindow* control;
    UiRect rect;
    int flags;
    int needHeight; // what it needs; its height when it does not grow by itself
    bool grows;
};

// One line high controls whose height the toolkit decides; lists, trees, boxes and multi-line texts
// take the height the page gives them.
bool isOneLine(wxWindow* control) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
        return !text->IsMultiLine();
    return dynamic_cast<wxChoice*>(control) != nullptr || dynamic_cast<wxComboCtrl*>(control) != nullptr ||
           dynamic_cast<wxComboBox*>(control) != nullptr || dynamic_cast<wxButton*>(control) != nullptr ||
           dynamic_cast<wxCheckBox*>(control) != nullptr ||
           dynamic_cast<wxRadioButton*>(control) != nullptr ||
           dynamic_cast<wxSpinCtrl*>(control) != nullptr || dynamic_cast<wxSpinButton*>(control) != nullptr ||
           dynamic_cast<wxStaticText*>(control) != nullptr;
}

struct Band {
    int top;
    int bottom;
    int extra;
};

// Rows of growing controls that overlap vertically form one band; a band adds its largest growth
// once.
std::vector<Band> bandsOf(const std::vector<Placed>& placed) {
    std::vector<Band> rows;
    for (const Placed& one : placed)
        if (one.grows)
            rows.push_back({one.rect.top, one.rect.bottom, one.needHeight - one.rect.height()});
    std::sort(rows.begin(), rows.end(), [](const Band& a, const Band& b) { return a.top < b.top; });
    std::vector<Band> bands;
    for (const Band& row : rows) {
        if (!bands.empty() && row.top < bands.back().bottom) {
            bands.back().bottom = std::max(bands.back().bottom, row.bottom);
            bands.back().extra = std::max(bands.back().extra, row.extra);
        } else {
            bands.push_back(row);
        }
    }
    return bands;
}

// How far a point at y moves: the growth of every band above it.
int shiftAt(const std::vector<Band>& bands, int y) {
    int shift = 0;
    for (const Band& band : bands)
        if (band.bottom <= y)
            shift += band.extra;
    return shift;
}

} // namespace

int PageFit::fitPage(DlgWizardPane& page) {
    AnchorLayout& layout = page.anchorLayout();
    std::vector<Placed> placed;
    for (wxWindow* control : page.GetChildren()) {
        const UiRect* rect = layout.recordOf(control);
        if (rect == nullptr)
            continue;
        Placed one{control, *rect, layout.flagsOf(control), rect->height(), false};
        if (control->IsShown() && isOneLine(control)) {
            const int best = control->GetBestSize().y;
            if (best > rect->height()) {
                one.needHeight = best;
                one.grows = true;
            }
        }
        placed.push_back(one);
    }
    const std::vector<Band> bands = bandsOf(placed);
    int bottom = 0;
    for (Placed& one : placed) {
        UiRect rect = one.rect;
        rect.top += shiftAt(bands, one.rect.top);
        rect.bottom = std::max(rect.top + one.needHeight, one.rect.bottom + shiftAt(bands, one.rect.bottom));
        one.rect = rect;
    }
    // A button narrower than its text grows to its left; what ends where it began gives way.
    for (Placed& button : placed) {
        if (dynamic_cast<wxButton*>(button.control) == nullptr || !button.control->IsShown())
            continue;
        const int best = button.control->GetBestSize().x;
        const int delta = best - button.rect.width();
        if (delta <= 0)
            continue;
        const int oldLeft = button.rect.left;
        button.rect.left -= delta;
        for (Placed& other : placed) {
            if (&other == &button || other.rect.bottom <= button.rect.top ||
                other.rect.top >= button.rect.bottom)
                continue;
            if (other.rect.right > button.rect.left && other.rect.right <= oldLeft &&
                other.rect.left < button.rect.left)
                other.rect.right -= delta;
        }
    }
    for (const Placed& one : placed) {
        if (!(one.rect == *layout.recordOf(one.control)))
            layout.place(one.control, one.rect, one.flags);
        if (one.control->IsShown())
            bottom = std::max(bottom, one.rect.bottom);
    }
    // The margin the pages keep below their last row.
    return bottom + layout.toPixels({0, 0, 0, 4}).height();
}

void PageFit::fitWizard(DlgWizard1& wizard) {
    int extra = 0;
    for (DlgWizardPane* page : wizard.pages())
        extra = std::max(extra, fitPage(*page) - page->GetClientSize().y);
    if (extra <= 0)
        return;
    const wxSize client = wizard.GetClientSize();
    wizard.SetClientSize(client.x, client.y + extra);
    wizard.SetMinClientSize(wxSize(client.x, client.y + extra));
}

} // namespace talvor
