#pragma once

#include "project/workspace/FileStamp.h"
#include "shell/RecoveryStore.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Carries out the recovery store's writes on a thread of its own, so that the thread that asks (the
// UI thread) only hands over the text it took and never waits for a disk: a copy of 10 MB and its
// sync take far longer than a key may.
//
// Per key only the newest request is carried out: a copy still waiting is replaced by a newer one or
// by a removal, and the requests of one key run in the order they were made (a removal after a copy
// never comes before it). Each copy goes through the store's safe write (a temporary file synced and
// renamed), so an end at any moment leaves the old copy or the new one, never a part.
//
// All members are called from one thread, the owner's; the writer's thread only runs the store's put
// and remove. The destructor carries out every request still waiting before it joins the thread.
namespace talvor {

class RecoveryWriter {
public:
    struct Copy {
        std::string path; // the document's file; empty for an unnamed one
        std::string title;
        std::shared_ptr<const std::string> text; // immutable: the writer reads it on its thread
        std::optional<FileStamp> stamp = std::nullopt;
        std::uint64_t tag = 0; // the caller's mark, given back in the copy's outcome
    };
    struct Outcome {
        std::string key;
        std::uint64_t tag = 0;
        bool written = false;
        std::string error; // why not, when not written
    };
    using Put = std::function<bool(const std::string& key, const RecoveryStore::Document& document,
                                   std::string* error)>;
    using Remove = std::function<void(const std::string& key)>;
    // Inline carries out each request before the call that makes it returns (no thread), for tests
    // that follow a policy step by step.
    enum class Mode { Thread, Inline };

    RecoveryWriter(RecoveryStore& store, Mode mode = Mode::Thread);
    // The store's two calls, as functions a test may wrap; called on the writer's thread.
    RecoveryWriter(Put put, Remove remove, Mode mode = Mode::Thread);
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Asks for `copy` to be kept under `key`, in place of what the key waits for.
    void put(const std::string& key, Copy copy);
    // Asks for what the key kept to be forgotten, in place of what the key waits for.
    void remove(const std::string& key);
    // Waits until every request made so far has been carried out.
    void finish();
    // The outcome of each copy carried out since the last call, in the order they were written.
    std::vector<Outcome> takeOutcomes();

private:
    // A copy, or a removal when empty.
    using Request = std::optional<Copy>;

    void request(const std::string& key, Request request);
    void run();
    // Carries out one request; the outcome of a copy.
    std::optional<Outcome> carryOut(const std::string& key, const Request& request);

    Put put_;
    Remove remove_;
    const Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Guarded by mutex_: the newest request of each waiting key, the keys in the order they came to
    // wait, whether one is being carried out, and the outcomes not yet taken.
    std::map<std::string, Request> waiting_;
    std::deque<std::string> order_;
    bool carrying_ = false;
    bool stopping_ = false;
    std::vector<Outcome> outcomes_;
    std::thread thread_;
};

} // namespace talvor
