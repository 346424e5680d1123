/*
 * Runs assist requests against a document's parsed source model and keeps the latest answers for
 * readers on other threads. run repeats runOnce while the tree belongs to another text; runOnce
 * brings the model up to the request's tick, clears the old answer, evaluates into a local Pending
 * and publishes it under mutex_ unless a stop was requested. The getters take the same mutex and
 * return copies. splitCallTipPages works from the stored tip text and count, so it has to follow
 * the tip request.
 */
#include "editors/assist/CodeAssistContext.h"

#include "editors/assist/MemberListBuilder.h"
#include "editors/assist/SymbolTip.h"
#include "langservices/AssistAnswers.h"
#include "langservices/ClassesReadFirst.h"
#include "platform/PumpHook.h"
#include "platform/SingleLock.h"
#include "sourcemodel/HtmlSource.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/SymbolsLockState.h"

#include <utility>

namespace talvor {

namespace {

const char* const kCannotEvaluate = "Cannot evaluate expression";

// Falls back to the text of the whole label node when it has no child to name it.
std::string labelText(const ModelNode& label) {
    const NodeRef name = label.getFirstChild();
    return "label " + (name ? name->getText() : label.getText());
}

} // namespace

// The results of one evaluation round, stored only when the request ends without a stop.
struct CodeAssistContext::Pending {
    // The two store flags tell an empty answer from no answer: while one is false, the context
    // keeps what runOnce left after clearing.
    bool storeList = false;
    std::string listText;
    std::vector<std::unique_ptr<CodeCompletionSuggestion>> suggestions;
    std::vector<SymbolRef> listSymbols;
    bool storeTip = false;
    SymbolRef tipSymbol;
    std::vector<SymbolRef> tipCandidates;
    std::string tipText;
    int tipCount = -1; // -1: leave the context's count as it is
    // Handed to the definition port and not kept in the context.
    SymbolRef definition;
};

CodeAssistContext::CodeAssistContext(AssistDocument& document, RequestStates* states,
                                     const ThreadStopSync* stopSync)
    : document_(document), states_(states), stopSync_(stopSync) {}

CodeAssistContext::~CodeAssistContext() {
    clearSuggestions();
}

// Without a stopSync_ a request cannot be stopped and runs to its end.
bool CodeAssistContext::stopRequested() const {
    return stopSync_ != nullptr && stopSync_->stopRequested();
}

// Waits in short slices rather than once, so that a stop or an abort is noticed between them and
// the UI thread goes on handling its events. The checks come before each try, so a request that is
// already stopped does not take the lock. True means the lock is held.
bool CodeAssistContext::lockWriteMutex(platform::SingleLock& writing, bool onUiThread) const {
    for (;;) {
        if (stopRequested() || SymbolsLockState::global().isAborted())
            return false;
        if (writing.lock(kLockSliceMs))
            return true;
        if (onUiThread)
            platform::pumpPendingEvents();
    }
}

bool CodeAssistContext::isModelCurrent(std::uint64_t viewTick) const {
    // A newer parse counts as current here too, whereas runOnce insists on the exact tick.
    return document_.parseStamp() >= viewTick;
}

void CodeAssistContext::requestHover(int line, int column) {
    if (states_ == nullptr) {
        hoverLine = line;
        hoverColumn = column;
        return;
    }
    int idle = 0;
    // Only the caller that moves the state from 0 to 1 sets the place. While a hover is pending,
    // further ones are dropped and leave its line and column alone.
    if (states_->hoverState.compare_exchange_strong(idle, 1)) {
        hoverLine = line;
        hoverColumn = column;
    }
}

// Uses the place that requestHover stored, so that call has to come first. hoverState is not set
// back here.
void CodeAssistContext::runHoverNow(bool onUiThread, const TextModel& text, std::uint64_t tick) {
    run(kTip, onUiThread, text, tick, hoverLine, hoverColumn, 0, false, false);
}

void CodeAssistContext::clearSuggestions() {
    // runOnce calls this with mutex_ already held, which works only because the mutex is
    // recursive.
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    suggestions_.clear();
}

void CodeAssistContext::run(int kind, bool onUiThread, const TextModel& text, std::uint64_t tick, int line,
                            int column, int callTipMode, bool scopeOnlyRequest, bool afterDotRequest,
                            std::uint64_t request) {
    // Another parse of the model (the project's background parse of an older snapshot, a command's
    // own) may put its tree in between this request's parse and its evaluation: the request then
    // parses its text again, a few times at most, and never answers from another text's tree.
    for (int attempt = 1;; ++attempt) {
        const Attempt outcome = runOnce(kind, onUiThread, text, tick, line, column, callTipMode,
                                        scopeOnlyRequest, afterDotRequest, request);
        // When the attempts run out, the request ends without storing an answer.
        if (outcome != Attempt::ForeignTree || attempt >= kParseAttempts || stopRequested())
            return;
    }
}

CodeAssistContext::Attempt CodeAssistContext::runOnce(int kind, bool onUiThread, const TextModel& text,
                                                      std::uint64_t tick, int line, int column,
                                                      int callTipMode, bool scopeOnlyRequest,
                                                      bool afterDotRequest, std::uint64_t request) {
    AssistDocument::FileRef model = document_.sourceModel();
    if (!model)
        return Attempt::Done;
    if (document_.parseStamp() < tick) {
        if (stopRequested())
            return Attempt::Done;
        document_.reparse(text, tick, onUiThread, stopSync_);
        // The parse may have put another tree in place, so the reference taken before it is
        // fetched again.
        model = document_.sourceModel();
        if (!model)
            return Attempt::Done;
    }
    // A later request has parsed a newer text: this one's place is in a text that is gone. The
    // results stored stay those of the newer request.
    const std::uint64_t parsed = document_.parseStamp();
    if (parsed > tick)
        return Attempt::Done;
    // With a tick of 7, a stamp of 7 goes on, 8 ends the request and 6 asks for another attempt.
    if (parsed < tick)
        return Attempt::ForeignTree;
    {
        // Clearing comes before the evaluation, so a request that is stopped or fails from here on
        // leaves an empty answer, not that of an earlier place. As the request number is recorded
        // too, memberList then gives this request an empty list instead of nothing. A definition
        // request clears neither result.
        const std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (kind == kTip) {
            tipText_.clear();
            tipSymbol_ = SymbolRef();
            tipCandidates_.clear();
        }
        if (kind == kMemberList) {
            completionText_.clear();
            completionTextRequest_ = request;
            listSymbols_.clear();
            clearSuggestions();
        }
    }
    // Another kind of request has by now done its work: it only brings the model up to date.
    if ((kind != kMemberList && kind != kTip && kind != kDefinition) || stopRequested())
        return Attempt::Done;
    // A page has no Java model of its own yet: nothing to evaluate there.
    if (dynamic_cast<HtmlSource*>(model.get()) != nullptr)
        return Attempt::Done;
    if (line < 0 || line >= text.lineCount() || column < 0)
        return Attempt::Done;
    const int requestLine = line;
    const int position = text.findColumn(line, column);
    if (stopRequested())
        return Attempt::Done;
    Pending pending;
    bool foreign = false;
    const std::optional<bool> evaluated = ClassesReadFirst::run(
        [this, onUiThread](platform::SingleLock& writing) { return lockWriteMutex(writing, onUiThread); },
        [&] {
            // Starting afresh matters if this body is run more than once, since evaluate appends
            // to the symbol lists and would otherwise double them.
            pending = Pending();
            // Under the write lock no parse installs a tree: the one here is this text's or not.
            foreign = document_.parseStamp() != tick;
            // The flag carries the reason out, because false alone could also mean that the
            // evaluation failed.
            if (foreign)
                return false;
            return evaluate(kind, *model, text, position, callTipMode, scopeOnlyRequest, afterDotRequest,
                            pending);
        });
    // The value inside evaluated is not looked at: a failed list or tip evaluation has left its
    // store flag false. The stop test comes before the foreign test, so a stopped request is not
    // tried again.
    if (!evaluated || stopRequested())
        return Attempt::Done;
    if (foreign)
        return Attempt::ForeignTree;
    // The port is called without mutex_ held. The navigation point is recorded before the jump, so
    // it names the line the request came from. When no symbol was found, an empty reference is
    // passed on.
    if (kind == kDefinition) {
        if (definitionPort_ != nullptr) {
            definitionPort_->recordNavigationPoint(requestLine);
            definitionPort_->gotoSymbolDefinition(pending.definition);
        }
        return Attempt::Done;
    }
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (pending.storeList) {
        completionText_ = std::move(pending.listText);
        completionTextRequest_ = request;
        listSymbols_ = std::move(pending.listSymbols);
        typeSeparator_ = '?';
        // Text and entries of this one answer: another request's worker may have stored its own
        // since this one cleared them.
        suggestions_ = std::move(pending.suggestions);
    }
    // When this is false the tip stays empty, as it was cleared above.
    if (pending.storeTip) {
        tipText_ = std::move(pending.tipText);
        tipSymbol_ = std::move(pending.tipSymbol);
        tipCandidates_ = std::move(pending.tipCandidates);
        if (pending.tipCount >= 0)
            tipCount_ = pending.tipCount;
    }
    return Attempt::Done;
}

// Writes to pending alone and leaves the context's own results untouched. It expects the caller to
// hold the write lock, and false means there is no answer to store.
bool CodeAssistContext::evaluate(int kind, SourceFileInfo& model, const TextModel& text, int position,
                                 int callTipMode, bool scopeOnlyRequest, bool afterDotRequest,
                                 Pending& pending) {
    const AssistAnswers::Stopped stopped = [this] { return stopRequested(); };
    if (kind == kMemberList) {
        AssistAnswers::MemberList list;
        if (!AssistAnswers::memberList(model, text, position, scopeOnlyRequest, afterDotRequest, list,
                                       stopped) ||
            stopRequested())
            return false;
        for (const SymbolResultSet::Item& item : list.items)
            pending.listSymbols.push_back(item.symbol);
        MemberListBuilder::buildCompletionList(list.items, list.evaluation.prefixLength, pending.listText,
                                               pending.suggestions, list.inStaticImport,
                                               &list.evaluation.receiverType, list.evaluation.keywords);
        pending.storeList = true;
        return true;
    }
    AssistAnswers::Symbol found;
    // Go to definition on "new T(...)" goes to the constructor bound, as a call tip names it.
    if (!AssistAnswers::symbolAt(model, text, position, callTipMode != 0 || kind == kDefinition, found,
                                 stopped))
        return false;
    if (kind == kDefinition) {
        pending.definition = found.symbol;
        return true;
    }
    // The order decides what is shown: a symbol or candidates first, then a label, then the
    // failure text for any other node. A package name, or a place without a node, stores no tip.
    if (found.symbol || !found.candidates.empty()) {
        pending.tipText = SymbolTip::buildTipText(found.symbol.get(), found.candidates, callTipMode != 0,
                                                  &found.receiverType);
        // A symbol without candidates gives 0, and splitCallTipPages then selects page 0; three
        // candidates give 3 and page 1.
        pending.tipCount = static_cast<int>(found.candidates.size());
        pending.tipSymbol = found.symbol;
        for (const SymbolResultSet::Item& candidate : found.candidates)
            pending.tipCandidates.push_back(candidate.symbol);
        pending.storeTip = true;
    } else if (found.label != nullptr) {
        pending.tipText = labelText(*found.label);
        pending.storeTip = true;
    } else if (found.node && !found.isPackage) {
        pending.tipText = kCannotEvaluate;
        pending.storeTip = true;
    }
    return true;
}

void CodeAssistContext::splitCallTipPages() {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    callTipPages_ = SymbolTip::splitCallTipPages(tipText_, tipCount_);
    callTipPage_ = tipCount_ > 0 ? 1 : 0;
}

// Nothing is returned when the stored list belongs to another request. Text and entries are copied
// under one lock and so belong to the same answer, which separate calls of getCompletionText and
// getSuggestions cannot promise.
std::optional<CodeAssistContext::MemberList> CodeAssistContext::memberList(std::uint64_t request) const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (completionTextRequest_ != request)
        return std::nullopt;
    MemberList list;
    list.request = request;
    list.text = completionText_;
    list.suggestions.reserve(suggestions_.size());
    // The entries themselves are copied, not the pointers, so the result outlives a later
    // clearSuggestions.
    for (const auto& suggestion : suggestions_)
        list.suggestions.push_back(*suggestion);
    list.typeSeparator = typeSeparator_;
    return list;
}

std::string CodeAssistContext::getCompletionText() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return completionText_;
}

std::vector<CodeAssistContext::SymbolRef> CodeAssistContext::getListSymbols() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return listSymbols_;
}

CodeAssistContext::SymbolRef CodeAssistContext::getTipSymbol() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return tipSymbol_;
}

std::vector<CodeAssistContext::SymbolRef> CodeAssistContext::getTipCandidates() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return tipCandidates_;
}

std::string CodeAssistContext::getTipText() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return tipText_;
}

// Like memberList this copies the entries, but it does not check which request they came from.
std::vector<CodeCompletionSuggestion> CodeAssistContext::getSuggestions() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    std::vector<CodeCompletionSuggestion> copies;
    copies.reserve(suggestions_.size());
    for (const auto& suggestion : suggestions_)
        copies.push_back(*suggestion);
    return copies;
}

std::vector<std::string> CodeAssistContext::getCallTipPages() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return callTipPages_;
}

int CodeAssistContext::getCallTipPage() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return callTipPage_;
}

void CodeAssistContext::setCallTipPage(int page) {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    // The limit is the number of pages actually split, not tipCount_. With three pages, 0 and 4
    // are ignored and the current page stays; before any split every value is ignored.
    if (page >= 1 && page <= static_cast<int>(callTipPages_.size()))
        callTipPage_ = page;
}

int CodeAssistContext::getTipCount() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return tipCount_;
}

char CodeAssistContext::getTypeSeparator() const {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    return typeSeparator_;
}

} // namespace talvor
