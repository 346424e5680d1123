#pragma once

#include "shell/DockLayout.h"
#include "shell/LayoutFile.h"

class wxWindow;

// The main frame's two docking arrangements (normal and run) kept in "NormalLayout.xml", the one in
// use, and maximized edit, which hides every pane until it ends.
namespace talvor {

class CGlobalSetting;
class PaneGroups;

class FrameLayouts {
public:
    FrameLayouts(wxWindow& frame, LayoutFile file, CGlobalSetting& settings);

    // The panes arranged; given once they exist, before any other call but id() and the checks.
    void setPanes(PaneGroups& panes) { panes_ = &panes; }
    // The arrangement the frame starts with: the stored normal one, else the built-in one.
    DockLayout startLayout() const { return file_.readOrDefault(DockLayout::kNormal); }

    int id() const { return id_; }
    // Stores the current arrangement, then applies the stored arrangement of the id.
    void load(int id);
    // Writes both layouts (the current one as it is now) without applying the other.
    void save();
    void applyDefault(int id);
    bool isMaximizedEdit() const { return maximizedEdit_; }
    void setMaximizedEdit(bool on);
    // A pane was shown in maximized edit: it ends, without a layout reloaded.
    void maximizedEditEnded();

private:
    wxWindow& frame_;
    LayoutFile file_;
    CGlobalSetting& settings_;
    PaneGroups* panes_ = nullptr;
    int id_ = DockLayout::kNormal;
    bool maximizedEdit_ = false;
};

} // namespace talvor
