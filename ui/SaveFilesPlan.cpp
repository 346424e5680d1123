#include "ui/SaveFilesPlan.h"

namespace talvor {

SaveFilesPlan::SaveFilesPlan(DocumentHost& host) : host_(host) {
    for (DocumentHost::DocumentId document : host_.documents()) {
        // Asked about already, and declined: not offered again.
        if (host_.kind(document) != DocumentHost::Kind::Editor || !host_.isModified(document) ||
            host_.isDiscarded(document))
            continue;
        entries_.push_back({document, host_.title(document), host_.path(document), true});
    }
}

void SaveFilesPlan::checkAll(bool checked) {
    for (SaveFilesEntry& entry : entries_)
        entry.checked = checked;
}

SaveFilesPlan::Outcome SaveFilesPlan::apply() {
    Outcome outcome;
    for (const SaveFilesEntry& entry : entries_) {
        // A document saved by an earlier try of the same dialog is not saved again.
        if (!entry.checked || !host_.isModified(entry.document))
            continue;
        if (!host_.save(entry.document, entry.path.empty())) {
            outcome.failed = entry.document;
            outcome.failedTitle = entry.title;
            return outcome;
        }
    }
    for (const SaveFilesEntry& entry : entries_) {
        if (!entry.checked)
            host_.discardChanges(entry.document);
    }
    outcome.done = true;
    return outcome;
}

} // namespace talvor
