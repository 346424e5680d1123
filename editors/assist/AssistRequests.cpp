/*
 * Runs code-assistance work on a thread per request. The public starters copy what they need from
 * the context and hand a body to start, which enters the synchroniser, launches the worker and
 * lists it. The worker runs the body, turns an exception into a failed outcome, leaves the
 * synchroniser and posts the outcome. Ended workers are joined at the next start, the rest by join
 * or the destructor.
 */
#include "editors/assist/AssistRequests.h"

#include "core/CurrentFailureText.h"

#include <utility>

namespace talvor {

AssistRequests::AssistRequests(CodeAssistContext& context, ThreadStopSync& stopSync,
                               platform::UiPoster& poster, CodeAssistContext::RequestStates* states)
    : context_(context), stopSync_(stopSync), poster_(poster), states_(states) {}

AssistRequests::~AssistRequests() {
    join();
}

// The list is swapped out under the lock and joined without it, so a long wait doesn't hold the
// lock. Workers already taken are no longer in the list for a second join.
void AssistRequests::join() {
    std::vector<Worker> workers;
    {
        const std::lock_guard<std::mutex> guard(workersLock_);
        workers.swap(workers_);
    }
    for (Worker& worker : workers) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
}

// Keeps the list from growing with every request. A set flag means the worker has finished its
// body and its post, so the join is brief. The thread is moved out before the erase because
// destroying a joinable std::thread ends the program.
void AssistRequests::reapFinished() {
    std::vector<Worker> ended;
    {
        const std::lock_guard<std::mutex> guard(workersLock_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->finished->load()) {
                ended.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Worker& worker : ended)
        worker.thread.join();
}

bool AssistRequests::start(int kind, Snapshot snapshot,
                           std::function<void(const TextModel&, std::uint64_t)> body, Done done) {
    // Tested before tryEnter, so this refusal leaves no entry that would need a matching leave.
    if (!snapshot.text)
        return false;
    reapFinished();
    if (!stopSync_.tryEnter())
        return false;
    // Shared by the worker and its list entry, since the entry moves when the vector grows or is
    // reaped.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, kind, snapshot = std::move(snapshot), body = std::move(body),
                        done = std::move(done), finished] {
        Outcome outcome;
        outcome.kind = kind;
        outcome.tick = snapshot.tick;
        try {
            body(*snapshot.text, snapshot.tick);
        } catch (...) {
            outcome.failed = true;
            outcome.failure = takeCurrentFailureText();
        }
        // Reached after success and failure alike, as the catch above swallows the exception; it
        // balances tryEnter.
        stopSync_.leave();
        if (done)
            poster_.post([done, outcome] { done(outcome); });
        finished->store(true);
    });
    const std::lock_guard<std::mutex> guard(workersLock_);
    workers_.push_back(Worker{std::move(thread), std::move(finished)});
    return true;
}

bool AssistRequests::startMemberList(Snapshot snapshot, Done done) {
    // Copied before the worker starts, so a later caret position in the context doesn't shift this
    // request.
    const int line = context_.completionLine;
    const int column = context_.completionColumn;
    const bool scopeOnly = context_.scopeOnly;
    const bool afterDot = context_.afterDot;
    const std::uint64_t request = context_.completionRequest;
    return start(
        CodeAssistContext::kMemberList, std::move(snapshot),
        [this, line, column, scopeOnly, afterDot, request](const TextModel& text, std::uint64_t tick) {
            try {
                context_.run(CodeAssistContext::kMemberList, false, text, tick, line, column, 0, scopeOnly,
                             afterDot, request);
            } catch (...) {
                // Clears the state, then rethrows so that start can mark the outcome as failed.
                if (states_ != nullptr)
                    states_->completionState = 0;
                throw;
            }
            // Ready only with a list of this request's own. A request that stored none (its text is
            // gone, or a later request stored since) leaves the state to the request that did.
            if (states_ != nullptr) {
                if (const std::optional<CodeAssistContext::MemberList> list = context_.memberList(request))
                    states_->completionState = list->text.empty() ? 0 : 2;
            }
        },
        std::move(done));
}

bool AssistRequests::startHover(Snapshot snapshot, Done done) {
    // Read here, on the view's thread, which writes them.
    const int line = context_.hoverLine;
    const int column = context_.hoverColumn;
    return start(
        CodeAssistContext::kTip, std::move(snapshot),
        [this, line, column](const TextModel& text, std::uint64_t tick) {
            try {
                context_.run(CodeAssistContext::kTip, false, text, tick, line, column, 0, false, false);
            } catch (...) {
                if (states_ != nullptr)
                    states_->hoverState = 0;
                throw;
            }
            if (states_ != nullptr)
                states_->hoverState = context_.getTipText().empty() ? 0 : 2;
        },
        std::move(done));
}

// Touches no request state: success or failure shows in the outcome alone.
bool AssistRequests::startReparse(Snapshot snapshot, Done done) {
    return start(
        CodeAssistContext::kReparse, std::move(snapshot),
        [this](const TextModel& text, std::uint64_t tick) {
            context_.run(CodeAssistContext::kReparse, false, text, tick, 0, 0, 0, false, false);
        },
        std::move(done));
}

} // namespace talvor
