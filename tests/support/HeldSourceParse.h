#pragma once

#include "core/KillThreadException.h"
#include "core/ThreadStopSync.h"
#include "platform/ManualResetEvent.h"
#include "project/model/BackgroundParser.h"
#include "symbols/SourceFileInfo.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace talvor {

namespace testsupport {

// A project's background parse that parses as the program does, each file only while `open` is
// set: reset, the project's index lacks what its sources declare, as on a busy machine before the
// walk over them is done. Open at first. Parses that wait end at the project's stop.
struct HeldSourceParse : BackgroundParser {
    HeldSourceParse() { open.set(); }
    void parse(SourceFileInfo& model, const ThreadStopSync& stop) override {
        hold(stop);
        model.parseFile(kTabWidth, &stop, 0);
    }
    void parseText(SourceFileInfo& model, const std::string& text, std::uint64_t changedAtMs,
                   const ThreadStopSync& stop) override {
        hold(stop);
        std::istringstream in(text);
        model.parseEditorText(in, kTabWidth, &stop, changedAtMs, 0);
    }
    void hold(const ThreadStopSync& stop) {
        while (!open.wait(kPollMs))
            if (stop.stopRequested())
                throw KillThreadException();
    }

    static constexpr int kTabWidth = 4; // ProjectServices' own
    static constexpr std::uint32_t kPollMs = 20;
    platform::ManualResetEvent open;
};

} // namespace testsupport

} // namespace talvor
