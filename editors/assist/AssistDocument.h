#pragma once

#include "core/RefCount.h"
#include "core/ThreadStopSync.h"
#include "editing/TextModel.h"
#include "symbols/SourceFileInfo.h"

#include <cstdint>

namespace talvor {

// What the code-assistance engine needs of an editor document: its source model, the tick of the
// text that model was last parsed from, and a re-parse from a snapshot of the view's text. The
// editor document implements it; tests adapt the parse driver.
class AssistDocument {
public:
    using FileRef = antlr_improved::RefCount<SourceFileInfo>;

    virtual ~AssistDocument() = default;

    // The document's model; empty when the document has none (a page without Java, plain text).
    virtual FileRef sourceModel() = 0;
    // The change tick of the text last parsed into the model; 0 before the first parse.
    virtual std::uint64_t parseStamp() const = 0;
    // Parses `text` (a snapshot taken at `tick`) into the model and the symbol database. May run on
    // a worker; takes the database's own locks, so the caller holds none of them. A requested stop
    // may leave the model as it was.
    virtual void reparse(const TextModel& text, std::uint64_t tick, bool onUiThread,
                         const ThreadStopSync* stop) = 0;
};

} // namespace talvor
