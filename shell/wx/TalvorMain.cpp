// The program: the single-instance check and the log before the toolkit, then the application.
#include "core/Logger.h"
#include "core/ResourceStrings.h"
#include "core/Version.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "resources/StringTable.h"
#include "shell/StartupArguments.h"
#include "shell/wx/CQuixGuiApp.h"

#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace talvor {

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    talvor::StartupArguments arguments = talvor::StartupArguments::parse(args, here);
    if (arguments.help) {
        std::cout << talvor::loadResourceString(talvor::resources::IDS_COMMAND_LINE_USAGE);
        return 0;
    }
    if (arguments.version) {
        std::cout << talvor::productNameAndVersion() << '\n';
        return 0;
    }
    for (const std::string& option : arguments.unknownOptions) {
        std::cerr << talvor::formatResourceString(talvor::resources::IDS_UNKNOWN_OPTION, {option}) << '\n';
        return 2;
    }

    // Before the log: a second start must not truncate the first one's log.
    platform::SingleInstance instance(platform::UserFolders::runtime());
    bool first = instance.tryBecomeFirst();
    if (!first && !instance.error().empty()) {
        std::cerr << "talvor: " << instance.error() << "; running without the single-instance check\n";
    } else if (!first) {
        if (instance.handOver(arguments.paths, 3000, arguments.dropped)) {
            return 0;
        }
        // A program that is ending takes no paths: once it has gone (it ends within a few seconds
        // of being asked), this start is the first and opens them itself.
        for (int waited = 0; waited < 100 && !first; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            first = instance.tryBecomeFirst();
        }
        if (!first) {
            std::cerr << "talvor: another TALVOR Vare holds " << instance.lockPath().string()
                      << " but did not take the paths: " << instance.error() << '\n';
            return 1;
        }
    }

    if (!hasDisplay()) {
        std::cerr << "talvor: no display. Start it from a desktop session, or under a virtual display:\n"
                     "    xvfb-run -a talvor\n";
        return 1;
    }
    talvor::initLogger();
    // A failed check is a defect to log, never a dialog that stops the program.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
        std::cerr << "talvor: toolkit check failed: " << file << ':' << line << ' ' << function << ": "
                  << condition << ' ' << message << '\n';
    });

    wxApp::SetInstance(new talvor::CQuixGuiApp(std::move(arguments), first ? &instance : nullptr, started));
    // The toolkit sees no arguments of ours.
    int toolkitArgc = 1;
    const int status = wxEntry(toolkitArgc, argv);
    talvor::shutdownLogger();
    return status;
}
