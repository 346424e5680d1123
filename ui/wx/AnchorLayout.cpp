/*
 * Keeps a pixel rectangle and anchor flags for each placed control and shifts them as the owner's
 * client area changes. Dialog-unit placement is converted to pixels, then takes the same path as
 * pixel placement. A resize works from the stored rectangles, not from what the windows report, so
 * a control squeezed to zero width gets its exact size back. A control's destroy event drops its
 * record.
 */
#include "ui/wx/AnchorLayout.h"

#include "ui/wx/CompactButton.h"

#include <algorithm>

namespace talvor {

AnchorLayout::AnchorLayout(wxWindow& owner) : owner_(owner) {}

AnchorLayout::~AnchorLayout() {
    // Children outlive this object (the window destroys them later): they must not call back.
    for (Record& record : records_)
        record.control->Unbind(wxEVT_DESTROY, &AnchorLayout::onDestroy, this);
}

DluBase AnchorLayout::dluBase() const {
    // 4 by 8 dialog units span one base unit each way, so the result is the base itself, with no
    // rounding from a division.
    wxSize base = owner_.ConvertDialogToPixels(wxSize(4, 8));
    return DluBase{base.x, base.y};
}

void AnchorLayout::move(wxWindow* control, const UiRect& rect) {
    // A control narrowed below nothing keeps its exact record; the window gets no negative size.
    control->SetSize(rect.left, rect.top, std::max(rect.width(), 0), std::max(rect.height(), 0),
                     wxSIZE_ALLOW_MINUS_ONE);
    control->Refresh();
}

void AnchorLayout::place(wxWindow* control, const UiRect& pixels, int flags) {
    if (control == nullptr)
        return;
    // A small button ("...") keeps room for its label.
    if (auto* button = dynamic_cast<wxButton*>(control))
        CompactButton::fitInto(*button, wxSize(pixels.width(), pixels.height()));
    move(control, pixels);
    for (Record& record : records_) {
        if (record.control == control) {
            record.flags = flags;
            record.rect = pixels;
            return;
        }
    }
    // Reached only for a control not yet recorded, so the destroy handler is bound once however
    // often it is placed.
    records_.push_back(Record{control, flags, pixels});
    control->Bind(wxEVT_DESTROY, &AnchorLayout::onDestroy, this);
}

void AnchorLayout::placeDlu(wxWindow* control, const UiRect& dlu, int flags) {
    place(control, toPixels(dlu), flags);
}

void AnchorLayout::setClientSizeDlu(int width, int height) {
    UiRect pixels = toPixels({0, 0, width, height});
    owner_.SetClientSize(pixels.width(), pixels.height());
    // A later size event with this same size then gives a zero difference and moves nothing.
    last_ = wxSize(pixels.width(), pixels.height());
    haveLast_ = true;
}

void AnchorLayout::resized(const wxSize& client) {
    // The first size seen only sets the baseline. After that, going from 400x300 to 420x290 gives
    // dx 20 and dy -10.
    if (haveLast_) {
        int dx = client.x - last_.x;
        int dy = client.y - last_.y;
        if (dx != 0 || dy != 0) {
            for (Record& record : records_) {
                record.rect = applyAnchors(record.rect, record.flags, dx, dy);
                move(record.control, record.rect);
            }
        }
    }
    last_ = client;
    haveLast_ = true;
}

// The pointer goes into the vector: placing a new control or destroying a recorded one can
// invalidate it.
const UiRect* AnchorLayout::recordOf(const wxWindow* control) const {
    for (const Record& record : records_) {
        if (record.control == control)
            return &record.rect;
    }
    return nullptr;
}

int AnchorLayout::flagsOf(const wxWindow* control) const {
    for (const Record& record : records_) {
        if (record.control == control)
            return record.flags;
    }
    // A control recorded with flags 0 gives the same answer; recordOf tells the two apart.
    return 0;
}

void AnchorLayout::forget(wxWindow* control) {
    std::erase_if(records_, [control](const Record& record) { return record.control == control; });
}

void AnchorLayout::onDestroy(wxWindowDestroyEvent& event) {
    // Destroy events propagate upwards, so this may be a child of a recorded control; it matches
    // no record, and nothing is removed.
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
        forget(window);
    event.Skip();
}

} // namespace talvor
