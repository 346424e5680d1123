#include "platform/FreedesktopDesktopIntegration.h"

#include "platform/FreedesktopTrash.h"
#include "platform/Process.h"

#include <algorithm>
#include <chrono>

namespace talvor::platform {

FreedesktopDesktopIntegration::FreedesktopDesktopIntegration(DesktopProgram program, std::string opener)
    : associations_(std::move(program)), opener_(std::move(opener)) {}

// An opener gets a moment to hand the address on; one that still runs then ends with the program.
FreedesktopDesktopIntegration::~FreedesktopDesktopIntegration() {
    {
        std::lock_guard lock(openersMutex_);
        closing_ = true;
    }
    openersChanged_.notify_all();
    if (reaper_.joinable())
        reaper_.join();
    std::lock_guard lock(openersMutex_);
    for (auto& opener : openers_) {
        if (opener->isRunning())
            opener->wait(1000);
    }
}

void FreedesktopDesktopIntegration::reapOpeners() {
    std::unique_lock lock(openersMutex_);
    try {
        while (!closing_) {
            std::erase_if(openers_, [](const auto& held) { return !held->isRunning(); });
            if (openers_.empty())
                break;
            openersChanged_.wait_for(lock, std::chrono::milliseconds(100));
        }
    } catch (...) {
        // Reaping is best effort: what is left is reaped at the next address or at the end.
    }
    reaperRunning_ = false;
}

bool FreedesktopDesktopIntegration::openUrl(const std::string& url, std::string* error) {
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
    if (url.empty() || url.front() == '-' || std::any_of(url.begin(), url.end(), control)) {
        if (error != nullptr)
            *error = "not an address to open: " + url;
        return false;
    }
    auto opener = std::make_unique<Process>();
    Process::Options options;
    options.argv = {opener_, url};
    options.captureOutput = false;
    // What it opens is the user's (a browser window): it stays when this program ends.
    options.endWithParent = false;
    if (!opener->start(options)) {
        if (error != nullptr)
            *error = opener_ + ": " + opener->errorText();
        return false;
    }
    std::lock_guard lock(openersMutex_);
    std::erase_if(openers_, [](const auto& held) { return !held->isRunning(); });
    openers_.push_back(std::move(opener));
    if (!reaperRunning_ && !closing_) {
        // A reaper that found nothing left has ended, or is about to: it takes this lock no more.
        if (reaper_.joinable())
            reaper_.join();
        reaperRunning_ = true;
        reaper_ = std::thread([this] { reapOpeners(); });
    }
    return true;
}

bool FreedesktopDesktopIntegration::moveToTrash(const std::string& path, std::string* error) {
    return FreedesktopTrash().trash(path, error);
}

} // namespace talvor::platform
