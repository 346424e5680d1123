/*
 * Parses source files on worker threads from targets taken beforehand, so a worker need not walk
 * the folder tree. There are two ways in: start() gives a whole list to a worker of its own, while
 * queue() feeds a shared list that one worker at a time empties. Both go through launch() and end
 * in parseTarget(). unread_ follows the never-parsed targets on either path, so each one counted
 * in has to pass handled() once. release() closes the object to new work before it waits.
 */
#include "project/model/ProjectParseThreads.h"

#include "core/KillThreadException.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ThreadStopSync.h"
#include "platform/ThreadPriority.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmOutput.h"
#include "project/model/BackgroundParser.h"
#include "project/workspace/DocumentHost.h"
#include "symbols/SourceFileInfo.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>
#include <system_error>

namespace talvor {
namespace {

// Nothing for a file without a source model and for output files. A file with no document, or with
// one that is not an editor, keeps a null text and a change time of 0 and is read from disk.
std::optional<ProjectParseThreads::Target> fileTarget(const AdmFile& file, DocumentHost* documents) {
    if (!file.getSourceModel() || file.getKind() == AdmFile::kOutputFile)
        return std::nullopt;
    ProjectParseThreads::Target target{file.getPath(), file.getSourceModel(), nullptr, 0};
    if (documents != nullptr && file.getDocument() != 0 &&
        documents->kind(file.getDocument()) == DocumentHost::Kind::Editor) {
        // The editor's text, not the file, is what the user sees; taken now, on the UI thread.
        std::optional<DocumentText> text = documents->textSnapshot(file.getDocument());
        if (!text || !text->text)
            return std::nullopt;
        target.text = std::move(text->text);
        target.changedAtMs = text->changedAtMs;
    }
    return target;
}

void collect(const AdmFolder& folder, DocumentHost* documents,
             std::vector<ProjectParseThreads::Target>& targets) {
    for (const auto& child : folder.getChildren()) {
        if (const auto* sub = dynamic_cast<const AdmFolder*>(child.get())) {
            collect(*sub, documents, targets);
            continue;
        }
        const auto* file = dynamic_cast<const AdmFile*>(child.get());
        if (file == nullptr)
            continue;
        if (std::optional<ProjectParseThreads::Target> target = fileTarget(*file, documents))
            targets.push_back(std::move(*target));
    }
}

} // namespace

ProjectParseThreads::ProjectParseThreads(ThreadStopSync& stop, BackgroundParser* parser, int tabWidth)
    : stop_(stop), parser_(parser), tabWidth_(tabWidth) {}

ProjectParseThreads::~ProjectParseThreads() {
    for (Worker& worker : workers_)
        worker.thread.join();
}

std::vector<ProjectParseThreads::Target> ProjectParseThreads::snapshot(const std::vector<AdmFolder*>& roots,
                                                                       DocumentHost* documents) {
    std::vector<Target> targets;
    for (const AdmFolder* root : roots) {
        // Compiled classes are no sources.
        if (root != nullptr && dynamic_cast<const AdmOutput*>(root) == nullptr)
            collect(*root, documents, targets);
    }
    return targets;
}

std::optional<ProjectParseThreads::Target> ProjectParseThreads::snapshotFile(const AdmFile& file,
                                                                             DocumentHost* documents) {
    return fileTarget(file, documents);
}

bool ProjectParseThreads::isOutdated(const Target& target) {
    // A text without a change time (0) counts as outdated, as there is nothing to compare.
    if (target.text)
        return target.changedAtMs == 0 || !target.model->parsedSince(target.changedAtMs);
    std::int64_t time = -1;
    std::int64_t size = -1;
    // Gone or unreadable: the model's own parse decides and reports.
    return !SourceFileInfo::readFileState(target.path, time, size) || !target.model->parsedFrom(time, size);
}

bool ProjectParseThreads::start(std::vector<Target> targets, bool everyFile) {
    TLOG_INFO(logcat::Unspecified, "createThreadForParsingChildFiles()");
    // Counted before the launch: the list moves into the worker's closure and the worker may call
    // handled() at once. Counting later could take the unsigned unread_ below 0.
    const std::size_t unread = countUnread(targets);
    if (launch([this, everyFile, targets = std::move(targets)] {
            walk(targets, everyFile);
            TLOG_INFO(logcat::Unspecified, "parseChildFiles() is done");
        }))
        return true;
    // No worker took the list, so nothing will call handled() for it; its share of the count is
    // taken back here.
    unread_ -= unread;
    return false;
}

// The mark stays on the target because everParsed() may change once the parse runs, and handled()
// must take out exactly what was counted in. Three targets, one of them never parsed, raise
// unread_ by 1.
std::size_t ProjectParseThreads::countUnread(std::span<Target> targets) {
    std::size_t unread = 0;
    for (Target& target : targets) {
        target.unread = !target.model->everParsed();
        unread += target.unread ? 1 : 0;
    }
    unread_ += unread;
    return unread;
}

void ProjectParseThreads::handled(const Target& target) {
    if (target.unread)
        --unread_;
}

bool ProjectParseThreads::queue(Target target) {
    if (released_)
        return false;
    // Before the push, since a worker already draining may take and handle the target as soon as
    // the lock is free.
    countUnread(std::span<Target>(&target, 1));
    {
        std::lock_guard<std::mutex> held(queueLock_);
        queued_.push_back(std::move(target));
        // drainQueue() clears this flag under the same lock under which it finds the queue empty.
        // So either the running worker has yet to look at the queue again, or the flag is already
        // false and a new worker is launched.
        if (draining_)
            return true; // the running worker takes it
        draining_ = true;
    }
    if (launch([this] { drainQueue(); }))
        return true;
    // The target stays queued and counted; with the flag cleared, the next queue() call tries a
    // worker again.
    std::lock_guard<std::mutex> held(queueLock_);
    draining_ = false;
    return false;
}

void ProjectParseThreads::forget(const SourceFileInfo& model) {
    std::deque<Target> dropped; // let go outside the lock
    // Declared after dropped, so it is destroyed first: the lock is free before the targets let go
    // of their models.
    std::lock_guard<std::mutex> held(queueLock_);
    for (auto at = queued_.begin(); at != queued_.end();) {
        if (at->model.get() == &model) {
            handled(*at);
            dropped.push_back(std::move(*at));
            at = queued_.erase(at);
        } else {
            ++at;
        }
    }
}

std::size_t ProjectParseThreads::queuedCount() const {
    std::lock_guard<std::mutex> held(queueLock_);
    return queued_.size();
}

bool ProjectParseThreads::launch(std::function<void()> body) {
    joinFinished();
    // tryEnter() counts the worker in before its thread exists. It is matched by one leave(), from
    // the worker at its end or from the catch below when no thread started.
    if (released_ || !stop_.tryEnter())
        return false;
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread = startThread([this, done, body = std::move(body)] {
            platform::lowerCurrentThreadPriority();
            body();
            done->store(true);
            stop_.leave(); // last: the owner may go once the count is 0
        });
        workers_.push_back({std::move(thread), std::move(done)});
    } catch (const std::system_error& failure) {
        TLOG_WARNING(logcat::ThreadSync, "the parse thread could not start: " << failure.what());
        stop_.leave();
        return false;
    }
    return true;
}

void ProjectParseThreads::walk(const std::vector<Target>& targets, bool everyFile) {
    auto at = targets.begin();
    // The target a stop interrupts is not stepped over, so the loop below counts it out with the
    // rest. With five targets and a stop during the third, this loop handles two and the next one
    // three.
    while (at != targets.end() && !stop_.stopRequested() && parseTarget(*at, everyFile))
        handled(*at++);
    // Stopped: what is left will not be read.
    for (; at != targets.end(); ++at)
        handled(*at);
}

void ProjectParseThreads::drainQueue() {
    for (;;) {
        Target target;
        {
            // The lock covers only the taking. The parse runs without it, so queue() and forget()
            // need not wait for a parse to end.
            std::lock_guard<std::mutex> held(queueLock_);
            if (queued_.empty() || stop_.stopRequested()) {
                draining_ = false;
                return;
            }
            target = std::move(queued_.front());
            queued_.pop_front();
        }
        // A folder renamed since the file was queued took the model along: it is read where it is now.
        if (!target.text)
            target.path = target.model->getPath().toStdString();
        const bool parsed = parseTarget(target, false);
        // Also after a parse cut short by the stop: the target has left the queue, so nothing else
        // would count it out.
        handled(target);
        if (!parsed) {
            std::lock_guard<std::mutex> held(queueLock_);
            draining_ = false;
            return;
        }
    }
}

// A parse that throws anything but KillThreadException costs just that file: it is counted as
// failed and logged, and true lets the caller's loop go on. An exception leaving the thread's
// function would end the program.
bool ProjectParseThreads::parseTarget(const Target& target, bool everyFile) {
    // A model its item let go of since the snapshot: the file's new model holds its classes now.
    if (target.model->dropped() || (!everyFile && !isOutdated(target))) {
        ++skipped_;
        return true;
    }
    try {
        parseOne(target, everyFile);
        ++parsed_;
    } catch (const KillThreadException&) {
        TLOG_INFO(logcat::ThreadSync, "parseChildFiles() Thread is killed by exception");
        return false;
    } catch (const std::exception& failure) {
        ++failed_;
        TLOG_WARNING(logcat::ParseJavaCode, target.path << ": " << failure.what());
    } catch (...) {
        ++failed_;
        TLOG_WARNING(logcat::ParseJavaCode, target.path << ": the parse failed");
    }
    return true;
}

void ProjectParseThreads::parseOne(const Target& target, bool everyFile) {
    // A forced parse must not be skipped by the model's own "already parsed" checks.
    const std::uint64_t changedAtMs = everyFile ? 0 : target.changedAtMs;
    if (target.text) {
        if (parser_ != nullptr) {
            parser_->parseText(*target.model, *target.text, changedAtMs, stop_);
        } else {
            std::istringstream in(*target.text);
            target.model->parseEditorText(in, tabWidth_, &stop_, changedAtMs, 0);
        }
        return;
    }
    // No file on disk has size -1, so the state recorded by an earlier parse cannot match the
    // present one.
    if (everyFile)
        target.model->recordParsedFile(-1, -1);
    if (parser_ != nullptr)
        parser_->parse(*target.model, stop_);
    else
        target.model->parseFile(tabWidth_, &stop_, 0);
}

ProjectParseThreads::Counts ProjectParseThreads::counts() const {
    return {parsed_.load(), skipped_.load(), failed_.load()};
}

// Requests no stop, so a long walk is waited for in full. The entries are cleared because a joined
// thread cannot be joined again by the destructor.
void ProjectParseThreads::waitUntilDone() {
    for (Worker& worker : workers_)
        worker.thread.join();
    workers_.clear();
}

bool ProjectParseThreads::release(std::uint32_t boundMs) {
    if (released_) {
        joinFinished();
        return workers_.empty();
    }
    released_ = true;
    std::deque<Target> dropped; // what was queued is not parsed any more; let go outside the lock
    {
        std::lock_guard<std::mutex> held(queueLock_);
        dropped.swap(queued_);
    }
    // A target already taken by a worker is not in here; the worker counts that one out itself.
    for (const Target& target : dropped)
        handled(target);
    const bool stopped = stop_.stopThreadingPumping(boundMs);
    if (stopped)
        waitUntilDone(); // every worker has left the count: only its return is left
    else
        joinFinished();
    return stopped;
}

std::thread ProjectParseThreads::startThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

void ProjectParseThreads::joinFinished() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.done->load())
            return false;
        // Waits for little more than the worker's leave() call, which follows the setting of the
        // flag.
        worker.thread.join();
        return true;
    });
}

} // namespace talvor
