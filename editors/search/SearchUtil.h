#pragma once

#include "editors/search/FindOptions.h"
#include "editors/search/SearchRun.h"
#include "editors/search/SearchTarget.h"
#include "editors/search/SearchWorker.h"
#include "editors/search/SymbolSearchOptions.h"
#include "editors/search/ViewSearch.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvor::platform {
class UiPoster;
}

// The search engine behind the find/replace page: keeps the last options, gathers the targets of
// their scope (editor views, and the project files that are not open), and runs Find Next, Replace
// All and Find in Files over them. Find in Files runs on the search worker when a UI poster is given
// (else on the calling thread); everything else runs on the UI thread.
namespace talvor {

class AdmFolder;
class AdmProject;
class TargetProvider;
class UserPrompter;

class SearchUtil {
public:
    // With a poster, Find in Files runs on the worker and its results are posted; without, it runs
    // on the calling thread. The clock gives milliseconds that never go back.
    SearchUtil(TargetProvider& provider, UserPrompter& prompter, SearchResultsModel& pane,
               platform::UiPoster* poster = nullptr, SearchRun::Clock clock = {});
    ~SearchUtil();

    // Stores the options when they changed (which starts a new Find Next sequence) and gathers the
    // targets of their scope.
    void prepareSearch(FindOptions options);
    const FindOptions& findOptions() const { return findOptions_; }
    const std::vector<SearchTarget>& targets() const { return targets_; }

    // Lists every match of every target in the results pane. False when the pattern was refused
    // (the prompter said why); no target is read then.
    bool findInFiles();
    // Ends a Find in Files on the worker early; the pane then ends with the stop line.
    void stop() { worker_.stop(); }
    // Waits until the worker's search ended (its results may still be on their way to the pane).
    void waitForWorker() { worker_.wait(); }
    bool searching() const { return worker_.running(); }

    // Shows and selects the next match over the targets, or says there is none.
    void findNext();
    // Replaces every match in every target (open views in place, as one undo action each; other
    // files on disk, written safely) and reports the count. The count; -1 when the pattern was
    // refused.
    int replaceAll();
    // The text inside the range of the method or selection scope grew (or shrank) by `lengthChange`
    // bytes through a replacement in `view`: the stored range keeps to the same text, so that the
    // next search of the same options neither leaves part of it out nor reaches past it.
    void rangeChangedBy(SearchView& view, int lengthChange);
    // The dialog was shown again or put away: the next search starts a new sequence, and the method
    // or selection scope takes its range afresh.
    void resetPosition();

    // Stores the symbol search's options when they changed.
    void setSymbolOptions(const SymbolSearchOptions& options) { symbolOptions_ = options; }
    const SymbolSearchOptions& symbolOptions() const { return symbolOptions_; }
    // Lists the packages, classes, methods and fields of the active project (or of every project)
    // whose names match, on the worker when there is a poster. False when there was nothing to
    // search in (no project), which leaves the pane as it was.
    bool findSymbols();

    // The index of the view among the targets (as itself, or as the file it shows); -1 for none.
    int findTargetIndex(const SearchView* view) const;

private:
    void collectProject(AdmProject& project);
    void collectFileTargets(const AdmFolder& folder, bool descend);
    std::unique_ptr<TextMatcher> compileOrSay();
    std::shared_ptr<const std::string> loadTargetText(std::size_t index) const;
    void clearFirstMatch();
    // Whether the stored range of the method or selection scope still holds in `view`: taken there,
    // over the same text, and (for the selection) no other selection made there since.
    bool storedRangeHolds(SearchView& view) const;
    // Remembers the view and the text of the stored range, and the selection the engine left there.
    void rememberRange(SearchView& view);
    // Find Next's hit: shown in its view (opened when needed), remembered as the sequence's first.
    void showHit(std::size_t index, const MatchSpan& match, bool inCurrentView, SearchView* view,
                 bool& saidNoMore);

    TargetProvider& provider_;
    UserPrompter& prompter_;
    SearchResultsModel& pane_;
    platform::UiPoster* poster_;
    SearchRun::Clock clock_;
    ViewSearch viewSearch_;
    FindOptions findOptions_;
    SymbolSearchOptions symbolOptions_;
    bool optionsStored_ = false;
    std::vector<SearchTarget> targets_;
    // The first match of the current Find Next sequence: its document's path and position.
    std::string firstMatchPath_;
    int firstMatchPosition_ = -1;
    // Where the stored range of the method or selection scope lies: a range is kept from search to
    // search only in the view it was taken from and while the user changed neither its text nor (in
    // the selection scope) the selection.
    struct RangeOrigin {
        const SearchView* view = nullptr;
        std::string path;
        std::string text;
        int anchor = -1;
        int caret = -1;
    };
    std::optional<RangeOrigin> rangeOrigin_;
    int hitCount_ = 0;
    std::shared_ptr<SearchRun> run_;
    SearchWorker worker_;
};

} // namespace talvor
