#pragma once

#include "classpath/ArchiveClassRead.h"
#include "core/String.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace talvor {

class JarReader;

// Reads the class files of a list of archive entries ahead of their merges into the model: on the
// merging thread and, for a long list, on helper threads, each through its own reader of the
// archive in hand (reading needs no lock; the merges are the caller's, in list order). The list
// runs archive by archive, so the readers go on from one archive to the next without a pause. The
// readers stay within a window of the merges, so the classes read but not yet merged stay few.
//
// Each reader reads the version of the archive the entries were placed in: when the file is
// another version by now, or an archive fails to be read, its remaining entries are left unread
// and marked so, for the caller to read the archive again.
class ArchiveClassReads {
public:
    // `items` outlives this object, each naming its archive by its place in `archives`; `stopping`
    // tells when to give up.
    ArchiveClassReads(std::vector<ArchiveSource> archives, std::vector<ArchiveClassRead>& items,
                      std::function<bool()> stopping);
    ArchiveClassReads(const ArchiveClassReads&) = delete;
    ArchiveClassReads& operator=(const ArchiveClassReads&) = delete;
    // Stops the helpers and joins them.
    ~ArchiveClassReads();

    // Starts the helpers.
    void start();
    // How many items from `first` on are read and ready to merge, reading on this thread meanwhile
    // (for a few milliseconds at most when some are ready); 0 once there is nothing more to merge.
    std::size_t nextReady(std::size_t first);
    // Every item before `end` is merged: the readers may go on past it.
    void merged(std::size_t end);
    // Reads on this thread (or, with nothing left to claim, sleeps briefly) while `going` says so.
    void readWhile(const std::function<bool()>& going);

private:
    // One thread's reader, opened on the archive of the item in hand.
    struct Reader {
        std::unique_ptr<JarReader> archive;
        std::size_t opened = 0; // the place of that archive in archives_
        bool failed = false;    // it could not be opened
    };

    // Claims the next item to read; `wait` waits while it lies past the window.
    bool claim(std::size_t& index, bool wait);
    // The reader opened on that archive, or null when it cannot be opened.
    JarReader* readerFor(Reader& reader, std::size_t archive);
    void readItem(Reader& reader, std::size_t index);
    std::size_t countReady(std::size_t first) const;
    void runHelper();
    void stopHelpers();

    const std::vector<ArchiveSource> archives_;
    // Per archive: whether it changed or failed, so that its entries are not tried any more.
    std::unique_ptr<std::atomic<int>[]> givenUp_;
    std::vector<ArchiveClassRead>& items_;
    std::function<bool()> stopping_;
    Reader reader_; // the merging thread's
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::mutex mutex_; // the fields below
    std::condition_variable changed_;
    std::size_t nextToRead_ = 0;
    std::size_t mergedEnd_ = 0;
    bool stop_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace talvor
