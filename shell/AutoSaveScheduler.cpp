#include "shell/AutoSaveScheduler.h"

#include "project/settings/CGlobalSetting.h"

namespace talvor {

namespace {

constexpr int kDocumentInterval = 0;
constexpr int kWorkspaceInterval = 1;

// Due when the interval is set and now lies strictly after the last save plus it.
bool due(std::int64_t seconds, AutoSaveScheduler::Clock::time_point last,
         AutoSaveScheduler::Clock::time_point now) {
    return seconds > 0 && now > last + std::chrono::seconds(seconds);
}

} // namespace

AutoSaveScheduler::AutoSaveScheduler(const CGlobalSetting& settings, std::function<Clock::time_point()> now)
    : settings_(settings), now_(std::move(now)), lastWorkspaceSave_(now_()),
      lastDocumentSave_(lastWorkspaceSave_) {}

void AutoSaveScheduler::tick(bool workspaceHasFile, const Saves& saves) {
    if (!workspaceHasFile) {
        return;
    }
    const Clock::time_point now = now_();
    // A save that failed has said so; it is tried again after the next interval, not every tick.
    if (due(settings_.getAutoSaveInterval(kWorkspaceInterval), lastWorkspaceSave_, now) && saves.workspace) {
        saves.workspace();
        lastWorkspaceSave_ = now;
    }
    if (due(settings_.getAutoSaveInterval(kDocumentInterval), lastDocumentSave_, now) && saves.documents) {
        saves.documents();
        lastDocumentSave_ = now;
    }
}

} // namespace talvor
