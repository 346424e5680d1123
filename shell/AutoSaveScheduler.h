#pragma once

#include <chrono>
#include <functional>

// When the frame's timer saves on its own: the workspace file and the modified documents, each after
// its interval of the settings. Measured by a steady clock, so a change of the calendar time neither
// stops the saves nor makes them come in a burst. A failed save is
// reported by the save itself and tried again one interval later.
namespace talvor {

class CGlobalSetting;

class AutoSaveScheduler {
public:
    using Clock = std::chrono::steady_clock;

    struct Saves {
        std::function<void()> workspace; // the workspace file and its interface file
        std::function<void()> documents; // Save All without the questions of a build
    };

    // Both intervals count from now().
    AutoSaveScheduler(const CGlobalSetting& settings, std::function<Clock::time_point()> now);

    // The timer's turn: with a workspace that has its file, makes the saves that are due.
    void tick(bool workspaceHasFile, const Saves& saves);

private:
    const CGlobalSetting& settings_;
    std::function<Clock::time_point()> now_;
    Clock::time_point lastWorkspaceSave_;
    Clock::time_point lastDocumentSave_;
};

} // namespace talvor
