/*
 * Finds and replaces text over a list of targets gathered from open views and project files, and
 * looks up symbols in the projects' package indexes. prepareSearch stores the options and rebuilds
 * the list, so it has to run before findInFiles, findNext or replaceAll, which work on that list.
 * findInFiles and findSymbols write through a SearchRun, either in place or from a worker that
 * posts its blocks back. Between calls of findNext, the first hit's path and position show when a
 * round is complete, and the remembered origin of a range shows whether that range can still be
 * used.
 */
#include "editors/search/SearchUtil.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "editors/search/FindInFilesScan.h"
#include "editors/search/SearchView.h"
#include "editors/search/SymbolSearch.h"
#include "editors/search/TargetProvider.h"
#include "platform/Clock.h"
#include "platform/SafeFileWrite.h"
#include "platform/UiPoster.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <set>

namespace talvor {

// Without a clock the platform's monotonic one is used. A null poster makes findInFiles and
// findSymbols search in place, so that they return only after the summary is written.
SearchUtil::SearchUtil(TargetProvider& provider, UserPrompter& prompter, SearchResultsModel& pane,
                       platform::UiPoster* poster, SearchRun::Clock clock)
    : provider_(provider), prompter_(prompter), pane_(pane), poster_(poster),
      clock_(clock ? std::move(clock) : SearchRun::Clock(&platform::monotonicMilliseconds)),
      viewSearch_(&prompter, {}) {}

SearchUtil::~SearchUtil() {
    // Joined first, so that no worker is left to post when the run is abandoned. Blocks posted
    // earlier hold the run by shared_ptr and write nothing when they arrive.
    worker_.join();
    if (run_)
        run_->abandon();
}

// Position -1 means that no first match is stored: showHit then reports no completed round and
// stores the next hit it selects.
void SearchUtil::clearFirstMatch() {
    firstMatchPath_.clear();
    firstMatchPosition_ = -1;
}

// Options equal to the stored ones leave the first match and the stored range alone, so that
// findNext goes on with its sequence. Other options replace both. The targets are rebuilt either
// way, which picks up views and files opened, closed or added since the last search.
void SearchUtil::prepareSearch(FindOptions options) {
    // The closing semicolon is added before the comparison below, so that "*.JAVA" and "*.java;"
    // are both stored as "*.java;" and count as the same options.
    if (options.fileTypes.empty() || options.fileTypes.back() != ';')
        options.fileTypes += ';';
    // Compared as stored (lower case), so that upper-case file types do not start a new sequence
    // at every search.
    options.fileTypes = lowerAscii(options.fileTypes);
    if (!optionsStored_ || !(options == findOptions_)) {
        clearFirstMatch();
        hitCount_ = 0;
        findOptions_ = options;
        optionsStored_ = true;
    }
    targets_.clear();
    SearchView* active = provider_.activeView();
    const auto addView = [this](SearchView* view) {
        SearchTarget target;
        target.path = view->path();
        target.view = view;
        target.readOnly = view->readOnly();
        targets_.push_back(std::move(target));
    };
    switch (findOptions_.scope) {
    case SearchScope::Document:
        if (active != nullptr)
            addView(active);
        break;
    case SearchScope::OpenDocuments:
        for (SearchView* view : provider_.openViews())
            addView(view);
        break;
    case SearchScope::Project:
        if (AdmProject* project = provider_.activeProject())
            collectProject(*project);
        break;
    case SearchScope::Workspace:
        for (AdmProject* project : provider_.projects())
            collectProject(*project);
        break;
    case SearchScope::Method:
        if (active != nullptr && active->javaAware()) {
            // A caret outside every method keeps the range stored before, while it still lies over
            // the method it was taken from; without one there is no method to search, and the whole
            // text is not it.
            if (std::optional<std::pair<int, int>> range = active->methodRangeAtCaret()) {
                findOptions_.rangeStart = range->first;
                findOptions_.rangeEnd = range->second;
            } else if (!storedRangeHolds(*active)) {
                findOptions_.rangeStart = findOptions_.rangeEnd = -1;
            }
            // Without a complete range the list stays empty, and findNext then says that no
            // document is available.
            if (findOptions_.rangeStart >= 0 && findOptions_.rangeEnd >= 0) {
                addView(active);
                rememberRange(*active);
            }
        }
        break;
    case SearchScope::Selection:
        if (active != nullptr) {
            // Taken at the first search after the options changed, kept while they stay, the search
            // goes on in the same view and the user selected nothing else there.
            if (!storedRangeHolds(*active))
                findOptions_.rangeStart = findOptions_.rangeEnd = -1;
            // The check above leaves either both bounds set or both at -1, so the two are taken
            // from the same selection.
            if (findOptions_.rangeStart == -1)
                findOptions_.rangeStart = active->selectionStart();
            if (findOptions_.rangeEnd == -1)
                findOptions_.rangeEnd = active->selectionEnd();
            addView(active);
            // Done after every gathering, also when the range was kept, so that the next check
            // compares with the anchor and caret of now.
            rememberRange(*active);
        }
        break;
    }
    if (findOptions_.ranged())
        for (SearchTarget& target : targets_) {
            target.rangeStart = findOptions_.rangeStart;
            target.rangeEnd = findOptions_.rangeEnd;
        }
}

// Tells whether the stored range still covers the text it was taken from, in the same view under
// the same path. The text itself is compared: after an insertion at 0, a range from 10 to 20
// covers other characters and is dropped, unless they happen to read the same. The bounds may be
// stored in either order, hence the min and max.
bool SearchUtil::storedRangeHolds(SearchView& view) const {
    if (!rangeOrigin_ || findOptions_.rangeStart < 0 || findOptions_.rangeEnd < 0)
        return false;
    const RangeOrigin& origin = *rangeOrigin_;
    if (origin.view != &view || origin.path != view.path())
        return false;
    // A selection the user made (one the engine left, or none, goes on with the sequence).
    if (findOptions_.scope == SearchScope::Selection && view.anchor() != view.caret() &&
        (view.anchor() != origin.anchor || view.caret() != origin.caret))
        return false;
    // The user's edits since move the text under the positions: the range no longer says what it was.
    return view.text().span(std::min(findOptions_.rangeStart, findOptions_.rangeEnd),
                            std::max(findOptions_.rangeStart, findOptions_.rangeEnd)) == origin.text;
}

// Keeps a copy of the range's text, because storedRangeHolds compares it with the view's text
// after later edits. Both bounds must be set when this is called.
void SearchUtil::rememberRange(SearchView& view) {
    RangeOrigin origin;
    origin.view = &view;
    origin.path = view.path();
    origin.text = std::string(view.text().span(std::min(findOptions_.rangeStart, findOptions_.rangeEnd),
                                               std::max(findOptions_.rangeStart, findOptions_.rangeEnd)));
    origin.anchor = view.anchor();
    origin.caret = view.caret();
    rangeOrigin_ = std::move(origin);
}

// The other options and the targets stay. With the origin gone storedRangeHolds fails, so the next
// prepareSearch takes the selection or method range afresh, even for equal options.
void SearchUtil::resetPosition() {
    clearFirstMatch();
    rangeOrigin_.reset();
    findOptions_.rangeStart = findOptions_.rangeEnd = -1;
}

void SearchUtil::collectProject(AdmProject& project) {
    for (AdmFolder* root : project.getRootFolders())
        collectFileTargets(*root, true);
}

// Targets are added depth first in the order of the folder's children, and findNext steps through
// them in that order. A child that is neither a folder nor a file is passed over. The file type
// filter comes first and so holds for open files too.
void SearchUtil::collectFileTargets(const AdmFolder& folder, bool descend) {
    for (const std::unique_ptr<AdmCustomFile>& child : folder.getChildren()) {
        if (auto* subfolder = dynamic_cast<AdmFolder*>(child.get())) {
            if (descend)
                collectFileTargets(*subfolder, true);
            continue;
        }
        auto* file = dynamic_cast<AdmFile*>(child.get());
        if (file == nullptr)
            continue;
        const std::string path = file->getPath();
        if (!findOptions_.acceptsFile(path))
            continue;
        // An open file is searched in its editor, unsaved changes included.
        if (SearchView* view = provider_.findOpenView(path)) {
            SearchTarget target;
            target.path = path;
            target.view = view;
            target.readOnly = view->readOnly();
            targets_.push_back(std::move(target));
            continue;
        }
        // Asked only after the lookup of an open view, so a file open in an editor is a target
        // whatever this says.
        if (file->isBinary())
            continue;
        SearchTarget target;
        target.path = path;
        target.item = file;
        targets_.push_back(std::move(target));
    }
}

// A target gathered as a file is recognised by its path once it has been opened in a view. A view
// without a path is found by its pointer alone, so that it matches no file target by accident. The
// result is -1 for a null view or one outside the list.
int SearchUtil::findTargetIndex(const SearchView* view) const {
    if (view == nullptr)
        return -1;
    const std::string path = view->path();
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].view == view ||
            (targets_[i].view == nullptr && !path.empty() && targets_[i].path == path))
            return static_cast<int>(i);
    return -1;
}

// Null comes back for an invalid pattern, after a message, and silently when an empty find text
// does not compile. findInFiles and replaceAll tell the two apart by the find text: the first ends
// the call, the second counts as a search with no hits.
std::unique_ptr<TextMatcher> SearchUtil::compileOrSay() {
    TextMatcher::Error error;
    std::unique_ptr<TextMatcher> matcher =
        TextMatcher::compile(findOptions_.findText, findOptions_.matchFlags(), &error);
    if (!matcher && !findOptions_.findText.empty())
        prompter_.inform(formatResourceString(resources::IDS_INVALID_SEARCH_PATTERN, {error.text()}),
                         PromptIcon::Error);
    return matcher;
}

// A file that cannot be read gives an empty text and no error, so that findNext's walk over the
// targets goes on to the next one.
std::shared_ptr<const std::string> SearchUtil::loadTargetText(std::size_t index) const {
    const SearchTarget& target = targets_.at(index);
    if (target.view != nullptr)
        return target.view->text().snapshot();
    std::optional<std::string> bytes = FindInFilesScan::readTextFile(target.path);
    return std::make_shared<const std::string>(bytes ? std::move(*bytes) : std::string());
}

// False means an invalid pattern, and the pane and the previous run are then left as they were.
// With a poster, true only says that the worker was started; the results follow later.
bool SearchUtil::findInFiles() {
    std::shared_ptr<const TextMatcher> matcher = compileOrSay();
    if (!matcher && !findOptions_.findText.empty())
        return false;
    // The previous worker has ended before its run is abandoned and the new one clears the pane.
    // Blocks it had already posted still belong to the old run, which drops them, so they cannot
    // mix with the new results.
    worker_.join();
    if (run_)
        run_->abandon();
    run_ = std::make_shared<SearchRun>(pane_, clock_);
    run_->begin(loadResourceString(resources::IDS_FIND_IN_FILES));
    // Open views' texts are taken now, on the UI thread; files are read by the search.
    std::vector<SearchTarget> targets = targets_;
    for (SearchTarget& target : targets)
        if (target.view != nullptr) {
            // Only the local copy changes: targets_ keeps its views for findNext and replaceAll.
            // With the view set to null and the text filled in, the scan has no view to touch from
            // the worker's thread.
            target.text = target.view->text().snapshot();
            target.textTimeMs = clock_();
            target.view = nullptr;
        }
    // An empty find text still gets its header and a summary with the count 0.
    if (!matcher) {
        run_->finish(0, false);
        return true;
    }
    auto scan = std::make_shared<FindInFilesScan>(std::move(targets), findOptions_);
    if (poster_ == nullptr) {
        const std::atomic<bool> never{false};
        const std::size_t count = scan->run(*matcher, never, [this](ResultBlock block) { run_->add(block); });
        run_->finish(count, false);
        return true;
    }
    // The worker owns its share of the scan, the matcher and the run and does not capture this, so
    // a later change to findOptions_, targets_ or run_ does not reach it. It touches the run only
    // inside posted calls, which keeps the writing to the pane off its thread.
    worker_.start([scan, matcher, run = run_, poster = poster_](const std::atomic<bool>& stop) {
        const std::size_t count = scan->run(*matcher, stop, [&](ResultBlock block) {
            poster->post([run, block = std::move(block)] { run->add(block); });
        });
        const bool stopped = stop.load();
        poster->post([run, count, stopped] { run->finish(count, stopped); });
    });
    return true;
}

namespace {

// Takes the path of every file in the tree, whatever its type and without asking whether it is
// binary. The set drops a path that occurs in several projects.
void collectFilePaths(const AdmFolder& folder, std::set<std::string>& paths) {
    for (const std::unique_ptr<AdmCustomFile>& child : folder.getChildren()) {
        if (auto* subfolder = dynamic_cast<AdmFolder*>(child.get()))
            collectFilePaths(*subfolder, paths);
        else if (dynamic_cast<AdmFile*>(child.get()) != nullptr)
            paths.insert(child->getPath());
    }
}

} // namespace

// False means that the provider has neither a project nor an active one; the pane and the previous
// run then stay as they are. A scope other than 0 or 1 selects no project and ends in a run
// without hits.
bool SearchUtil::findSymbols() {
    std::vector<AdmProject*> projects;
    if (symbolOptions_.scope == 1) {
        if (AdmProject* active = provider_.activeProject())
            projects.push_back(active);
    } else if (symbolOptions_.scope == 0) {
        projects = provider_.projects();
    }
    if (provider_.projects().empty() && provider_.activeProject() == nullptr)
        return false;
    worker_.join();
    if (run_)
        run_->abandon();
    run_ = std::make_shared<SearchRun>(pane_, clock_);
    run_->begin(loadResourceString(symbolOptions_.scope == 0 ? resources::IDS_FIND_SYMBOL_IN_WORKSPACE
                                                             : resources::IDS_FIND_SYMBOL_IN_PROJECT));
    // What the worker needs of the model, taken here: the workspace's files and the package indexes.
    std::set<std::string> files;
    // The files of all projects are gathered, even when only the active project's index is
    // searched.
    for (AdmProject* project : provider_.projects())
        for (AdmFolder* root : project->getRootFolders())
            collectFilePaths(*root, files);
    // The worker goes on using these pointers, so the projects have to live until it is joined.
    std::vector<std::pair<PackageManager*, int>> indexes;
    for (AdmProject* project : projects)
        indexes.emplace_back(&project->getPackageManager(), project->services().tabWidth);
    // A project whose sources are still parsed lacks what they declare: the list says it may be short.
    const bool partial =
        std::any_of(projects.begin(), projects.end(), [](const AdmProject* p) { return !p->sourcesRead(); });
    auto search = std::make_shared<SymbolSearch>(symbolOptions_, std::move(files));
    if (poster_ == nullptr) {
        const std::atomic<bool> never{false};
        for (const auto& [index, tabWidth] : indexes)
            search->searchPackages(*index, tabWidth, never, [this](ResultBlock block) { run_->add(block); });
        run_->finish(search->hitCount(), false, partial);
        return true;
    }
    worker_.start([search, indexes, partial, run = run_, poster = poster_](const std::atomic<bool>& stop) {
        const auto deliver = [&](ResultBlock block) {
            poster->post([run, block = std::move(block)] { run->add(block); });
        };
        // The flag is read before each index as well as handed to the search, so after a stop the
        // remaining indexes are not begun. The count then covers the hits made up to that point.
        for (const auto& [index, tabWidth] : indexes)
            if (!stop.load())
                search->searchPackages(*index, tabWidth, stop, deliver);
        const std::size_t count = search->hitCount();
        const bool stopped = stop.load();
        poster->post([run, count, stopped, partial] { run->finish(count, stopped, partial); });
    });
    return true;
}

// Selects a hit and notices when a sequence has come round. The first hit selected is stored; when
// a later one has the same path and position, the user is told and the hit is selected all the
// same. With hits at 5 and 40 in one wrapped text, the third call is back at 5 and brings the
// message.
void SearchUtil::showHit(std::size_t index, const MatchSpan& match, bool inCurrentView, SearchView* view,
                         bool& saidNoMore) {
    const SearchTarget& target = targets_[index];
    SearchView* hitView = inCurrentView ? view : provider_.findOpenView(target.path);
    const int position = static_cast<int>(match.start);
    const std::string hitPath = hitView != nullptr ? hitView->path() : target.path;
    if (firstMatchPosition_ >= 0 && hitPath == firstMatchPath_ && position == firstMatchPosition_) {
        prompter_.inform(loadResourceString(resources::IDS_NO_MORE_MATCH_FOUND), PromptIcon::Information);
        saidNoMore = true;
    }
    if (!inCurrentView)
        hitView = provider_.activateOrOpen(target.path, target.item);
    // With no view to show the hit in, nothing is selected or stored, so the next hit shown can
    // still become the first of the sequence.
    if (hitView == nullptr)
        return;
    // The span found is selected as it is: the view holds the text that was searched.
    hitView->setSelection(position, static_cast<int>(match.end));
    if (firstMatchPosition_ < 0) {
        firstMatchPath_ = hitView->path();
        firstMatchPosition_ = hitView->selectionStart();
    }
}

// Searches from the selection in the current view to the limit. If nothing is found there, a
// single view wraps or stops, and a longer list is walked target by target. A new start position
// or scope has to keep restart, from and limit consistent, since the passes below rely on them.
void SearchUtil::findNext() {
    if (targets_.empty()) {
        prompter_.inform(loadResourceString(resources::IDS_NO_AVAILABLE_DOCUMENT), PromptIcon::Information);
        return;
    }
    std::unique_ptr<TextMatcher> matcher = compileOrSay();
    if (!matcher)
        return;
    // Other document windows may hide an editor: step through them, at most once round.
    SearchView* view = provider_.activeView();
    for (std::size_t steps = 0, count = provider_.documentCount();
         view == nullptr && count > 1 && steps < count; ++steps) {
        provider_.activateNextDocument();
        view = provider_.activeView();
    }
    if (findTargetIndex(view) < 0) {
        const SearchTarget& first = targets_.front();
        view = first.view != nullptr ? first.view : provider_.activateOrOpen(first.path, first.item);
    }
    // Looked up again because the view may just have been opened. If it still belongs to no
    // target, the search begins in the first target without a view, at its start or, going
    // backward, at its end.
    int startIndex = findTargetIndex(view);
    if (startIndex < 0) {
        startIndex = 0;
        view = nullptr;
    }
    std::size_t current = static_cast<std::size_t>(startIndex);
    std::shared_ptr<const std::string> text = loadTargetText(current);
    const int length = static_cast<int>(text->size());
    const bool backward = findOptions_.searchBackward;
    const FindOptions& o = findOptions_;
    // A wrapped search begins at restart, and a pass through the current text ends at limit.
    // Backward the two change places: a range from 10 to 50 gives restart 10 and limit 50 forward,
    // but restart 50 and limit 10 backward. find is then given a start above its end, which makes
    // it search backward.
    int restart = 0;
    int from = 0;
    int limit = 0;
    if (o.scope == SearchScope::Selection) {
        const int low = std::clamp(std::min(o.rangeStart, o.rangeEnd), 0, length);
        const int high = std::clamp(std::max(o.rangeStart, o.rangeEnd), 0, length);
        restart = backward ? high : low;
        limit = backward ? low : high;
        // A caret at the limit has nothing left in front of it, so the search starts over. This
        // also covers a fresh selection: with 10 to 50 selected and the caret at 50, a forward
        // search begins at 10.
        if (view != nullptr && view->caret() == limit)
            from = restart;
        else if (view != nullptr)
            from = backward ? view->selectionStart() : view->selectionEnd();
        else
            from = restart;
        from = std::clamp(from, low, high);
        if (view != nullptr)
            view->setSelection(from, from);
    } else if (!backward) {
        restart = o.rangeStart < 0 ? 0 : std::min(o.rangeStart, length);
        // Starting behind the selection, or in front of it when going backward, keeps the hit
        // selected last from being found again.
        from = view != nullptr ? view->selectionEnd() : 0;
        limit = o.rangeEnd < 0 ? length : std::min(o.rangeEnd, length);
    } else {
        restart = o.rangeEnd < 0 ? length : std::min(o.rangeEnd, length);
        from = view != nullptr ? view->selectionStart() : length;
        limit = o.rangeStart < 0 ? 0 : std::min(o.rangeStart, length);
    }
    // A caret outside the method searched (which keeps its range) starts at the method's nearer end.
    from = std::clamp(from, std::min(restart, limit), std::max(restart, limit));
    std::optional<MatchSpan> match = matcher->find(*text, static_cast<std::size_t>(std::max(from, 0)),
                                                   static_cast<std::size_t>(std::max(limit, 0)));
    // An empty match where the empty selection stands was the last one: go on one character.
    if (match && match->length() == 0 && !backward && view != nullptr && view->anchor() == view->caret() &&
        static_cast<int>(match->start) == view->caret()) {
        // Without this step a pattern that matches nothing but a position would stay where it is:
        // with the caret at 7 before a one-byte character, the search goes on at 8. Past the limit
        // there is no match, and the code below wraps or stops.
        const std::size_t next = TextMatcher::nextCharacter(*text, match->start);
        match = next <= static_cast<std::size_t>(limit) ? matcher->find(*text, next, limit) : std::nullopt;
    }
    bool inCurrentView = match.has_value() && view != nullptr;
    bool saidNoMore = false;
    if (!match) {
        if (o.singleView()) {
            if (o.wrapAround) {
                // The wrapped pass covers the whole range, including the part already searched. A
                // sole hit is therefore found again, and showHit reports it as the end of the
                // round.
                match =
                    matcher->find(*text, static_cast<std::size_t>(restart), static_cast<std::size_t>(limit));
                inCurrentView = match.has_value() && view != nullptr;
            } else {
                prompter_.inform(loadResourceString(resources::IDS_NO_MORE_MATCH_FOUND),
                                 PromptIcon::Information);
                // Keeps the "no match" message at the end from following this one. With the first
                // match cleared, the next hit starts a new sequence.
                saidNoMore = true;
                clearFirstMatch();
                if (o.scope == SearchScope::Selection && view != nullptr)
                    view->setSelection(restart, limit);
            }
        } else {
            // Target after target, always in list order; back at the start target its whole text
            // decides.
            do {
                // With three targets and a start at index 1 the order is 2, 0, 1. With a single
                // target the first step is already back at the start, so the loop runs once.
                current = (current + 1) % targets_.size();
                text = loadTargetText(current);
                const std::size_t size = text->size();
                match = backward ? matcher->find(*text, size, 0) : matcher->find(*text, 0, size);
            } while (!match && current != static_cast<std::size_t>(startIndex));
            // Even a hit back in the start target goes through showHit's lookup by path and
            // activation, since the walk may have ended in any target.
            inCurrentView = false;
        }
    }
    if (match)
        showHit(current, *match, inCurrentView, view, saidNoMore);
    if (!match && !saidNoMore) {
        clearFirstMatch();
        hitCount_ = 0;
        prompter_.inform(loadResourceString(resources::IDS_NO_MATCH_FOUND), PromptIcon::Information);
    }
    if (SearchView* active = provider_.activeView()) {
        // The match the engine selected goes on with the sequence; a selection of the user's would not.
        if (rangeOrigin_ && rangeOrigin_->view == active) {
            rangeOrigin_->anchor = active->anchor();
            rangeOrigin_->caret = active->caret();
        }
        active->focus();
    }
}

// Takes the change in the length of the view's text after a replacement. The larger bound is the
// one that moves, because a range may be stored with its ends reversed.
void SearchUtil::rangeChangedBy(SearchView& view, int lengthChange) {
    if (!findOptions_.ranged() || findOptions_.rangeStart < 0 || findOptions_.rangeEnd < 0)
        return;
    // The range stays on the same text: its end moves with what was replaced inside it.
    int& end =
        findOptions_.rangeEnd >= findOptions_.rangeStart ? findOptions_.rangeEnd : findOptions_.rangeStart;
    // A range from 10 to 50 that grows by 6 ends at 56. The lower bound is the floor, so the range
    // can become empty but does not turn round.
    end = std::max(end + lengthChange, std::min(findOptions_.rangeStart, findOptions_.rangeEnd));
    // The engine's own change and the selection it left go on with the sequence.
    rememberRange(view);
}

// Returns the number of replacements, or -1 for an invalid pattern. Open views are changed through
// viewSearch_, while files are rewritten in memory and written only when they had a hit. Files
// that cannot be read are left out without a word, changed or protected ones are listed in the
// message, and a failed write ends the loop. An empty find text that does not compile ends in the
// ordinary message with 0.
int SearchUtil::replaceAll() {
    std::unique_ptr<TextMatcher> matcher = compileOrSay();
    if (!matcher && !findOptions_.findText.empty())
        return -1;
    int total = 0;
    std::vector<std::string> skipped;
    std::string failure;
    const std::string& replacement = findOptions_.replaceText;
    for (const SearchTarget& target : targets_) {
        if (!matcher)
            break;
        if (target.view != nullptr) {
            const int before = target.view->text().length();
            // A read-only view is passed over.
            total += viewSearch_.replaceAllInView(*target.view, findOptions_).value_or(0);
            rangeChangedBy(*target.view, target.view->text().length() - before);
            continue;
        }
        // Taken before the text is read: a change between the two then shows up as a different
        // stamp below. Taken afterwards, it would already include that change.
        const std::optional<FileStamp> before = AdmFile::stampOfPath(target.path);
        std::optional<std::string> bytes = FindInFilesScan::readTextFile(target.path);
        if (!before || !bytes)
            continue;
        const std::string_view text = *bytes;
        std::string replaced;
        int hits = 0;
        std::size_t copied = 0;
        std::size_t from = 0;
        // The end of the text is still tried, so that an empty match there counts and an empty
        // file is searched once.
        while (from <= text.size()) {
            const std::optional<MatchSpan> match = matcher->find(text, from, text.size());
            if (!match)
                break;
            ++hits;
            // The unchanged text since the last match goes in before the replacement. The search
            // runs on the old text, so a replacement is not matched again: "a-a" with "a" replaced
            // by "aa" gives "aa-aa" and two hits.
            replaced.append(text.substr(copied, match->start - copied));
            replaced += replacement;
            copied = match->end;
            from = TextMatcher::resumeAfter(text, *match);
        }
        if (hits == 0)
            continue;
        replaced.append(text.substr(copied));
        // A file changed since it was read keeps the change: nothing is replaced in it.
        if (AdmFile::stampOfPath(target.path) != before) {
            skipped.push_back(formatResourceString(resources::IDS_REPLACE_FILE_CHANGED, {target.path}));
            continue;
        }
        // A file the user may not write (or not replace keeping its owner and group) is passed over.
        std::string error;
        if (!platform::mayReplaceFile(target.path, &error)) {
            skipped.push_back(formatResourceString(resources::IDS_REPLACE_FILE_NOT_WRITTEN, {error}));
            continue;
        }
        // Files written earlier in the loop stay written, and the message gives their count. The
        // hits of this file are added only after its write has succeeded.
        if (!platform::writeFileSafely(target.path, replaced, &error)) {
            failure = formatResourceString(resources::IDS_REPLACE_WRITE_FAILED,
                                           {target.path, error, std::to_string(total)});
            break;
        }
        total += hits;
    }
    std::string message = formatResourceString(resources::IDS_OCCURRENCE_S_REPLACED, {std::to_string(total)});
    if (!skipped.empty())
        message += "\n" + formatResourceString(resources::IDS_REPLACE_FILES_SKIPPED,
                                               {std::to_string(skipped.size())});
    for (const std::string& line : skipped)
        message += "\n" + line;
    // The failure text already carries the total, so of the ordinary message only the part from
    // its first line break is added, which lists the skipped files. The search for the break is
    // made only when files were skipped, which is when the message is sure to have one.
    if (!failure.empty())
        prompter_.inform(failure + (skipped.empty() ? std::string() : message.substr(message.find('\n'))),
                         PromptIcon::Error);
    else
        prompter_.inform(message, skipped.empty() ? PromptIcon::Information : PromptIcon::Exclamation);
    return total;
}

} // namespace talvor
