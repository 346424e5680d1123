/*
 * Draws a small corner handle and turns mouse drags on it into new sizes for its parent window. A
 * press records the pointer and the parent's size and captures the mouse; moves then work out the
 * size from those starting values, apply it, put the grip back in the corner and report the size
 * through the callback. Release or loss of the capture ends the drag.
 */
#include "editing/wx/CompletionListGrip.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

namespace talvor {

namespace {
constexpr int kSide = 12;
} // namespace

CompletionListGrip::CompletionListGrip(wxWindow* list, std::function<void(const wxSize&)> resized)
    : wxWindow(list, wxID_ANY, wxDefaultPosition, list->FromDIP(wxSize(kSide, kSide)), wxBORDER_NONE),
      resized_(std::move(resized)) {
    SetCursor(wxCursor(wxCURSOR_SIZENWSE));
    // onPaint fills the whole area, so no separate background erase is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CompletionListGrip::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CompletionListGrip::onLeftDown, this);
    Bind(wxEVT_MOTION, &CompletionListGrip::onMotion, this);
    Bind(wxEVT_LEFT_UP, &CompletionListGrip::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CompletionListGrip::onCaptureLost, this);
}

void CompletionListGrip::place() {
    const wxSize client = GetParent()->GetClientSize();
    const wxSize size = GetSize();
    Move(client.x - size.x, client.y - size.y);
    Raise();
    Show();
}

void CompletionListGrip::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxRect(size));
    // Three diagonal ridges, as a window's size grip has them.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    for (int step = 3; step <= 9; step += 3)
        dc.DrawLine(size.x - 1, size.y - 1 - FromDIP(step), size.x - 1 - FromDIP(step), size.y - 1);
}

void CompletionListGrip::onLeftDown(wxMouseEvent& event) {
    // Screen coordinates, since the grip itself moves with the corner during the drag.
    start_ = ClientToScreen(event.GetPosition());
    startSize_ = GetParent()->GetSize();
    dragging_ = true;
    CaptureMouse();
}

void CompletionListGrip::onMotion(wxMouseEvent& event) {
    if (!dragging_ || !event.LeftIsDown())
        return;
    const wxPoint at = ClientToScreen(event.GetPosition());
    // Never smaller than a few rows of a narrow list, so that the grip stays to be found.
    const wxSize least = FromDIP(wxSize(60, 40));
    // From 200 by 100, a drag 30 right and 70 up gives 230 by 40 at a scale of 1: the height of 30
    // is held at the least.
    const wxSize size(std::max(least.x, startSize_.x + at.x - start_.x),
                      std::max(least.y, startSize_.y + at.y - start_.y));
    wxWindow* list = GetParent();
    if (size == list->GetSize())
        return;
    list->SetSize(size);
    list->Layout();
    place();
    resized_(size);
}

void CompletionListGrip::onLeftUp(wxMouseEvent&) {
    dragging_ = false;
    if (HasCapture())
        ReleaseMouse();
}

// The capture is already gone here, so there is nothing to release.
void CompletionListGrip::onCaptureLost(wxMouseCaptureLostEvent&) {
    dragging_ = false;
}

} // namespace talvor
