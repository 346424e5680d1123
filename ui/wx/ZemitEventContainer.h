#pragma once

// How a ZemitListCtrl tells its owning dialog about clicks.
namespace talvor {

class ZemitEventContainer {
public:
    virtual ~ZemitEventContainer() = default;
    // An item area was double-clicked.
    virtual void onListDoubleClick() {}
    // The right button went down at (x, y) in the list's client coordinates; flags: the mouse
    // event's modifier keys (wxMOD_* bits).
    virtual void onListRightClick(unsigned flags, int x, int y) {}
};

} // namespace talvor
