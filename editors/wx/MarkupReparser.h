#pragma once

#include "core/ThreadStopSync.h"
#include "editors/assist/AssistRequests.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/SourceFileDocument.h"
#include "platform/wx/WxUiPoster.h"

#include <cstdint>
#include <memory>

// The background re-parse of a markup view (XML, HTML, JSP): at idle time, at most every 3000 ms,
// a snapshot of the view's text goes into its project item's page model on a worker. One re-parse
// at a time; a change meanwhile is parsed by the next check. Nothing runs for a file outside a
// project or once the view is closing. A run that parsed the text as it still is tells the view
// (`GenericEditorView::pageReparsed`), so the tag highlight and the tag view follow it.
namespace talvor {

class GenericEditorView;

class MarkupReparser {
public:
    static constexpr std::uint64_t kIntervalMs = 3000;

    explicit MarkupReparser(GenericEditorView& view);
    ~MarkupReparser();

    // The view's text changed.
    void textChanged() { ++tick_; }
    // The idle check at `nowMs`; true when it started a re-parse.
    bool check(std::uint64_t nowMs);
    // Asks the worker to stop and waits for it (letting the UI run meanwhile); no check runs after.
    void stop();

    bool inFlight() const { return inFlight_; }
    // Re-parses finished (their outcome reached the UI thread).
    int finished() const { return finished_; }
    std::uint64_t parsedTick() const { return document_ ? document_->parseStamp() : 0; }

private:
    bool ensureModel();

    GenericEditorView& view_;
    bool stopped_ = false;
    bool inFlight_ = false;
    int finished_ = 0;
    std::uint64_t tick_ = 1;
    std::uint64_t lastCheckMs_ = 0;
    bool checkedOnce_ = false;
    // Declared in the order they are made; stop joins the worker before any goes.
    ThreadStopSync sync_;
    std::unique_ptr<SourceFileDocument> document_;
    std::unique_ptr<CodeAssistContext> context_;
    platform::WxUiPoster poster_;
    std::unique_ptr<AssistRequests> requests_;
};

} // namespace talvor
