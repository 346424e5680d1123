#pragma once

#include <cstdint>
#include <string>

namespace talvor {

class SourceFileInfo;

class ThreadStopSync;

// Brings one file's model up to date for a project's background parse. Called on worker threads;
// may throw (the walk logs it and goes on) and ends a walk with KillThreadException once the stop
// was requested.
class BackgroundParser {
public:
    virtual ~BackgroundParser() = default;
    // From the file on disk.
    virtual void parse(SourceFileInfo& model, const ThreadStopSync& stop) = 0;
    // From an open document's text, last changed at changedAtMs (0: parse whatever the model holds).
    virtual void parseText(SourceFileInfo& model, const std::string& text, std::uint64_t changedAtMs,
                           const ThreadStopSync& stop) = 0;
};

} // namespace talvor
