#pragma once

#include "core/ThreadStopSync.h"
#include "editing/wx/EditorControlEvent.h"
#include "editors/NavigationPort.h"
#include "editors/assist/AssistRequests.h"
#include "editors/assist/CallTipScanner.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/DefinitionLocator.h"
#include "editors/assist/DefinitionNavigator.h"
#include "editors/assist/SourceFileDocument.h"
#include "platform/wx/WxUiPoster.h"
#include "sourcemodel/PageJavaSource.h"
#include "sourcemodel/PageJavaText.h"

#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

class GenericEditorView;

// The code assistance of one Java-aware view: member lists after a "." typed in code (computed on a
// worker over a snapshot of the text, shown when the text is still the one asked about), call tips
// paged through overloads with the current parameter highlighted, hover tips on a dwell, and go to
// definition. Works for a file of a project: a Java file through its item's source model, a JSP
// page through the Java of its code (PageJavaText). While the project's class path (the JDK's
// classes with it) is still being read, or its own sources parsed into its index, the status bar
// says so, and says "Ready" again once they are, whatever the user does meanwhile; a member list,
// call tip or command asked for meanwhile comes then,
// if the text and the caret are still those it was asked for (an answer for another text is
// dropped). Nothing on the UI thread waits for the reading. UI thread only; `stop` (the view
// closing) ends and joins every worker, after which nothing reaches the view.
class JavaCodeAssist {
public:
    // Shows a tip the way the view shows its tips (position, UTF-8 text).
    using ShowTip = std::function<void(int position, const std::string& text)>;

    // What go to definition did.
    enum class Definition { Opened, NotReady, NothingFound };

    // `page`: the view shows a JSP page, whose scriptlets, expressions and declarations hold Java.
    JavaCodeAssist(GenericEditorView& view, CallTipScanner::StylePredicates styles, ShowTip showTip,
                   bool page = false);
    JavaCodeAssist(const JavaCodeAssist&) = delete;
    JavaCodeAssist& operator=(const JavaCodeAssist&) = delete;
    ~JavaCodeAssist();

    // The view options: member lists need both.
    bool codeAssist = true;
    bool memberCompletion = true;
    bool hoverTips = true;
    // The frame's history by default (the view's services); tests set their own.
    void setNavigationHistory(NavigationPort* history) { history_ = history; }

    // The view is closing: workers are stopped and joined; later requests start nothing.
    void stop();

    // Notifications the view forwards.
    // Text was inserted or deleted (by the user, or by a command or program).
    // `inserted`: the text put in at `position` (empty for a deletion).
    void textChanged(bool byUser, int position = -1, const wxString& inserted = wxString());
    void charAdded(int ch);
    void caretMoved();
    // Escape, Up and Down while a call tip is open; true when the key was used.
    bool keyDown(int keyCode);
    void completionChosen(EditorControlEvent& event);
    void callTipClicked(int arrow);
    // The text was painted (perhaps scrolled): a call tip follows its anchor, or goes with its
    // argument list out of sight.
    void painted();
    // Ctrl+Space: the list of what is visible at the caret (members of the scopes around it and the
    // classes the file can name), completing the word before the caret.
    void requestScopeList();
    // A dwell at the position: a hover tip when the model gives one.
    bool dwell(int position);
    void dwellEnded() { dwelling_ = false; }

    // Opens a call tip for the argument list around the caret (the "(" typed just now when not
    // direct).
    void requestCallTip(bool direct, char typed);
    void cancelCallTip();
    // Opens the declaration of what the position names.
    Definition gotoDefinition(int position);

    // For the view and tests.
    bool hasModel();
    // The project's class path (with the JDK's classes) is read and its sources are parsed, so that
    // requests can be answered: no answer comes from an index read in part.
    bool classPathReady();
    // classPathReady(); when not, the status bar says why nothing is answered yet.
    bool readyOrSayWhy();
    // A command asked for while the class path is read runs once it is, if the text is still the
    // one it was asked for; the status bar says why it waits. A later command takes its place.
    void runWhenRead(std::function<void()> command);
    bool callTipInProgress() const { return callTipInProgress_; }
    int callTipPage() const { return callTipPage_; }
    const std::vector<std::string>& callTipPages() const { return callTipPages_; }
    std::uint64_t tick() const { return tick_; }
    CodeAssistContext* context() { return context_.get(); }
    // The member-list request state (0 idle, 1 asked, 2 ready).
    int completionState() const { return states_.completionState.load(); }
    DefinitionLocator::Kind lastDefinitionKind() const { return definitionKind_; }

private:
    // What the engine is asked about at a view position: the text (the view's, or the Java of a
    // page) and the place in it; nothing at a page's markup.
    struct Place {
        AssistRequests::Snapshot snapshot;
        int line = 0;
        int column = 0;
    };
    std::optional<Place> placeAt(int position);
    AssistRequests::Snapshot snapshot();
    // The status bar says the class path is being read, until it is: a watch looks every
    // kReadyWatchMs and then says "Ready" and asks a call tip that waited.
    void sayReading();
    // The JDK's classes are in the project's index (its sources may still be parsed).
    bool jdkRead();
    void sayReadyWhenRead();
    void readyWatched();
    // A list for the caret: after a "." the members of what is before it, or (`scopeOnly`) what is
    // visible there; the list completes the word from `wordStart` (-1: the caret).
    // `retries`: how often the same list was asked again after another request's answer took its
    // place.
    void requestMemberList(int caret, int wordStart = -1, bool scopeOnly = false, int retries = 0);
    // Asks the list that waited for another request, if the caret is still where it was asked.
    void askPendingList();
    // No list is asked for any longer (answered, dropped, or its text is gone).
    void endListRequest();
    void memberListDone(const AssistRequests::Outcome& outcome, std::uint64_t request, int retries);
    // A list asked at `caret` for the text of `tick` still answers: the text and the caret are
    // those, or only word characters were typed on at its end since.
    bool listStillFits(int caret, std::uint64_t tick);
    // The caret `now` stands at the end of the word characters typed on after a list asked at `caret`.
    bool typedOnFrom(int caret, int now) const;
    void hoverDone(const AssistRequests::Outcome& outcome);
    void refreshCallTip();
    CallTipScanner scanner();

    GenericEditorView& view_;
    CallTipScanner::StylePredicates styles_;
    ShowTip showTip_;
    NavigationPort* history_ = nullptr;

    bool page_ = false;
    bool saidReading_ = false;
    // What the status bar said was read: the project's sources (true) or the class path.
    bool saidJdkRead_ = false;
    class ReadyWatch;
    std::unique_ptr<ReadyWatch> readyWatch_;
    static constexpr int kReadyWatchMs = 200;
    // A call tip asked for while the class path was read: where and for which text.
    struct WaitingCallTip {
        bool direct = false;
        char typed = 0;
        int caret = -1;
        std::uint64_t tick = 0;
        // The "(" of its argument list: the user who typed on inside it still wants its tip.
        int open = -1;
    };
    std::optional<WaitingCallTip> waitingCallTip_;
    struct WaitingCommand {
        std::function<void()> run;
        std::uint64_t tick = 0;
    };
    std::optional<WaitingCommand> waitingCommand_;
    bool stopped_ = false;
    bool modelLooked_ = false;
    antlr_improved::RefCount<PageJavaSource> pageModel_;
    PackageManager* packages_ = nullptr;
    std::uint64_t tick_ = 1;
    // Declared in the order they are made; the destructor stops and joins before any goes.
    ThreadStopSync sync_;
    CodeAssistContext::RequestStates states_;
    std::unique_ptr<SourceFileDocument> document_;
    std::unique_ptr<CodeAssistContext> context_;
    platform::WxUiPoster poster_;
    std::unique_ptr<AssistRequests> requests_;
    std::unique_ptr<DefinitionLocator> locator_;

    static constexpr int kMemberListRetries = 3;
    // The number of the last member-list request; only its answer is shown.
    std::uint64_t completionRequest_ = 0;
    int completionCaret_ = -1;
    int completionWordStart_ = -1;
    bool completionScopeOnly_ = false;
    // A member list is asked for and not answered yet (the UI thread's own account: workers write
    // `states_` too).
    bool listAsked_ = false;
    // A list asked for while another was worked out; one asked for while the class path was read.
    struct PendingList {
        int caret = -1;
        int wordStart = -1;
        bool scopeOnly = false;
        std::uint64_t tick = 0;
    };
    std::optional<PendingList> pendingList_;
    std::optional<PendingList> waitingList_;
    // Word characters typed right after the last list was asked for: a fast typist's "list.ad"
    // still gets the list of "list.", narrowed to "ad".
    struct TypedOn {
        int caret = -1;
        std::uint64_t tick = 0;
        int typed = 0;
        std::uint64_t changes = 0;
    };
    std::optional<TypedOn> typedOn_;
    // The entries of the list shown, which a choice indexes.
    std::vector<CodeCompletionSuggestion> shownSuggestions_;
    int hoverAnchor_ = -1;
    bool dwelling_ = false;

    bool callTipInProgress_ = false;
    int openParen_ = -1;
    int callTipAnchor_ = -1;
    wxPoint callTipShownAt_;
    int callTipPage_ = 0;
    std::vector<std::string> callTipPages_;
    DefinitionLocator::Kind definitionKind_ = DefinitionLocator::Kind::None;
};

} // namespace talvor
