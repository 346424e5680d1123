#pragma once

#include "core/RefCount.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

class SourceFileInfo;

class AdmFile;
class AdmFolder;
class BackgroundParser;
class DocumentHost;
class ThreadStopSync;

// A project's background parse workers. The UI thread snapshots the files (path and model) and a
// worker parses by that list, so folder changes on the UI thread meanwhile touch nothing the worker
// reads. Workers count themselves in the project's stop synchroniser. Start and release come from
// the UI thread. Files that appear one by one (the folder watcher's reports) are queued instead and
// taken by one worker at a time.
class ProjectParseThreads {
public:
    struct Target {
        std::string path;
        antlr_improved::RefCount<SourceFileInfo> model;
        // An open document's text, handed over by its host; null: the file on disk.
        std::shared_ptr<const std::string> text;
        std::uint64_t changedAtMs = 0;
        // The model had never been parsed when the target was taken: counted until it is handled.
        bool unread = false;
    };
    // What the walks did so far, added up over every walk.
    struct Counts {
        std::size_t parsed = 0;
        std::size_t skipped = 0; // the model was current
        std::size_t failed = 0;  // the parser threw
    };

    // parser nullptr: the model's own disk parse with that tab width.
    ProjectParseThreads(ThreadStopSync& stop, BackgroundParser* parser, int tabWidth);
    ProjectParseThreads(const ProjectParseThreads&) = delete;
    ProjectParseThreads& operator=(const ProjectParseThreads&) = delete;
    // Joins every worker still there (only after a release that gave up: a parser ignoring the stop).
    virtual ~ProjectParseThreads();

    // The files with a model below the roots, in walk order; output files are left out. A file open
    // in an editor comes with a snapshot of the editor's text; one whose document holds no text is
    // left to its editor.
    static std::vector<Target> snapshot(const std::vector<AdmFolder*>& roots, DocumentHost* documents);
    // The same for one file; nothing when the walk above would leave it out.
    static std::optional<Target> snapshotFile(const AdmFile& file, DocumentHost* documents);
    // Whether the model was not parsed from the file's present state (time and size), or, for a
    // document's text, not since the text's last change.
    static bool isOutdated(const Target& target);

    // Starts a worker over the targets at lowered priority; false when the stop was requested or no
    // thread could be started (the busy count stays right). everyFile parses current models too
    // (the class path changed, so every name may resolve differently).
    bool start(std::vector<Target> targets, bool everyFile = false);
    // Queues one file for a parse soon, as an outdated target of a walk. One worker at a time takes
    // the queued files in order and ends when none is left, so thousands of files reported at once
    // start one thread. False after the release, or when no thread could start (the file stays
    // queued for the next call).
    bool queue(Target target);
    // A queued file whose item went (or whose model was replaced) is not parsed; one already taken
    // by the worker is parsed to its end. Any thread.
    void forget(const SourceFileInfo& model);
    std::size_t queuedCount() const;
    // A file whose model was never parsed waits in a walk or the queue: the project's index lacks
    // what it declares. A file parsed again (changed, or the class path changed) does not count:
    // the index keeps its classes meanwhile. Any thread.
    bool readingUnparsedFiles() const { return unread_.load() != 0; }
    // Blocks until every started walk has finished.
    void waitUntilDone();
    // Requests the stop and waits up to boundMs for the workers, then joins them; never terminates
    // one. False when some still ran at the bound. A second call does not wait again.
    bool release(std::uint32_t boundMs);
    std::size_t workerCount() const { return workers_.size(); }
    Counts counts() const;

protected:
    // Throws std::system_error when the system refuses a thread.
    virtual std::thread startThread(std::function<void()> body);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Starts a counted worker running the body; false as start() answers it.
    bool launch(std::function<void()> body);
    void walk(const std::vector<Target>& targets, bool everyFile);
    void drainQueue();
    // False when the stop ended the parse.
    bool parseTarget(const Target& target, bool everyFile);
    void parseOne(const Target& target, bool everyFile);
    void joinFinished();
    // Marks and counts in the targets whose model was never parsed, answering how many; `handled`
    // counts one out.
    std::size_t countUnread(std::span<Target> targets);
    void handled(const Target& target);

    ThreadStopSync& stop_;
    BackgroundParser* parser_;
    int tabWidth_;
    bool released_ = false;
    std::vector<Worker> workers_;
    mutable std::mutex queueLock_;
    std::deque<Target> queued_; // guarded by queueLock_
    bool draining_ = false;     // a worker takes from queued_; guarded by queueLock_
    std::atomic<std::size_t> parsed_{0};
    std::atomic<std::size_t> skipped_{0};
    std::atomic<std::size_t> failed_{0};
    std::atomic<std::size_t> unread_{0};
};

} // namespace talvor
