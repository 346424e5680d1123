// What Run of a web project costs the user: a 500-file web project whose server (a stand-in listening
// on a loopback port) already answers, from the Run command to the page handed to the desktop with the
// fresh archive in place: the pre-run check, the libraries copied, jar packing the web root, the
// server probe and the browser call. Beside `jar cf` of the same web root started directly and waited
// for, the floor of the packaging alone.
//
// usage: bench-web-run [JDK_HOME]   (default: the JDK that JDK discovery finds first)

#include "bench/BenchTiming.h"
#include "bench/QuietPrompter.h"
#include "core/JdkDiscovery.h"
#include "platform/PostedCallQueue.h"
#include "platform/Process.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "project/model/DesktopIntegration.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/output/OutputTabHost.h"
#include "project/servers/AdmServer.h"
#include "project/servers/ServerRunContext.h"
#include "project/settings/ProfileRegistry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;
constexpr int kRounds = 5;

// The browser call is where the measured work ends.
class CountingDesktop : public DesktopIntegration {
public:
    bool associate(const std::string&, const std::string&, const std::string&, bool, std::string*) override {
        return false;
    }
    bool unassociate(const std::string&, const std::string&) override { return false; }
    bool isAssociated(const std::string&, const std::string&) override { return false; }
    bool openUrl(const std::string& url, std::string*) override {
        last = url;
        ++opened;
        return true;
    }
    std::string last;
    int opened = 0;
};

// A Tomcat already running: its start hands nothing to the server pane.
class RunningServer : public AdmServer {
public:
    int getServerType() const override { return kTomcat; }
    bool start(const std::string&, const std::string&, ServerRunContext&) override { return true; }
};

// A stand-in server: a loopback port that accepts connections (the backlog takes the probes).
class StandInServer {
public:
    StandInServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        ::listen(fd_, 1024);
    }
    ~StandInServer() { ::close(fd_); }
    int port = 0;

private:
    int fd_ = -1;
};

struct Ends : ToolEndListener {
    void toolEnded(const ToolEnd& end) override {
        if (end.pane == OutputPane::Build && builder != nullptr)
            builder->buildEnded(end);
        ++count;
    }
    ProjectBuilder* builder = nullptr;
    int count = 0;
};

// 500 files of a web application: pages, styles, scripts, images and the descriptor.
void writeWebRoot(const fs::path& root) {
    const std::string filler(2000, 'x');
    fs::create_directories(root / "WEB-INF" / "lib");
    std::ofstream(root / "WEB-INF" / "web.xml") << "<web-app/>\n";
    for (int i = 1; i < kFiles; ++i) {
        const char* kinds[] = {"pages", "css", "js", "img"};
        const char* extensions[] = {".jsp", ".css", ".js", ".png"};
        const fs::path folder = root / kinds[i % 4] / ("part" + std::to_string(i / 50));
        fs::create_directories(folder);
        std::ofstream(folder / ("f" + std::to_string(i) + extensions[i % 4])) << "<!-- file " << i << " -->\n"
                                                                              << filler << '\n';
    }
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    std::string jdkHome;
    if (argc > 1) {
        jdkHome = argv[1];
    } else if (const std::optional<talvor::JdkLayout> found = talvor::findFirstJdk()) {
        jdkHome = found->home;
    } else {
        std::cerr << "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
        return 1;
    }
    const fs::path folder = fs::temp_directory_path() / ("talvor-bench-web-" + std::to_string(::getpid()));
    writeWebRoot(folder / "web");

    ProfileRegistry profiles;
    AdmCompiler* jdk = profiles.addCompilerForJdkHome(jdkHome);
    if (jdk == nullptr) {
        std::cerr << jdkHome << " is no JDK home\n";
        return 1;
    }
    profiles.setDefaultCompiler(jdk);
    bench::QuietPrompter prompts;
    CountingDesktop desktop;
    platform::PostedCallQueue ui;
    ProjectServices services(profiles, prompts);
    services.desktop = &desktop;
    services.ui = &ui;
    StandInServer standIn;
    RunningServer server;
    server.setPort(standIn.port);

    AdmJspProject project(services);
    project.setFullPath((folder / "shop.cpj").string());
    project.createDefaultRunProfile();
    project.setOutputPath((folder / "output").string());
    project.setWebRootPath((folder / "web").string());
    project.setServerProfile(&server);

    Ends ends;
    OutputTabHost host(nullptr);
    ProcessToolRunner runner(host, ui);
    runner.setEndListener(&ends);
    ProjectBuilder builder(runner, host, prompts);
    ends.builder = &builder;

    const std::vector<std::string> direct = {
        jdk->getJarPath(), "cf", (folder / "direct.war").string(), "-C", (folder / "web").string(), "."};
    std::vector<double> viaRun, viaJar;
    for (int round = 0; round < kRounds; ++round) {
        const int opened = desktop.opened;
        const int ended = ends.count;
        viaRun.push_back(bench::bestSeconds(
            [&] {
                project.execute(builder, *project.getActiveRunProfile(), false, false);
                while (desktop.opened == opened || ends.count == ended || project.isBrowserStepRunning())
                    ui.waitAndRunPending(5);
            },
            1));
        viaJar.push_back(bench::bestSeconds(
            [&] {
                platform::Process jar;
                platform::Process::Options options;
                options.argv = direct;
                options.captureOutput = false;
                jar.start(options);
                jar.wait(600000);
            },
            1));
    }
    std::sort(viaRun.begin(), viaRun.end());
    std::sort(viaJar.begin(), viaJar.end());
    std::error_code error;
    const auto archive = fs::file_size(folder / "output" / "shop.war", error);
    std::cout << "web project of " << kFiles << " files, archive " << archive / 1024 << " KB, page "
              << desktop.last << '\n'
              << "Run to the browser call with the archive in place: median " << viaRun[kRounds / 2] * 1000
              << " ms (min " << viaRun.front() * 1000 << ")\n"
              << "jar cf of the same web root started directly: median " << viaJar[kRounds / 2] * 1000
              << " ms (min " << viaJar.front() * 1000 << ")\n"
              << "ratio " << viaRun[kRounds / 2] / viaJar[kRounds / 2] << '\n';
    fs::remove_all(folder, error);
    return 0;
}
