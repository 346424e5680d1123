#include "shell/wx/DisplayLossHandler.h"

#include "platform/Process.h"

#include <X11/Xlib.h>

#include <unistd.h>
#include <utility>

namespace talvor {

namespace {

// How long the programs it started have to end on their own before they are killed.
constexpr int kChildrenGraceMs = 500;

std::function<void()>& keeper() {
    static std::function<void()> keep;
    return keep;
}

int onIoError(Display* /*display*/) {
    static bool once = false;
    if (!once) {
        once = true;
        static const char message[] =
            "talvor: the display is gone; keeping the unsaved text for the next start\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
        try {
            if (keeper())
                keeper()();
        } catch (...) {
            // Whatever happened, the process ends here.
        }
        // The programs it started (a run, a server) end with it, as at any other end.
        platform::Process::endAllGroups(kChildrenGraceMs);
    }
    // The X library ends the process if this returns; end it as it would, without its message.
    ::_exit(1);
}

} // namespace

void DisplayLossHandler::install(std::function<void()> keep) {
    keeper() = std::move(keep);
    XSetIOErrorHandler(onIoError);
}

} // namespace talvor
