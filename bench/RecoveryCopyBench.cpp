// What the recovery copies cost a key: typing into a real editor view of a 5,000-line and of a
// 50,000-line file, each key with the work a key brings (the insertion with the view's change
// handling, the restyle of a screen, the repaint), at 20 keys a second of the journal's clock, with
// the recovery journal updated as its timer updates it (a copy a second while the typing goes on:
// the text's snapshot on the UI thread, the write and its sync on the writer's thread), beside the
// same keys without the journal, in the same run. Runs on an X display (xvfb-run -a); figures as
// ratios, never asserted.
//
//   xvfb-run -a ./build/release/bench/bench-recovery-copy

#include "GeneratedJava.h"
#include "bench/BenchWindows.h"
#include "bench/EditorBenchHost.h"
#include "editing/wx/EditorControl.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "shell/RecoveryJournal.h"
#include "shell/RecoveryStore.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 400;
constexpr int kRounds = 3;
// A fast typist's pace on the journal's clock.
constexpr std::uint64_t kKeyMs = 50;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pump() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

struct KeyFigures {
    std::vector<double> times;
    double mean() const {
        double sum = 0;
        for (double t : times)
            sum += t;
        return times.empty() ? 0 : sum / static_cast<double>(times.size());
    }
    double at(double fraction) {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0 : times[static_cast<std::size_t>(fraction * (times.size() - 1))];
    }
};

// Types kKeys characters in the middle of the text, each key with its work; with a journal, the
// journal's update runs whenever its timer would have fired since the last key.
void typeKeys(EditorControl& control, RecoveryJournal* journal, std::uint64_t& now, KeyFigures& figures) {
    const int line = control.GetLineCount() / 2;
    control.GotoPos(control.PositionFromLine(line) + 4);
    std::uint64_t nextUpdate = now;
    for (int i = 0; i < kKeys; ++i) {
        const Clock::time_point start = Clock::now();
        control.AddText("x");
        control.Colourise(control.GetEndStyled(), control.PositionFromLine(line + 60));
        control.Refresh();
        control.Update();
        pump();
        now += kKeyMs;
        if (journal != nullptr && now >= nextUpdate) {
            journal->update();
            nextUpdate = now + RecoveryJournal::kUpdateMs;
        }
        figures.times.push_back(millisSince(start));
    }
}

// Measures with the editors hosted as the program hosts them; the exit status.
int measure() {
    bench::EditorBenchHost host({.folderName = "talvor-bench-recovery", .workspace = true});
    const fs::path& folder = host.folder();
    OpenDocumentRegistry& registry = host.registry();

    std::printf(
        "%d keys a round, %d rounds each way, %llu ms a key on the journal's clock (update every %llu ms, "
        "a copy at most every %llu ms):\n",
        kKeys, kRounds, static_cast<unsigned long long>(kKeyMs),
        static_cast<unsigned long long>(RecoveryJournal::kUpdateMs),
        static_cast<unsigned long long>(RecoveryJournal::kIntervalMs));
    for (const int lines : {5000, 50000}) {
        const std::string text = generateJava(lines);
        const fs::path path = folder / ("typing" + std::to_string(lines) + ".txt");
        std::ofstream(path, std::ios::binary) << text;
        const DocumentHost::DocumentId id = registry.open(path.string(), "", nullptr);
        auto* doc = dynamic_cast<EditorDoc*>(registry.editor(id));
        if (doc == nullptr) {
            std::fprintf(stderr, "could not open %s\n", path.c_str());
            return 1;
        }
        EditorControl& control = doc->editorView()->control();
        pump();

        RecoveryStore store(folder / ("recovery" + std::to_string(lines)));
        std::uint64_t now = 1000000;
        KeyFigures with;
        KeyFigures without;
        {
            RecoveryJournal journal(registry, store, [&now] { return now; });
            // Alternated, so that a machine busy for a while weighs on both alike.
            for (int round = 0; round < kRounds; ++round) {
                typeKeys(control, nullptr, now, without);
                typeKeys(control, &journal, now, with);
            }
            journal.keepAll();
            journal.clear();
        }
        const double typedSeconds = static_cast<double>(kKeys * kRounds * kKeyMs) / 1000.0;
        std::printf("  %6d lines (%.1f MB): with copies mean %6.3f ms, 99%% %6.3f ms, max %7.3f ms; "
                    "without mean %6.3f ms, 99%% %6.3f ms, max %7.3f ms\n",
                    lines, static_cast<double>(text.size()) / (1024.0 * 1024.0), with.mean(), with.at(0.99),
                    with.at(1.0), without.mean(), without.at(0.99), without.at(1.0));
        std::printf("         ratio with/without: mean %.3f, 99%% %.3f; the copies' share per key %.3f ms "
                    "(%.0f s of typing)\n",
                    with.mean() / without.mean(), with.at(0.99) / without.at(0.99),
                    std::max(0.0, with.mean() - without.mean()), typedSeconds);
        registry.setModified(id, false);
        host.manager().CloseDocuments(true);
        pump();
    }
    return 0;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    return bench::runWithWindows(argc, argv, "bench-recovery-copy", measure);
}
