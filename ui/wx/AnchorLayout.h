#pragma once

#include "ui/AnchorGeometry.h"

#include <wx/window.h>

#include <vector>

// The anchored controls of a dialog or page: each placed control is recorded with its rectangle
// and anchor flags, and moved by the change of the owner's client size. Shared by ZemitDialog and
// the page base. Positions go to wx as they are (never through wx's -1 "default" meaning).
namespace talvor {

class AnchorLayout {
public:
    explicit AnchorLayout(wxWindow& owner);
    ~AnchorLayout();
    AnchorLayout(const AnchorLayout&) = delete;
    AnchorLayout& operator=(const AnchorLayout&) = delete;

    // Moves the control to the client-pixel rectangle and records it; placing a recorded control
    // again updates its record (so the next resize starts from where it is now).
    void place(wxWindow* control, const UiRect& pixels, int flags);
    void placeDlu(wxWindow* control, const UiRect& dlu, int flags);
    // Sizes the owner's client area in dialog units and takes it as the last client size.
    void setClientSizeDlu(int width, int height);
    // The owner's client size changed (its size event): every record moves by the difference.
    void resized(const wxSize& client);

    DluBase dluBase() const;
    UiRect toPixels(const UiRect& dlu) const { return dluToPixels(dlu, dluBase()); }
    // The recorded rectangle of the control; nullptr when it is not recorded.
    const UiRect* recordOf(const wxWindow* control) const;
    // The recorded anchor flags of the control; 0 when it is not recorded.
    int flagsOf(const wxWindow* control) const;
    std::size_t recordCount() const { return records_.size(); }
    wxSize lastClientSize() const { return last_; }

private:
    struct Record {
        wxWindow* control;
        int flags;
        UiRect rect;
    };
    static void move(wxWindow* control, const UiRect& rect);
    void forget(wxWindow* control);
    void onDestroy(wxWindowDestroyEvent& event);

    wxWindow& owner_;
    std::vector<Record> records_;
    wxSize last_;
    bool haveLast_ = false;
};

} // namespace talvor
