#pragma once

#include "core/RefCount.h"
#include "core/ThreadStopSync.h"
#include "editing/TextModel.h"
#include "editors/assist/AssistDocument.h"
#include "editors/assist/CodeCompletionSuggestion.h"
#include "platform/SingleLock.h"
#include "symbols/LSymbol.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

// The code-assistance state of one Java-aware editor view: the positions of its requests, the one
// procedure that runs a request (member list, tip, re-parse, go to definition) against the
// document's source model and the symbol database, and the results until the view shows them.
// A request reads an immutable snapshot of the view's text, never the widget, so it may run on a
// worker. Lock order: the document's re-parse, then the database write lock, then `mutex_`; class
// files met are read before the write lock is taken. A requested stop ends a request at its next
// check (and while it waits for the write lock) with nothing stored and every lock released.
class CodeAssistContext {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    enum Kind : int { kMemberList = 0, kTip = 1, kReparse = 2, kDefinition = 3 };

    // The view's request states: 0 idle, 1 requested, 2 result ready.
    struct RequestStates {
        std::atomic<int> completionState{0};
        std::atomic<int> hoverState{0};
    };

    // Where go to definition continues, called without any lock held.
    class DefinitionPort {
    public:
        virtual ~DefinitionPort() = default;
        // The place left (the request's line, from 0) for the navigation history.
        virtual void recordNavigationPoint(int line) = 0;
        // Opens the declaration of the symbol (which may be empty: then nothing happens).
        virtual void gotoSymbolDefinition(const SymbolRef& symbol) = 0;
    };

    // How long one slice of the write-lock wait lasts before the stop flag is looked at again.
    static constexpr std::uint32_t kLockSliceMs = 50;

    // The document, the states and the stop synchroniser belong to the view and outlive the context;
    // `states` may be null (a view without request states).
    CodeAssistContext(AssistDocument& document, RequestStates* states, const ThreadStopSync* stopSync);
    CodeAssistContext(const CodeAssistContext&) = delete;
    CodeAssistContext& operator=(const CodeAssistContext&) = delete;
    ~CodeAssistContext();

    void setDefinitionPort(DefinitionPort* port) { definitionPort_ = port; }

    // Runs one request on `text`, a snapshot of the view's text taken at `tick`. Lines and columns
    // count from 0, columns as the editor counts them (tabs expanded with the text's tab width).
    // `onUiThread` only picks how the lock is awaited and is handed to the re-parse. A request whose
    // text is older than the one the model was last parsed from stores nothing: its line and column
    // no longer point into the model. A member list is stored under `request` (memberList). Failures
    // of the model pass on to the caller with every lock released.
    void run(int kind, bool onUiThread, const TextModel& text, std::uint64_t tick, int line, int column,
             int callTipMode, bool scopeOnly, bool afterDot, std::uint64_t request = 0);

    // The document's model was parsed from the text of `viewTick` or a later one.
    bool isModelCurrent(std::uint64_t viewTick) const;
    // Stores the position of a hover request unless one is pending (which keeps its position).
    void requestHover(int line, int column);
    void runHoverNow(bool onUiThread, const TextModel& text, std::uint64_t tick);
    // Cuts the last tip into call-tip pages (one per candidate) and shows the first.
    void splitCallTipPages();
    void clearSuggestions();

    // The member list stored last, with the number of the request that made it.
    struct MemberList {
        std::uint64_t request = 0;
        std::string text;
        std::vector<CodeCompletionSuggestion> suggestions;
        char typeSeparator = '\0';
    };
    // The list of `request` when it is the one stored: text and entries from one answer, never
    // another request's that came in between.
    std::optional<MemberList> memberList(std::uint64_t request) const;

    // Copies taken under the context's mutex, so a view may read them while a worker writes.
    std::string getCompletionText() const;
    std::string getTipText() const;
    std::vector<CodeCompletionSuggestion> getSuggestions() const;
    std::vector<std::string> getCallTipPages() const;
    // The symbols of the last member list, entry by entry; the symbol of the last tip and the
    // candidates (overloads, constructors) it was chosen among.
    std::vector<SymbolRef> getListSymbols() const;
    SymbolRef getTipSymbol() const;
    std::vector<SymbolRef> getTipCandidates() const;
    int getCallTipPage() const;
    void setCallTipPage(int page);
    int getTipCount() const;
    char getTypeSeparator() const;

    // Written by the view (or requestHover) before a request starts.
    int hoverLine = -1;
    int hoverColumn = -1;
    int completionLine = -1;
    int completionColumn = -1;
    // The view's number of the member-list request, which its answer carries.
    std::uint64_t completionRequest = 0;
    bool scopeOnly = false;
    bool afterDot = false;

private:
    // How often a request parses its text again after another parse replaced the tree meanwhile.
    static constexpr int kParseAttempts = 3;
    enum class Attempt { Done, ForeignTree };
    Attempt runOnce(int kind, bool onUiThread, const TextModel& text, std::uint64_t tick, int line,
                    int column, int callTipMode, bool scopeOnly, bool afterDot, std::uint64_t request);
    bool stopRequested() const;
    // Takes the write lock through `writing` in slices, giving up when a stop is requested.
    bool lockWriteMutex(platform::SingleLock& writing, bool onUiThread) const;
    // One round under the write lock: asks the language services' answer at `position` and fills
    // the pending results.
    struct Pending;
    bool evaluate(int kind, SourceFileInfo& model, const TextModel& text, int position, int callTipMode,
                  bool scopeOnly, bool afterDot, Pending& pending);

    AssistDocument& document_;
    RequestStates* states_;
    const ThreadStopSync* stopSync_;
    DefinitionPort* definitionPort_ = nullptr;

    // Guards the results below; recursive, as clearSuggestions may run inside a locked section.
    mutable std::recursive_mutex mutex_;
    std::string tipText_;
    std::vector<std::string> callTipPages_;
    std::string completionText_;
    std::uint64_t completionTextRequest_ = 0;
    std::vector<SymbolRef> listSymbols_;
    SymbolRef tipSymbol_;
    std::vector<SymbolRef> tipCandidates_;
    std::vector<std::unique_ptr<CodeCompletionSuggestion>> suggestions_;
    int callTipPage_ = -1;
    int tipCount_ = -1;
    char typeSeparator_ = '\0';
};

} // namespace talvor
