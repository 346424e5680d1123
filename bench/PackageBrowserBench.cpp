// The package browser's first expansion of a 400-class package of a class-path jar (every class
// file read through the project's package index, its items inserted and painted) beside reading the
// same jar entries with the class reader alone. The jar is compiled at run time with the machine's
// JDK. Run under xvfb-run -a; the ratio is reported, never asserted. Goal: under 150 ms.
#include "BenchTiming.h"
#include "JavaBaseSources.h"
#include "bench/BenchWindows.h"
#include "classpath/ClassFileReader.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/JarReader.h"
#include "classpath/PackageManager.h"
#include "core/Throwable.h"
#include "dialogs/PackageBrowserModel.h"
#include "dialogs/PackageIndexTypes.h"
#include "dialogs/wx/DlgPackageBrowser.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace talvor {

namespace {

namespace fs = std::filesystem;

constexpr int kClasses = 400;
constexpr int kRounds = 3;

// Handling events can make idle work, and idle work can queue new events, so the two alternate.
// The fixed five passes bound the wait even if an idle handler keeps asking for more.
void pump() {
    for (int i = 0; i < 5; ++i) {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

// The least a PackageManager needs as its owner here: there are no project files to parse, and the
// project is not a web project, so the web root stays empty.
class BenchOwner : public ClasspathOwner {
public:
    void parseProjectFiles() override {}
    bool isWebProject() const override { return false; }
    String getWebRootPath() const override { return String(std::string()); }
};

// bench/gen with 400 classes, each with a few members, compiled and packed into work/gen.jar.
bool buildJar(const fs::path& work, fs::path& jar) {
    const fs::path sources = work / "src/bench/gen";
    fs::create_directories(sources);
    // The command line grows by one source path per class, so a single javac run compiles all 400
    // and the JDK starts up only once for them.
    std::vector<std::string> javac{"javac", "-nowarn", "-d", (work / "classes").string()};
    for (int i = 0; i < kClasses; ++i) {
        char name[16];
        // Three digits keep the names equally long, from Type000 to Type399: seven characters and
        // the terminator, well within the buffer.
        std::snprintf(name, sizeof name, "Type%03d", i);
        const fs::path file = sources / (std::string(name) + ".java");
        // The stream lives for one turn of the loop, so each source is flushed and closed before
        // javac reads it.
        std::ofstream out(file);
        out << "package bench.gen;\n\npublic class " << name << " implements java.io.Serializable {\n"
            << "    private int count;\n    private String label = \"" << name << "\";\n"
            << "    public " << name << "() {}\n    public " << name
            << "(int count) { this.count = count; }\n"
            << "    public int getCount() { return count; }\n"
            << "    public void setCount(int count) { this.count = count; }\n"
            << "    public String getLabel() { return label; }\n"
            << "    public static " << name << " of(String text) { return new " << name
            << "(text.length()); }\n}\n";
        javac.push_back(file.string());
    }
    jar = work / "gen.jar";
    // The jar is packed only if the compilation succeeded. With -C the entries are named relative
    // to the classes folder, as in bench/gen/Type000.class, which is what makes the package
    // bench.gen.
    return runBenchProgram(javac) &&
           runBenchProgram({"jar", "cf", jar.string(), "-C", (work / "classes").string(), "."});
}

// Looks at direct children only and returns the first whose text matches. Without a match the
// returned id is invalid, so callers test IsOk() before using it.
wxTreeItemId childNamed(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie))
        if (tree.GetItemText(child) == text)
            return child;
    return {};
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    if (!bench::startWindows(argc, argv, "bench-package-browser"))
        return 1;
    std::string pattern = (fs::temp_directory_path() / "talvor-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the six X characters in place, so pattern holds the real
    // path only after this call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path work = pattern;
    fs::path jar;
    if (!buildJar(work, jar)) {
        std::fprintf(stderr, "cannot compile the %d classes (javac and jar on PATH?)\n", kClasses);
        fs::remove_all(work);
        return 1;
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(600, 800));
    frame->Show();
    pump();

    // Ours: a fresh project index over the jar each round, so each expansion is the package's first.
    std::vector<double> ours;
    int inserted = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The index points to the owner and the types refer to the index, so this order of
        // declarations matters: destruction runs backwards and each object outlives its user.
        BenchOwner owner;
        PackageManager index{&owner};
        PathList entries{String(jar.string()).value()};
        index.setClasspath(entries, 0);
        PackageIndexTypes types(index);
        auto* dialog = new DlgPackageBrowser(frame, &types, PackageBrowserModel::kClassMode, std::string());
        dialog->Show();
        pump();
        wxTreeCtrl& tree = dialog->tree();
        const wxTreeItemId bench = childNamed(tree, tree.GetRootItem(), "bench");
        // The level above is opened outside the timing; gen is looked up among its children only
        // afterwards.
        if (bench.IsOk())
            tree.Expand(bench);
        const wxTreeItemId gen = bench.IsOk() ? childNamed(tree, bench, "gen") : wxTreeItemId();
        if (!gen.IsOk()) {
            std::fprintf(stderr, "the package bench.gen is not in the browser\n");
            return 1;
        }
        // Finishes the painting caused by opening the dialog and the bench node, so that the
        // timing holds the expansion of gen alone.
        pump();
        ours.push_back(millisecondsOf([&] {
            tree.Expand(gen);
            // Update paints the tree inside the timing; otherwise the painting would wait for the
            // next pump, after the clock has stopped.
            tree.Update();
        }));
        // Counts direct children only, and is overwritten each round, so the report shows the last
        // round's number.
        inserted = static_cast<int>(tree.GetChildrenCount(gen, false));
        // Destroy puts off the deletion of a top-level window until idle time. The pump gives it
        // that time while types and index, which the dialog works on, still exist.
        dialog->Destroy();
        pump();
    }

    // Where the browser's time goes: the package index's listing of the package alone, fresh.
    std::vector<double> listing;
    for (int round = 0; round < kRounds; ++round) {
        BenchOwner owner;
        PackageManager index{&owner};
        PathList entries{String(jar.string()).value()};
        index.setClasspath(entries, 0);
        PackageIndexTypes types(index);
        // Only the listing is timed; building the index and setting its class path happen before
        // the clock starts.
        listing.push_back(millisecondsOf([&] { types.typesOf("bench.gen"); }));
    }

    // The peer: the same entries inflated and read into classes by the class reader, dropped after.
    std::vector<double> reader;
    int read = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Starts again each round, so the report gives the classes of one pass (400 if all are
        // read) and not the sum of three.
        read = 0;
        reader.push_back(millisecondsOf([&] {
            // The symbol write lock is taken once for the whole pass, inside the timing, and
            // released when the lambda returns.
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            JarReader archive{String(jar.string())};
            if (!archive.open())
                return;
            // The status is a set of bits; the loop ends when the one for "no current entry" is
            // set after the last entry.
            for (; (archive.getStatus() & JarReader::noCurrentEntry) == 0; archive.goToNextEntry()) {
                const std::string name = archive.getCurrentEntryNameBytes();
                // Skips what is no class, such as folder entries and the manifest that the jar
                // tool adds.
                if (!name.ends_with(".class"))
                    continue;
                archive.readCurrentEntryStream([&](std::istream& in) {
                    antlr_improved::RefCount<ClassInfo> cls;
                    try {
                        parseClassFile(in, cls);
                    } catch (Throwable* failure) {
                        // The exception is thrown as a pointer, so the handler has to free it. The
                        // return leaves only this entry's lambda: the class goes uncounted and the
                        // loop moves on to the next entry.
                        deleteObject(failure);
                        return;
                    }
                    if (cls)
                        ++read;
                });
            }
            archive.close();
        }));
    }

    // Each loop adds one time per round, so the lists are not empty as long as kRounds is at least
    // 1; min_element on an empty list could not be dereferenced.
    const double oursBest = *std::min_element(ours.begin(), ours.end());
    const double readerBest = *std::min_element(reader.begin(), reader.end());
    std::printf("first expansion of bench.gen (%d classes, %d items inserted): package browser", kClasses,
                inserted);
    for (const double each : ours)
        std::printf(" %.1f", each);
    std::printf(" ms; class reader alone (%d classes read)", read);
    for (const double each : reader)
        std::printf(" %.1f", each);
    std::printf(" ms; the index's listing alone");
    for (const double each : listing)
        std::printf(" %.1f", each);
    // The ratio divides the best browser time by the best reader time: 120 ms against 60 ms prints
    // 2.00.
    std::printf(" ms\nbest: browser %.1f ms, class reader %.1f ms; ratio %.2f (goal: under 150 ms)\n",
                oursBest, readerBest, oursBest / readerBest);

    frame->Destroy();
    // Lets the deferred deletion of the frame happen before wxEntryCleanup shuts the library down.
    pump();
    fs::remove_all(work);
    wxEntryCleanup();
    return 0;
}
