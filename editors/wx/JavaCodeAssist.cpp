#include "editors/wx/JavaCodeAssist.h"

#include "classpath/PackageManager.h"
#include "core/CurrentFailureText.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "editing/MemoryTextModel.h"
#include "editing/wx/EditorControl.h"
#include "editors/EditorServices.h"
#include "editors/EditorShell.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/assist/CompletionInsertion.h"
#include "editors/assist/MemberListText.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectServices.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/JavaSourceFile.h"

#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace talvor {

namespace {

using Clock = std::chrono::steady_clock;

// Where the time of a member list typed for goes, written to the log when it shows: the "." typed,
// the request handed to the worker, its answer back on the UI thread, the list shown. One list is
// typed for at a time, on the UI thread; `owner` tells whose.
struct ListTiming {
    const void* owner = nullptr;
    Clock::time_point typed;
    Clock::time_point asked;
    Clock::time_point answered;
};

ListTiming& listTiming() {
    static ListTiming timing;
    return timing;
}

std::string millisecondsSince(Clock::time_point from, Clock::time_point to) {
    const auto tenths = std::chrono::duration_cast<std::chrono::microseconds>(to - from).count() / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

class JavaCodeAssist::ReadyWatch : public wxTimer {
public:
    explicit ReadyWatch(JavaCodeAssist& assist) : assist_(assist) {}
    void Notify() override { assist_.readyWatched(); }

private:
    JavaCodeAssist& assist_;
};

JavaCodeAssist::JavaCodeAssist(GenericEditorView& view, CallTipScanner::StylePredicates styles,
                               ShowTip showTip, bool page)
    : view_(view), styles_(std::move(styles)), showTip_(std::move(showTip)), page_(page) {}

JavaCodeAssist::~JavaCodeAssist() {
    if (listTiming().owner == this)
        listTiming().owner = nullptr;
    stop();
}

void JavaCodeAssist::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    if (readyWatch_)
        readyWatch_->Stop();
    waitingCallTip_.reset();
    waitingList_.reset();
    waitingCommand_.reset();
    // Workers still in the context see the stop at their next check; the pumping wait lets the
    // UI thread go on while they leave. Their posted results are dropped with the poster.
    sync_.stopThreadingPumping();
    if (requests_)
        requests_->join();
}

bool JavaCodeAssist::hasModel() {
    if (document_)
        return true;
    if (stopped_)
        return false;
    EditorDoc* doc = view_.editorDoc();
    if (doc == nullptr)
        return false;
    // Only a file of a project: its item's model knows the project's classes.
    AdmFile* item = view_.services().registry.item(doc->id());
    if (item == nullptr || item->getProject() == nullptr)
        return false;
    const AssistDocument::FileRef& model = item->getSourceModel();
    if (auto* java = dynamic_cast<JavaSourceFile*>(model.get())) {
        packages_ = java->getPackageManager();
        document_ = std::make_unique<SourceFileDocument>(model, 0);
    } else if (page_ && dynamic_cast<HtmlSource*>(model.get()) != nullptr) {
        // The page's Java gets a model of its own over the project's classes, filed nowhere.
        packages_ = &item->getProject()->getPackageManager();
        pageModel_ = antlr_improved::RefCount<PageJavaSource>(new PageJavaSource());
        pageModel_->setPackageManager(packages_);
        pageModel_->setPath(String(item->getPath()));
        document_ = std::make_unique<SourceFileDocument>(AssistDocument::FileRef(pageModel_.get()), 0);
    } else {
        return false;
    }
    context_ = std::make_unique<CodeAssistContext>(*document_, &states_, &sync_);
    requests_ = std::make_unique<AssistRequests>(*context_, sync_, poster_, &states_);
    return true;
}

bool JavaCodeAssist::jdkRead() {
    return packages_ == nullptr || packages_->getCorePackagesReady().wait(0);
}

bool JavaCodeAssist::classPathReady() {
    if (!hasModel() || !jdkRead())
        return false;
    // The project's own sources as well: a class of theirs is in the index only once parsed, and an
    // answer without it is wrong, not partial (an import of the JDK's class of that name, "no
    // declaration found").
    EditorDoc* doc = view_.editorDoc();
    AdmFile* item = doc != nullptr ? view_.services().registry.item(doc->id()) : nullptr;
    AdmProject* project = item != nullptr ? item->getProject() : nullptr;
    return project == nullptr || project->sourcesRead();
}

void JavaCodeAssist::runWhenRead(std::function<void()> command) {
    if (readyOrSayWhy()) {
        command();
        return;
    }
    if (!stopped_ && hasModel())
        waitingCommand_ = WaitingCommand{std::move(command), tick_};
}

bool JavaCodeAssist::readyOrSayWhy() {
    if (classPathReady())
        return true;
    if (!stopped_ && hasModel())
        sayReading();
    return false;
}

void JavaCodeAssist::sayReading() {
    saidReading_ = true;
    // What is read: the JDK's classes first, then the project's sources.
    saidJdkRead_ = jdkRead();
    if (EditorShell* shell = view_.services().shell)
        shell->setStatusText(EditorStatusPane::Message,
                             loadResourceString(saidJdkRead_ ? resources::IDS_READING_PROJECT_SOURCES
                                                             : resources::IDS_READING_CLASS_PATH));
    if (!readyWatch_)
        readyWatch_ = std::make_unique<ReadyWatch>(*this);
    if (!readyWatch_->IsRunning())
        readyWatch_->Start(kReadyWatchMs);
}

void JavaCodeAssist::sayReadyWhenRead() {
    if (!saidReading_ || !classPathReady())
        return;
    saidReading_ = false;
    if (EditorShell* shell = view_.services().shell)
        shell->setStatusText(EditorStatusPane::Message, loadResourceString(resources::IDS_READY));
}

void JavaCodeAssist::readyWatched() {
    if (stopped_)
        return;
    if (!classPathReady()) {
        // The JDK's classes are read, the project's sources not yet: the status bar says so.
        if (saidReading_ && !saidJdkRead_ && jdkRead())
            sayReading();
        return;
    }
    readyWatch_->Stop();
    sayReadyWhenRead();
    const std::optional<WaitingCallTip> waiting = std::exchange(waitingCallTip_, std::nullopt);
    // For the text and the caret it was asked for, or for the caret typed on within the same argument
    // list: the user who typed elsewhere asked for something else.
    if (waiting && waiting->tick == tick_ && waiting->caret == view_.control().GetCurrentPos())
        requestCallTip(waiting->direct, waiting->typed);
    else if (waiting && waiting->open >= 0 &&
             scanner().findOpenParen(view_.control().GetCurrentPos()) == waiting->open)
        requestCallTip(true, ' ');
    const std::optional<PendingList> list = std::exchange(waitingList_, std::nullopt);
    if (list && listStillFits(list->caret, list->tick))
        requestMemberList(list->caret, list->wordStart, list->scopeOnly);
    const std::optional<WaitingCommand> command = std::exchange(waitingCommand_, std::nullopt);
    if (command && command->tick == tick_)
        command->run();
}

AssistRequests::Snapshot JavaCodeAssist::snapshot() {
    EditorControl& c = view_.control();
    auto text = std::make_shared<MemoryTextModel>(c.textModel().characters());
    text->setTabWidth(c.GetTabWidth());
    return AssistRequests::Snapshot{std::move(text), tick_};
}

std::optional<JavaCodeAssist::Place> JavaCodeAssist::placeAt(int position) {
    EditorControl& c = view_.control();
    if (!page_ || pageModel_.get() == nullptr)
        return Place{snapshot(), c.LineFromPosition(position), c.GetColumn(position)};
    const PageJavaText java(c.textModel().characters());
    const PageJavaText::Block block = java.blockAt(position);
    if (block == PageJavaText::Block::None)
        return std::nullopt;
    auto text = std::make_shared<MemoryTextModel>(java.java());
    text->setTabWidth(c.GetTabWidth());
    // The copies keep the page's columns: only the line moves.
    return Place{AssistRequests::Snapshot{std::move(text), tick_},
                 java.javaLine(c.LineFromPosition(position), block), c.GetColumn(position)};
}

CallTipScanner JavaCodeAssist::scanner() {
    EditorControl& c = view_.control();
    // The scans read styles up to the caret and a little after it.
    const int end = std::min(c.GetLength(), c.GetCurrentPos() + 1);
    if (c.GetEndStyled() < end)
        c.Colourise(c.PositionFromLine(c.LineFromPosition(c.GetEndStyled())), end);
    return CallTipScanner(c.textModel(), styles_);
}

void JavaCodeAssist::textChanged(bool byUser, int position, const wxString& inserted) {
    ++tick_;
    // Word characters typed at the end of what was typed since a list was asked: the request stands.
    const bool asked = listAsked_ || waitingList_ || pendingList_;
    if (asked && byUser && typedOn_ && !inserted.empty() && position == typedOn_->caret + typedOn_->typed &&
        std::all_of(inserted.begin(), inserted.end(), [](wxUniChar ch) {
            return ch.GetValue() >= 0x80 || wxIsalnum(ch) || ch == '_' || ch == '$';
        })) {
        typedOn_->typed += static_cast<int>(inserted.utf8_str().length());
        ++typedOn_->changes;
        return;
    }
    typedOn_.reset();
    // The list asked for is of a text that is gone: the next "." asks at once, its answer is dropped.
    endListRequest();
    EditorControl& c = view_.control();
    if (!byUser && c.AutoCompActive())
        c.AutoCompCancel();
}

void JavaCodeAssist::charAdded(int ch) {
    if (stopped_ || !codeAssist)
        return;
    EditorControl& c = view_.control();
    const int caret = c.GetCurrentPos();
    if (ch == '(' || ch == ',') {
        if (hasModel())
            requestCallTip(false, static_cast<char>(ch));
        return;
    }
    if (ch != '.' || !memberCompletion || caret < 1 || c.AutoCompActive())
        return;
    // A "." in a comment or a string lists nothing.
    scanner();
    if (!styles_.isCode(c.GetStyleAt(caret - 1)) || !hasModel())
        return;
    listTiming() = {this, Clock::now(), {}, {}};
    requestMemberList(caret);
}

void JavaCodeAssist::requestScopeList() {
    if (stopped_ || !codeAssist || !memberCompletion || !hasModel())
        return;
    EditorControl& c = view_.control();
    if (c.AutoCompActive())
        return;
    const int caret = c.GetCurrentPos();
    // Not in a comment or a string: the style before the caret (or at it, at a word's start) is code.
    scanner();
    if (caret > 0 && !styles_.isCode(c.GetStyleAt(caret - 1)) && !styles_.isCode(c.GetStyleAt(caret)))
        return;
    requestMemberList(caret, c.WordStartPosition(caret, true), true);
}

void JavaCodeAssist::requestMemberList(int caret, int wordStart, bool scopeOnly, int retries) {
    std::optional<Place> place = placeAt(caret);
    if (!place)
        return;
    // Asked again for a list whose word the user typed on: what is typed stays counted.
    typedOn_ = TypedOn{caret, tick_, std::max(0, view_.control().GetCurrentPos() - caret), 0};
    // Nothing on the UI thread waits for the class path, and no list comes from an index read half:
    // the list is asked once it is read, if the text and the caret are still those.
    if (!classPathReady()) {
        waitingList_ = PendingList{caret, wordStart, scopeOnly, tick_};
        sayReading();
        return;
    }
    waitingList_.reset();
    if (listAsked_) {
        // Another list is still worked out for this text: this one is asked once that one has
        // answered.
        pendingList_ = PendingList{caret, wordStart, scopeOnly, tick_};
        return;
    }
    pendingList_.reset();
    listAsked_ = true;
    states_.completionState = 1;
    context_->completionLine = place->line;
    context_->completionColumn = place->column;
    context_->scopeOnly = scopeOnly;
    context_->afterDot = !scopeOnly;
    const std::uint64_t request = ++completionRequest_;
    context_->completionRequest = request;
    completionCaret_ = caret;
    completionWordStart_ = wordStart < 0 ? caret : wordStart;
    completionScopeOnly_ = scopeOnly;
    if (listTiming().owner == this)
        listTiming().asked = Clock::now();
    if (!requests_->startMemberList(std::move(place->snapshot),
                                    [this, request, retries](const AssistRequests::Outcome& o) {
                                        memberListDone(o, request, retries);
                                    }))
        endListRequest();
}

void JavaCodeAssist::endListRequest() {
    listAsked_ = false;
    states_.completionState = 0;
}

void JavaCodeAssist::memberListDone(const AssistRequests::Outcome& outcome, std::uint64_t request,
                                    int retries) {
    if (stopped_)
        return;
    if (listTiming().owner == this)
        listTiming().answered = Clock::now();
    sayReadyWhenRead();
    // The answer of an earlier request (the user typed on meanwhile) is not this list; the request
    // asked since answers in its turn.
    if (request != completionRequest_)
        return;
    // Whatever this answer is, the request is over: every way out below asks again, asks the list
    // that waited, or shows this one.
    endListRequest();
    if (outcome.failed) {
        TLOG_WARNING(logcat::UserTriggerCodeSensing, outcome.failure);
        askPendingList();
        return;
    }
    // A list for a text changed since, or a caret moved away, is not shown.
    EditorControl& c = view_.control();
    const int caret = c.GetCurrentPos();
    if (!listStillFits(completionCaret_, outcome.tick)) {
        askPendingList();
        return;
    }
    const std::optional<CodeAssistContext::MemberList> list = context_->memberList(request);
    if (!list) {
        // Another request's answer (or another parse of the file) took this one's place: the same
        // text is asked again.
        if (retries < kMemberListRetries && !pendingList_) {
            requestMemberList(completionCaret_, completionWordStart_, completionScopeOnly_, retries + 1);
            return;
        }
        TLOG_INFO(logcat::UserTriggerCodeSensing, "member list at " + std::to_string(caret) +
                                                      " not answered after " + std::to_string(retries) +
                                                      " retries");
        askPendingList();
        return;
    }
    if (list->text.empty()) {
        askPendingList();
        return;
    }
    pendingList_.reset();
    typedOn_.reset();
    const std::string& text = list->text;
    c.AutoCompSetSeparator('\n');
    c.AutoCompSetIgnoreCase(true);
    const int previous = c.AutoCompGetTypeSeparator();
    c.AutoCompSetTypeSeparator(MemberListText::kImageMark);
    c.setFillUps(" ([.>");
    c.showCompletionList(caret - completionWordStart_,
                         wxString::FromUTF8(MemberListText::withImageMark(text, '\n', list->typeSeparator)));
    c.AutoCompSetTypeSeparator(previous);
    // What an entry chosen from this list inserts, whatever requests answer after it.
    shownSuggestions_ = list->suggestions;
    if (ListTiming& timing = listTiming(); timing.owner == this) {
        const Clock::time_point shown = Clock::now();
        TLOG_INFO(logcat::UserTriggerCodeSensing,
                  "member list of " + std::to_string(shownSuggestions_.size()) + " entries shown " +
                      millisecondsSince(timing.typed, shown) + " ms after the \".\": asked after " +
                      millisecondsSince(timing.typed, timing.asked) + " ms, answered after " +
                      millisecondsSince(timing.typed, timing.answered) + " ms");
        timing.owner = nullptr;
    }
}

void JavaCodeAssist::askPendingList() {
    const std::optional<PendingList> pending = std::exchange(pendingList_, std::nullopt);
    if (pending && listStillFits(pending->caret, pending->tick))
        requestMemberList(pending->caret, pending->wordStart, pending->scopeOnly);
}

bool JavaCodeAssist::listStillFits(int caret, std::uint64_t tick) {
    const int now = view_.control().GetCurrentPos();
    if (tick == tick_ && caret == now)
        return true;
    return typedOnFrom(caret, now) && typedOn_->tick == tick && tick_ == tick + typedOn_->changes;
}

bool JavaCodeAssist::typedOnFrom(int caret, int now) const {
    return typedOn_ && typedOn_->caret == caret && now == caret + typedOn_->typed;
}

void JavaCodeAssist::completionChosen(EditorControlEvent& event) {
    EditorControl& c = view_.control();
    const int caret = c.GetCurrentPos();
    const int index = c.AutoCompGetCurrent();
    // The view inserts the entry itself.
    c.AutoCompCancel();
    if (!context_)
        return;
    const std::vector<CodeCompletionSuggestion>& suggestions = shownSuggestions_;
    if (index < 0 || index >= static_cast<int>(suggestions.size())) {
        TLOG_WARNING(logcat::UserTriggerCodeSensing,
                     "member list entry " + std::to_string(index) + " is not in the list; nothing inserted");
        return;
    }
    const CodeCompletionSuggestion chosen = suggestions[static_cast<std::size_t>(index)];
    const CompletionInsertion::Edit edit =
        CompletionInsertion::choose(c.textModel(), caret, event.position(), chosen,
                                    static_cast<char>(event.ch() > 0 && event.ch() < 128 ? event.ch() : 0));
    if (edit.changes)
        CompletionInsertion::apply(c.textModel(), edit);
    c.GotoPos(edit.caret);
    if (edit.consumed)
        event.consumeFillUp();
    if (edit.requestsList)
        requestMemberList(edit.caret);
    if (edit.requestsCallTip)
        requestCallTip(true, ' ');
}

void JavaCodeAssist::requestCallTip(bool direct, char typed) {
    if (stopped_ || !hasModel())
        return;
    if (!direct && callTipInProgress_)
        return;
    EditorControl& c = view_.control();
    const int caret = c.GetCurrentPos();
    const CallTipScanner scan = scanner();
    if (typed == ',' && !scan.commaInCode(caret))
        return;
    cancelCallTip();
    // A typed "(" is the list's own; otherwise the list around the caret.
    const int open = (!direct && typed == '(') ? caret - 1 : scan.findOpenParen(caret);
    if (open < 0)
        return;
    // On the UI thread nothing waits for the class path: the tip comes once it is read.
    if (!classPathReady()) {
        waitingCallTip_ = WaitingCallTip{direct, typed, caret, tick_, open};
        sayReading();
        return;
    }
    waitingCallTip_.reset();
    const std::optional<Place> place = placeAt(open);
    if (!place)
        return;
    context_->setCallTipPage(0);
    context_->run(CodeAssistContext::kTip, true, *place->snapshot.text, tick_, place->line, place->column, 1,
                  false, false);
    context_->splitCallTipPages();
    callTipPages_ = context_->getCallTipPages();
    if (callTipPages_.empty())
        return;
    openParen_ = open;
    callTipPage_ = 1;
    callTipAnchor_ = caret;
    callTipInProgress_ = true;
    refreshCallTip();
}

void JavaCodeAssist::painted() {
    if (!callTipInProgress_)
        return;
    EditorControl& c = view_.control();
    // Shown again only where the anchor now stands elsewhere (a scroll): showing it repaints.
    if (c.CallTipActive() && c.PointFromPosition(callTipAnchor_) == callTipShownAt_)
        return;
    refreshCallTip();
}

void JavaCodeAssist::refreshCallTip() {
    EditorControl& c = view_.control();
    if (!callTipInProgress_ || c.AutoCompActive())
        return;
    const int caret = c.GetCurrentPos();
    if (caret <= openParen_) {
        cancelCallTip();
        return;
    }
    // The argument list scrolled out of sight: the tip goes with it.
    if (!c.lineOnScreen(c.LineFromPosition(openParen_))) {
        cancelCallTip();
        return;
    }
    const int page = std::clamp(callTipPage_, 1, static_cast<int>(callTipPages_.size()));
    const std::string& text = callTipPages_[static_cast<std::size_t>(page - 1)];
    const std::optional<CallTipScanner::Span> span =
        CallTipScanner::highlightSpan(text, scanner().parameterIndex(openParen_, caret));
    // The control leaves a tip that is up where it first stood: one whose anchor moved on the
    // screen (the text scrolled) is shown afresh.
    // A page without the caret's parameter is shown afresh, without a highlight: the one of an
    // earlier parameter would stay otherwise.
    const wxPoint at = c.PointFromPosition(callTipAnchor_);
    if (c.CallTipActive() && (at != callTipShownAt_ || !span))
        c.CallTipCancel();
    c.CallTipShow(callTipAnchor_, wxString::FromUTF8(text));
    callTipShownAt_ = at;
    // The highlight counts bytes of the UTF-8 text, as the control does.
    if (span)
        c.CallTipSetHighlight(span->start, span->end);
    else
        c.CallTipSetHighlight(0, 0);
}

void JavaCodeAssist::cancelCallTip() {
    if (callTipInProgress_) {
        callTipInProgress_ = false;
        EditorControl& c = view_.control();
        if (c.CallTipActive())
            c.CallTipCancel();
    }
}

void JavaCodeAssist::caretMoved() {
    sayReadyWhenRead();
    EditorControl& c = view_.control();
    const int caret = c.GetCurrentPos();
    // The caret after the word characters typed on since the list was asked has not moved away.
    if (caret != completionCaret_ && !typedOnFrom(completionCaret_, caret) && !c.AutoCompActive() &&
        listAsked_)
        endListRequest();
    if (!callTipInProgress_)
        return;
    if (scanner().followCaret(openParen_, caret) == CallTipScanner::Follow::Cancel) {
        cancelCallTip();
        return;
    }
    if (c.LineFromPosition(caret) != c.LineFromPosition(callTipAnchor_))
        callTipAnchor_ = caret;
    refreshCallTip();
}

bool JavaCodeAssist::keyDown(int keyCode) {
    if (keyCode == WXK_ESCAPE) {
        // The control closes the tip itself; one still waiting for the class path is not wanted.
        callTipInProgress_ = false;
        waitingCallTip_.reset();
        waitingList_.reset();
        return false;
    }
    if (!callTipInProgress_ || callTipPages_.size() < 2 || (keyCode != WXK_UP && keyCode != WXK_DOWN))
        return false;
    const int count = static_cast<int>(callTipPages_.size());
    callTipPage_ = keyCode == WXK_UP ? CallTipScanner::previousPage(callTipPage_, count)
                                     : CallTipScanner::nextPage(callTipPage_, count);
    refreshCallTip();
    return true;
}

void JavaCodeAssist::callTipClicked(int arrow) {
    if (arrow == 1)
        keyDown(WXK_UP);
    else if (arrow == 2)
        keyDown(WXK_DOWN);
}

bool JavaCodeAssist::dwell(int position) {
    if (stopped_ || !hoverTips || position < 0 || callTipInProgress_ || !hasModel())
        return false;
    if (!classPathReady())
        return false;
    std::optional<Place> place = placeAt(position);
    if (!place)
        return false;
    hoverAnchor_ = position;
    dwelling_ = true;
    // A model parsed from the text as it is answers at once; else a worker parses first.
    if (context_->isModelCurrent(tick_) && states_.hoverState.load() == 0) {
        context_->requestHover(place->line, place->column);
        try {
            context_->runHoverNow(true, *place->snapshot.text, tick_);
        } catch (...) {
            TLOG_WARNING(logcat::UserTriggerCodeSensing, takeCurrentFailureText());
        }
        states_.hoverState = 0;
        const std::string text = context_->getTipText();
        if (!text.empty() && !view_.control().AutoCompActive() && !callTipInProgress_)
            showTip_(hoverAnchor_, text);
        return true;
    }
    context_->requestHover(place->line, place->column);
    return requests_->startHover(std::move(place->snapshot),
                                 [this](const AssistRequests::Outcome& o) { hoverDone(o); });
}

void JavaCodeAssist::hoverDone(const AssistRequests::Outcome& outcome) {
    if (stopped_)
        return;
    int ready = 2;
    const bool made = states_.hoverState.compare_exchange_strong(ready, 0);
    if (outcome.failed) {
        TLOG_WARNING(logcat::UserTriggerCodeSensing, outcome.failure);
        return;
    }
    EditorControl& c = view_.control();
    if (!made || outcome.tick != tick_ || !dwelling_ || c.AutoCompActive() || callTipInProgress_)
        return;
    const std::string text = context_->getTipText();
    if (!text.empty())
        showTip_(hoverAnchor_, text);
}

JavaCodeAssist::Definition JavaCodeAssist::gotoDefinition(int position) {
    definitionKind_ = DefinitionLocator::Kind::None;
    if (stopped_ || position < 0 || !hasModel())
        return Definition::NothingFound;
    if (!classPathReady()) {
        sayReading();
        return Definition::NotReady;
    }
    EditorDoc* doc = view_.editorDoc();
    OpenDocumentRegistry& registry = view_.services().registry;
    AdmFile* item = registry.item(doc->id());
    AdmProject* project = item != nullptr ? item->getProject() : nullptr;
    if (project == nullptr)
        return Definition::NothingFound;
    const std::optional<Place> place = placeAt(position);
    if (!place)
        return Definition::NothingFound;
    if (!locator_) {
        // The item's project first, then the workspace's others.
        std::vector<AdmProject*> projects{project};
        if (AdmWorkspace* workspace = registry.workspace()) {
            for (const auto& other : workspace->getProjects())
                if (other.get() != project)
                    projects.push_back(other.get());
        }
        locator_ = std::make_unique<DefinitionLocator>(
            std::move(projects), DefinitionLocator::jdkHome(project, &project->services().profiles));
    }
    EditorControl& c = view_.control();
    const std::string from =
        doc->document().path().empty() ? doc->document().title() : doc->document().path();
    DefinitionNavigator navigator(registry, *locator_, from, c.GetTabWidth(),
                                  history_ != nullptr ? history_ : view_.services().navigation);
    if (pageModel_.get() != nullptr) {
        // A declaration of the page's own code lies in the page, on the line its Java came from.
        const PageJavaText java(c.textModel().characters());
        navigator.setModelLines(pageModel_.get(), [java](int line) { return java.pageLine(line - 1) + 1; });
    }
    context_->setDefinitionPort(&navigator);
    try {
        context_->run(CodeAssistContext::kDefinition, true, *place->snapshot.text, tick_, place->line,
                      place->column, 0, false, false);
    } catch (...) {
        // A failing model leaves nothing open; the handler that asked goes on.
        TLOG_WARNING(logcat::GotoDefinition, takeCurrentFailureText());
    }
    context_->setDefinitionPort(nullptr);
    definitionKind_ = navigator.openedKind();
    return navigator.opened() != 0 ? Definition::Opened : Definition::NothingFound;
}

} // namespace talvor
