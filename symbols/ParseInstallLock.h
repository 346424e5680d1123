#pragma once

#include "platform/SingleLock.h"

#include <chrono>
#include <stdexcept>

namespace talvor {

// What a parse driver holds while it installs a file's new model: the symbol database's
// serialize lock, then its write mutex (the lock order). An observer, when given, is told how long
// the write mutex was held, after its release.
class ParseInstallLock {
public:
    using Observer = void (*)(std::chrono::steady_clock::duration held);

    // A thread that already holds the write mutex found the serialize lock taken: waiting there could
    // wait for ever (the holder needs the write mutex to finish), so the parse is not installed.
    class Busy : public std::runtime_error {
    public:
        Busy() : std::runtime_error("Parser: the symbol database is busy with another change") {}
    };

    // Throws std::runtime_error when the database is shut down, Busy as above.
    explicit ParseInstallLock(Observer observer);
    ParseInstallLock(const ParseInstallLock&) = delete;
    ParseInstallLock& operator=(const ParseInstallLock&) = delete;
    ~ParseInstallLock();

private:
    platform::SingleLock serializing_;
    platform::SingleLock writing_;
    const Observer observer_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace talvor
