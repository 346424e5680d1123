#pragma once

#include "core/ThreadStopSync.h"
#include "editing/TextModel.h"
#include "editors/assist/CodeAssistContext.h"
#include "platform/UiPoster.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

// The worker bodies of a Java-aware view's code-assistance requests. Each request is admitted by
// the view's ThreadStopSync, runs its context's `run` on an immutable snapshot of the view's text,
// catches every failure (every lock is released by then and nothing was stored), leaves the
// synchroniser and posts its outcome, with the snapshot's tick, to the UI thread; the view drops an
// outcome whose tick is older than its text.
class AssistRequests {
public:
    struct Snapshot {
        std::shared_ptr<const TextModel> text;
        std::uint64_t tick = 0;
    };

    struct Outcome {
        int kind = 0;
        std::uint64_t tick = 0;
        bool failed = false;
        std::string failure; // the failure's text when failed
    };
    using Done = std::function<void(const Outcome&)>;

    // Everything given belongs to the view and outlives these requests (the destructor joins them).
    AssistRequests(CodeAssistContext& context, ThreadStopSync& stopSync, platform::UiPoster& poster,
                   CodeAssistContext::RequestStates* states = nullptr);
    AssistRequests(const AssistRequests&) = delete;
    AssistRequests& operator=(const AssistRequests&) = delete;
    // Joins every worker; the owner has asked for the stop first, or the workers run to their end.
    ~AssistRequests();

    // A member list at the context's completion position, stored under the context's
    // `completionRequest`; the list state becomes 2 when that list has entries. False when the synchroniser
    // refused (the view is closing): nothing was started.
    bool startMemberList(Snapshot snapshot, Done done);
    // A hover tip at the context's hover position; the hover state becomes 2 when a tip was made.
    bool startHover(Snapshot snapshot, Done done);
    // Brings the document's model up to the snapshot (the XML view's background work).
    bool startReparse(Snapshot snapshot, Done done);

    // Waits for every worker started so far.
    void join();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    bool start(int kind, Snapshot snapshot, std::function<void(const TextModel&, std::uint64_t)> body,
               Done done);
    // Joins the workers that already ended.
    void reapFinished();

    CodeAssistContext& context_;
    ThreadStopSync& stopSync_;
    platform::UiPoster& poster_;
    CodeAssistContext::RequestStates* states_;
    std::mutex workersLock_;
    std::vector<Worker> workers_;
};

} // namespace talvor
