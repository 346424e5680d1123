#pragma once

class SourceFileInfo;

namespace talvor {

class ThreadStopSync;

// Brings one file's model up to date from disk for a project's background parse. Called on worker
// threads; may throw (the walk logs it and goes on) and ends a walk with KillThreadException once the
// stop was requested.
class BackgroundParser {
public:
    virtual ~BackgroundParser() = default;
    virtual void parse(SourceFileInfo& model, const ThreadStopSync& stop) = 0;
};

} // namespace talvor
