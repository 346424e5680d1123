#pragma once

#include "platform/FreedesktopAssociations.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The desktop integration of a Linux desktop: per-user associations after the shared conventions;
// addresses open through xdg-open; files go to the shared trash.
namespace talvor::platform {

class Process;

class FreedesktopDesktopIntegration {
public:
    // opener: the program given the address as its one argument (a bare name is looked up on PATH).
    explicit FreedesktopDesktopIntegration(DesktopProgram program, std::string opener = "xdg-open");
    ~FreedesktopDesktopIntegration();
    FreedesktopDesktopIntegration(const FreedesktopDesktopIntegration&) = delete;
    FreedesktopDesktopIntegration& operator=(const FreedesktopDesktopIntegration&) = delete;

    // Starts the opener with the address as one argument, never through a shell. An address that
    // could read as an option, or holds a control character, is refused.
    bool openUrl(const std::string& url, std::string* error);
    // Moves the file or folder to the trash of its file system; false with the reason when it stays.
    bool moveToTrash(const std::string& path, std::string* error);

    FreedesktopAssociations& associations() { return associations_; }

private:
    // The reaper's loop: reaps each opener as it ends, and ends when none is left.
    void reapOpeners();

    FreedesktopAssociations associations_;
    std::string opener_;
    // Openers started and not yet reaped; a browser started by one may outlive it. The reaper thread
    // runs while there are any, so that none stays a zombie until the program ends.
    std::mutex openersMutex_;
    std::condition_variable openersChanged_;
    std::vector<std::unique_ptr<Process>> openers_;
    std::thread reaper_;
    bool reaperRunning_ = false;
    bool closing_ = false;
};

} // namespace talvor::platform
