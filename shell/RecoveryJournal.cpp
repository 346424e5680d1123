#include "shell/RecoveryJournal.h"

#include <unistd.h>
#include <vector>

namespace talvor {

RecoveryJournal::RecoveryJournal(DocumentHost& documents, RecoveryStore& store,
                                 std::function<std::uint64_t()> now, RecoveryWriter::Mode mode)
    : documents_(documents), now_(std::move(now)), session_(std::to_string(::getpid())),
      writer_(store, mode) {}

std::string RecoveryJournal::keyOf(DocumentHost::DocumentId id) const {
    // The process id keeps this run's copies apart from those an earlier run left.
    return session_ + "-" + std::to_string(id);
}

void RecoveryJournal::copy(DocumentHost::DocumentId id, const DocumentText& text) {
    // The snapshot is shared, not copied: the writer reads it on its thread.
    writer_.put(keyOf(id), RecoveryWriter::Copy{documents_.path(id), documents_.title(id), text.text,
                                                documents_.recordedStamp(id), text.changedAtMs});
    copied_[id] = Copied{text.changedAtMs, now_(), false};
}

std::string RecoveryJournal::takeFailures() {
    std::string first;
    for (const RecoveryWriter::Outcome& outcome : writer_.takeOutcomes()) {
        if (outcome.written)
            continue;
        if (first.empty())
            first = outcome.error;
        for (auto& [id, entry] : copied_)
            if (entry.changedAtMs == outcome.tag && keyOf(id) == outcome.key)
                entry.failed = true;
    }
    return first;
}

std::string RecoveryJournal::update() {
    const std::uint64_t now = now_();
    std::map<DocumentHost::DocumentId, Copied> still;
    for (DocumentHost::DocumentId id : documents_.documents()) {
        if (documents_.kind(id) != DocumentHost::Kind::Editor || !documents_.isModified(id))
            continue;
        const auto known = copied_.find(id);
        const std::uint64_t changedAt = documents_.changedAtMs(id);
        // A copy that failed waits for the next change.
        const bool copiedThis = known != copied_.end() && known->second.changedAtMs == changedAt;
        // Whatever the rhythm of the typing, no change waits for a pause: the first is copied at
        // once, later ones as soon as the last copy is kIntervalMs old.
        const bool due = known == copied_.end() || now - known->second.copiedAtMs >= kIntervalMs;
        if (copiedThis || !due) {
            still[id] = known->second;
            continue;
        }
        const std::optional<DocumentText> text = documents_.textSnapshot(id);
        if (!text || !text->text)
            continue;
        copy(id, *text);
        still[id] = copied_[id];
    }
    // Saved, reverted or closed since: its copy goes.
    for (const auto& [id, entry] : copied_)
        if (still.find(id) == still.end())
            writer_.remove(keyOf(id));
    copied_ = std::move(still);
    // Copies the writer tried since the last update, this one's too when it was quick.
    return takeFailures();
}

bool RecoveryJournal::keepAll(std::string* error) {
    // Copies handed over earlier are written first: one that failed is made again below.
    writer_.finish();
    takeFailures();
    for (DocumentHost::DocumentId id : documents_.documents()) {
        if (documents_.kind(id) != DocumentHost::Kind::Editor || !documents_.isModified(id))
            continue;
        const std::optional<DocumentText> text = documents_.textSnapshot(id);
        if (!text || !text->text)
            continue;
        auto known = copied_.find(id);
        if (known != copied_.end() && !known->second.failed &&
            known->second.changedAtMs == text->changedAtMs && text->changedAtMs != 0)
            continue; // the copy on disk already holds this text
        copy(id, *text);
    }
    writer_.finish();
    const std::string failure = takeFailures();
    if (!failure.empty() && error != nullptr)
        *error = failure;
    return failure.empty();
}

void RecoveryJournal::clear() {
    for (const auto& [id, entry] : copied_)
        writer_.remove(keyOf(id));
    copied_.clear();
}

} // namespace talvor
