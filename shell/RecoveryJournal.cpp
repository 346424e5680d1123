#include "shell/RecoveryJournal.h"

#include <unistd.h>
#include <vector>

namespace talvor {

RecoveryJournal::RecoveryJournal(DocumentHost& documents, RecoveryStore& store,
                                 std::function<std::uint64_t()> now)
    : documents_(documents), store_(store), now_(std::move(now)), session_(std::to_string(::getpid())) {}

std::string RecoveryJournal::keyOf(DocumentHost::DocumentId id) const {
    // The process id keeps this run's copies apart from those an earlier run left.
    return session_ + "-" + std::to_string(id);
}

bool RecoveryJournal::copy(DocumentHost::DocumentId id, const DocumentText& text, std::string* error) {
    RecoveryStore::Document document{documents_.path(id), documents_.title(id), *text.text,
                                     documents_.recordedStamp(id)};
    Copied& entry = copied_[id];
    entry.changedAtMs = text.changedAtMs;
    entry.copiedAtMs = now_();
    entry.failed = !store_.put(keyOf(id), document, error);
    return !entry.failed;
}

std::string RecoveryJournal::update() {
    const std::uint64_t now = now_();
    std::map<DocumentHost::DocumentId, Copied> still;
    std::string failure;
    for (DocumentHost::DocumentId id : documents_.documents()) {
        if (documents_.kind(id) != DocumentHost::Kind::Editor || !documents_.isModified(id))
            continue;
        const auto known = copied_.find(id);
        const std::uint64_t changedAt = documents_.changedAtMs(id);
        const bool copiedThis = known != copied_.end() && known->second.changedAtMs == changedAt;
        const bool rested = now - changedAt >= kPauseMs;
        const bool stale = known != copied_.end() && now - known->second.copiedAtMs >= kLongestMs;
        // A copy that failed waits for the next change.
        if (copiedThis || (!rested && !stale)) {
            // Typing that never pauses is copied all the same, kLongestMs after it was first seen.
            still[id] = known != copied_.end() ? known->second : Copied{0, now, false};
            continue;
        }
        const std::optional<DocumentText> text = documents_.textSnapshot(id);
        if (!text || !text->text)
            continue;
        std::string why;
        if (!copy(id, *text, &why) && failure.empty())
            failure = why;
        still[id] = copied_[id];
    }
    // Saved, reverted or closed since: its copy goes.
    for (const auto& [id, entry] : copied_)
        if (still.find(id) == still.end())
            store_.remove(keyOf(id));
    copied_ = std::move(still);
    return failure;
}

bool RecoveryJournal::keepAll(std::string* error) {
    bool kept = true;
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
        std::string why;
        if (!copy(id, *text, &why)) {
            if (kept && error != nullptr)
                *error = why;
            kept = false;
        }
    }
    return kept;
}

void RecoveryJournal::clear() {
    for (const auto& [id, entry] : copied_)
        store_.remove(keyOf(id));
    copied_.clear();
}

} // namespace talvor
