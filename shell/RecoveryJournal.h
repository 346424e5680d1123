#pragma once

#include "project/workspace/DocumentHost.h"
#include "shell/RecoveryStore.h"
#include "shell/RecoveryWriter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Keeps the recovery store in step with the open documents while the program runs, so that an end
// that asks nothing (a kill, a crash, the display gone) loses at most about a second of typing,
// whatever its rhythm: a modified editor document is copied at the first update after its first
// unsaved change, then again at least every kIntervalMs while changes go on, and forgotten once
// saved, reverted or closed. Called on the UI thread only, which takes each text's snapshot; a
// RecoveryWriter writes it on its own thread.
namespace talvor {

class RecoveryJournal {
public:
    // A change not yet copied is copied once the document's last copy is this old (at once when
    // there is none)...
    static constexpr std::uint64_t kIntervalMs = 1000;
    // ...by the update the owner runs this often.
    static constexpr std::uint64_t kUpdateMs = 200;

    // `now`: milliseconds on the clock of DocumentText::changedAtMs. The store is written only
    // through this journal's writer while the journal lives.
    RecoveryJournal(DocumentHost& documents, RecoveryStore& store, std::function<std::uint64_t()> now,
                    RecoveryWriter::Mode mode = RecoveryWriter::Mode::Thread);

    // Hands what is due to the writer and forgets what is no longer modified or open. A copy that
    // failed is tried again at the next change; its reason is returned once, by the first update
    // after the writer tried it (empty otherwise), for the caller to show.
    std::string update();
    // Copies every modified document now, whatever the pauses (the program ends without asking), and
    // waits for the writer: false with the first reason when one was not kept.
    bool keepAll(std::string* error = nullptr);
    // Everything was asked about or saved: nothing is kept any more. The writer forgets the copies
    // before the journal's destructor returns.
    void clear();

private:
    struct Copied {
        std::uint64_t changedAtMs = 0; // the change the copy holds
        std::uint64_t copiedAtMs = 0;
        bool failed = false;
    };

    std::string keyOf(DocumentHost::DocumentId id) const;
    void copy(DocumentHost::DocumentId id, const DocumentText& text);
    // Marks the copies the writer could not write; the first reason, or empty.
    std::string takeFailures();

    DocumentHost& documents_;
    std::function<std::uint64_t()> now_;
    std::string session_;
    std::map<DocumentHost::DocumentId, Copied> copied_;
    // Last: it is destroyed first, carrying out what waits while the rest still stands.
    RecoveryWriter writer_;
};

} // namespace talvor
