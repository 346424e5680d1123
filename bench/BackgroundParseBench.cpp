// A project's background parse as the IDE runs it, with the JDK 17 loaded as the bootstrap class
// path: the cold walk over every source of a java.base project to idle, beside the whole parse
// driver called directly on the same files, one after the other on one thread (two rounds in
// alternating order, the best of each); then the walk of the unchanged project (a stat per file,
// nothing parsed) beside `find ROOT -newer STAMP` over the same tree (best of 3 each).
//
// usage: bench-background-parse [FOLDER]   (default: java.base from the JDK's src.zip, unpacked to a
//                                           temporary folder with unzip and removed afterwards)

#include "bench/BenchTiming.h"
#include "bench/JavaBaseSources.h"
#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmCompiler.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/settings/ProfileRegistry.h"
#include "sourcemodel/JavaSourceFile.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWaitMs = 30U * 60U * 1000U;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class NoPrompts : public UserPrompter {
public:
    PromptAnswer ask(const std::string&, PromptButtons, PromptIcon) override { return PromptAnswer::No; }
    PromptWithCheckBox askWithCheckBox(const std::string&, const std::string&, PromptIcon) override {
        return {PromptAnswer::No, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return std::nullopt; }
    void inform(const std::string& message, PromptIcon) override { std::cerr << message << '\n'; }
};

std::unique_ptr<AdmAppProject> makeProject(ProjectServices& services, const fs::path& work,
                                           const fs::path& root, const std::string& name) {
    auto project = std::make_unique<AdmAppProject>(services);
    project->setFullPath((work / (name + ".cpj")).string());
    project->addSourceRoot(root.string());
    project->applySourcePaths();
    return project;
}

// The driver alone: one model per file, parsed in file order, filed in a project's packages.
double parseDirectly(ProjectServices& services, const JavaBaseSources& sources, std::size_t& failed) {
    std::unique_ptr<AdmAppProject> project =
        makeProject(services, sources.workFolder(), sources.root(), "driver");
    std::vector<std::unique_ptr<JavaSourceFile>> models;
    models.reserve(sources.files().size());
    const auto start = Clock::now();
    for (const fs::path& file : sources.files()) {
        auto& model = models.emplace_back(std::make_unique<JavaSourceFile>());
        model->setPath(String(file.string()));
        model->setPackageManager(&project->getPackageManager());
        try {
            model->parseFile(services.tabWidth, nullptr, 0);
        } catch (const std::exception& e) {
            ++failed;
            std::cerr << file.string() << ": " << e.what() << '\n';
        }
    }
    const double seconds = secondsSince(start);
    models.clear();
    return seconds;
}

struct Walk {
    double seconds = 0;
    ProjectParseThreads::Counts counts;
};

Walk walkToIdle(AdmProject& project) {
    ProjectParseThreads& threads = project.getParseThreads();
    const ProjectParseThreads::Counts before = threads.counts();
    const auto start = Clock::now();
    Walk walk;
    if (!project.createThreadForParsingChildFiles())
        return walk;
    threads.waitUntilDone();
    walk.seconds = secondsSince(start);
    const ProjectParseThreads::Counts after = threads.counts();
    walk.counts = {after.parsed - before.parsed, after.skipped - before.skipped,
                   after.failed - before.failed};
    return walk;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const JavaBaseSources sources(argc > 1 ? fs::path(argv[1]) : fs::path());
    const std::optional<JdkLayout> jdk = findFirstJdk();
    if (!sources.ok() || !jdk) {
        std::cerr << "no sources or no JDK found\n";
        return 1;
    }
    ProfileRegistry profiles;
    NoPrompts prompter;
    ProjectServices services(profiles, prompter);
    AdmCompiler* compiler = profiles.addCompilerForJdkHome(jdk->home);
    if (compiler == nullptr)
        return 1;
    profiles.setDefaultCompiler(compiler);
    const auto loadStart = Clock::now();
    activateJdkAndServerProfiles(profiles, compiler, nullptr);
    // The profile of a modular JDK lists no archives: its jmods are loaded as the settings' default
    // profile has them.
    if (!loadBootstrapJdk(jdk->home, kWaitMs))
        return 1;
    std::cout << "JDK " << jdk->home << " loaded in " << secondsSince(loadStart) << " s; "
              << sources.files().size() << " files\n";

    std::size_t driverFailed = 0;
    double driverBest = 1e30;
    double walkBest = 1e30;
    Walk cold;
    std::size_t items = 0;
    double listing = 0;
    std::unique_ptr<AdmAppProject> project;
    for (int round = 0; round < 2; ++round) {
        const auto background = [&] {
            project.reset();
            project = makeProject(services, sources.workFolder(), sources.root(), "background");
            const auto listStart = Clock::now();
            project->listRootFolders();
            listing = secondsSince(listStart);
            items = ProjectParseThreads::snapshot(project->getRootFolders(), nullptr).size();
            const Walk walk = walkToIdle(*project);
            std::cout << "round " << round << ": background parse " << walk.seconds << " s\n";
            if (walk.seconds < walkBest) {
                walkBest = walk.seconds;
                cold = walk;
            }
        };
        const auto driver = [&] {
            // On a thread of its own, as the walk runs: the same kind of heap arena for both.
            double seconds = 0;
            std::thread([&] { seconds = parseDirectly(services, sources, driverFailed); }).join();
            std::cout << "round " << round << ": driver alone " << seconds << " s\n";
            driverBest = std::min(driverBest, seconds);
        };
        // Alternating, so that neither gains from packages the other loaded first.
        if (round == 0) {
            driver();
            background();
        } else {
            background();
            driver();
        }
    }

    // The unchanged project: the walk finds every model current.
    Walk unchanged;
    const double walkSeconds = bench::bestSeconds([&] { unchanged = walkToIdle(*project); });
    const fs::path stamp = sources.workFolder() / "parsed.stamp";
    std::ofstream(stamp) << "now\n";
    std::string found;
    const double findSeconds = bench::bestSeconds([&] {
        found.clear();
        runBenchProgram({"find", sources.root().string(), "-newer", stamp.string()}, &found);
    });

    std::cout << "project listed in " << listing << " s: " << items << " source files\n"
              << "cold background parse to idle: " << walkBest << " s (parsed " << cold.counts.parsed
              << ", skipped " << cold.counts.skipped << ", failed " << cold.counts.failed << "), "
              << static_cast<long>(static_cast<double>(cold.counts.parsed) / walkBest) << " files/s\n"
              << "parse driver alone: " << driverBest << " s (" << driverFailed << " failed), "
              << static_cast<long>(static_cast<double>(sources.files().size()) / driverBest) << " files/s\n"
              << "background / driver " << walkBest / driverBest << '\n'
              << "walk of the unchanged project: " << walkSeconds * 1000 << " ms (parsed "
              << unchanged.counts.parsed << ", skipped " << unchanged.counts.skipped << ")\n"
              << "find -newer: " << findSeconds * 1000 << " ms ("
              << std::count(found.begin(), found.end(), '\n') << " newer)\n"
              << "walk / find " << walkSeconds / findSeconds << '\n';
    project.reset();
    const bool joined = shutdownPackageIndex(kWaitMs);
    return cold.counts.failed == 0 && unchanged.counts.parsed == 0 && joined ? 0 : 1;
}
