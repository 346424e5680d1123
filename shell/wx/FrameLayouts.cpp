/*
 * Moves pane arrangements between the live panes and the layout file, id_ naming the entry they
 * are stored under. Switching and maximizing both store first, so the arrangement left behind can
 * be read back.
 */
#include "shell/wx/FrameLayouts.h"

#include "core/LogLine.h"
#include "project/settings/CGlobalSetting.h"
#include "shell/wx/PaneGroups.h"

#include <wx/window.h>
#include <wx/wupdlock.h>

namespace talvor {

FrameLayouts::FrameLayouts(wxWindow& frame, LayoutFile file, CGlobalSetting& settings)
    : frame_(frame), file_(std::move(file)), settings_(settings) {}

void FrameLayouts::save() {
    std::string error;
    if (!file_.writeCurrent(id_, panes_->capture(), &error)) {
        TLOG_WARNING(logcat::GuiConsistency, "layout not saved: " << error);
    }
}

void FrameLayouts::load(int id) {
    // Must run while id_ still names the old arrangement, or its panes would be written under the
    // new id.
    save();
    if (const auto stored = file_.read(id)) {
        panes_->apply(*stored);
        id_ = id;
    }
}

void FrameLayouts::applyDefault(int id) {
    if (id != DockLayout::kNormal && id != DockLayout::kRun) {
        return;
    }
    // Holds back repainting until the method returns.
    wxWindowUpdateLocker noRedraw(&frame_);
    panes_->apply(DockLayout::defaults(id));
}

void FrameLayouts::setMaximizedEdit(bool on) {
    if (on == maximizedEdit_) {
        return;
    }
    if (on) {
        // Stored before the panes hide, since leaving maximized edit reads this entry back.
        save();
        panes_->hideIntoSideBars();
    } else {
        panes_->apply(file_.readOrDefault(id_));
    }
    maximizedEdit_ = on;
    settings_.isFullScreenMode = on;
}

void FrameLayouts::maximizedEditEnded() {
    maximizedEdit_ = false;
    settings_.isFullScreenMode = false;
}

} // namespace talvor
