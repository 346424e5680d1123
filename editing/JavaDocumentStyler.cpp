#include "editing/JavaDocumentStyler.h"

#include "editing/FoldData.h"
#include "editing/FoldWalker.h"
#include "editing/JavaFolder.h"
#include "editing/LongLines.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

namespace talvor {

namespace {

// The first position before `limit` where `word` stands as a whole word, -1 when none.
int firstUse(std::string_view text, const std::string& word, int limit) {
    text = text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(limit, 0)) + word.size()));
    auto wordChar = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_' || u == '$' || u >= 0x80;
    };
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t after = at + word.size();
        if (static_cast<int>(at) >= limit)
            return -1;
        if ((at == 0 || !wordChar(text[at - 1])) && (after >= text.size() || !wordChar(text[after])))
            return static_cast<int>(at);
    }
    return -1;
}

} // namespace

void JavaDocumentStyler::setKeywords(int list, std::string_view words) {
    switch (list) {
    case 0:
        lists_.keywords.set(words);
        factsValid_ = false;
        break;
    case 1:
        lists_.methodWords.set(words);
        break;
    case 2:
        lists_.docKeywords.set(words);
        break;
    default:
        break;
    }
}

std::string_view JavaDocumentStyler::javaKeywords(int list) {
    switch (list) {
    case 0:
        return "abstract assert boolean break byte case catch char class const continue default do double "
               "else "
               "enum extends false final finally float for goto if implements import instanceof int "
               "interface long "
               "native new null package private protected public return short static strictfp super switch "
               "synchronized this throw throws transient true try void volatile while";
    case 1:
        return "abstract final native private protected public void static strictfp synchronized";
    case 2:
        return "author deprecated exception link linkplain literal code param return see serial serialData "
               "serialField since throws value version docRoot inheritDoc";
    default:
        return {};
    }
}

void JavaDocumentStyler::useJavaKeywords() {
    for (int list = 0; list < 3; ++list)
        setKeywords(list, javaKeywords(list));
}

void JavaDocumentStyler::followShownLongLines(const TextChange& change) {
    const int p = change.position;
    const int n = change.length;
    // A change inside a window keeps its styles (typed text takes the plain style); one anywhere
    // else in the line does not; the lines after it move.
    auto kept = [&](ShownLongLine& s) {
        if (change.inserted) {
            if (p >= s.to)
                return true;
            if (p < s.from || (change.linesAdded == 0 && p >= s.start && p <= s.stop)) {
                const int shift = p < s.from ? n : 0;
                s.from += shift;
                s.start += shift;
                s.stop += n;
                s.end += n;
                s.to += n;
                return true;
            }
            return false;
        }
        if (p >= s.to)
            return true;
        if (p + n <= s.from || (change.linesAdded == 0 && p >= s.start && p + n <= s.stop)) {
            const int shift = p + n <= s.from ? n : 0;
            s.from -= shift;
            s.start -= shift;
            s.stop -= n;
            s.end -= n;
            s.to -= n;
            return true;
        }
        return false;
    };
    shownLongLines_.erase(std::remove_if(shownLongLines_.begin(), shownLongLines_.end(),
                                         [&](ShownLongLine& s) { return !kept(s); }),
                          shownLongLines_.end());
}

void JavaDocumentStyler::textChanged(const TextChange& change) {
    followShownLongLines(change);
    // The long line's window stays on the text it showed.
    if (focus_ >= 0 && change.position < focus_)
        focus_ = change.inserted ? focus_ + change.length : std::max(change.position, focus_ - change.length);
    // One change may be judged against the styles from before it; more are scanned again.
    if (factsValid_ && !pending_) {
        pending_ = change;
        pendingStyledEnd_ = styledEnd_;
    } else {
        factsValid_ = false;
        pending_.reset();
    }
    styledEnd_ = std::min(styledEnd_, change.position);
}

namespace {

bool isDelimiter(char c) {
    return c == '/' || c == '*' || c == '"' || c == '\'' || c == '\\';
}

} // namespace

// Whether the facts of the text before `change` (an insertion) are those of the text after it. The
// styles around the insertion are those of the last pass, from before the change.
bool JavaDocumentStyler::keepsFacts(const TextModel& model, const TextChange& change) const {
    // Within a line that is long before and after the change: the scan steps over it either way.
    if (change.linesAdded == 0) {
        const int line = model.lineFromPosition(change.position);
        const int next = line + 1 < model.lineCount() ? model.lineStart(line + 1) : model.length();
        const int after = next - model.lineStart(line);
        const int before = change.inserted ? after - change.length : after + change.length;
        if (after > kLongLineBytes && before > kLongLineBytes)
            return true;
    }
    const std::string_view text = model.characters();
    const int p = change.position;
    const int q = p + change.length; // the first character after the inserted ones
    if (!change.inserted || change.linesAdded != 0 || p <= 0 || p >= pendingStyledEnd_ ||
        q >= static_cast<int>(text.size()))
        return false;
    const bool dollars = properties_.getInt("lexer.cpp.allow.dollars", 1) != 0;
    auto wordChar = [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_' || u >= 0x80 || (dollars && u == '$');
    };
    const std::string_view inserted =
        text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(q - p));
    const bool words = std::all_of(inserted.begin(), inserted.end(), wordChar);
    const bool wordsAndBlanks = std::all_of(inserted.begin(), inserted.end(),
                                            [&](char c) { return wordChar(c) || c == ' ' || c == '\t'; });
    const int before = model.styleAt(p - 1);
    const int after = model.styleAt(q);
    const char charBefore = text[static_cast<std::size_t>(p) - 1];
    const char charAfter = text[static_cast<std::size_t>(q)];
    // Inside the body of one comment or string: no delimiter next to it, the same style on both sides.
    if (JavaStyle::isCommentOrString(before) || JavaStyle::isCommentOrString(after))
        return wordsAndBlanks && before == after && !isDelimiter(charBefore) && !isDelimiter(charAfter);
    if (!words) {
        // Blanks in code that split no token (a word, a number, a comment's or a string's delimiter)
        // and make no line long: the scan meets the same tokens (a space typed in a file of
        // 300,000 lines scanned all 13 MB again).
        const bool blanks =
            std::all_of(inserted.begin(), inserted.end(), [](char c) { return c == ' ' || c == '\t'; });
        const auto joins = [&](char c) { return wordChar(c) || c == '.' || c == '@'; };
        const int line = model.lineFromPosition(p);
        const int next = line + 1 < model.lineCount() ? model.lineStart(line + 1) : model.length();
        return blanks && next - model.lineStart(line) <= kLongLineBytes && !isDelimiter(charBefore) &&
               !isDelimiter(charAfter) && !(joins(charBefore) && joins(charAfter));
    }
    // In code: the word typed into, before and after, is neither keyword that the facts follow ...
    std::size_t start = static_cast<std::size_t>(p);
    while (start > 0 && wordChar(text[start - 1]))
        --start;
    std::size_t end = static_cast<std::size_t>(q);
    while (end < text.size() && wordChar(text[end]))
        ++end;
    const std::string_view left = text.substr(start, static_cast<std::size_t>(p) - start);
    const std::string_view right =
        text.substr(static_cast<std::size_t>(q), end - static_cast<std::size_t>(q));
    const std::string merged = std::string(left) + std::string(right);
    for (std::string_view word : {text.substr(start, end - start), left, right, std::string_view(merged)})
        if (word == "class" || word == "import")
            return false;
    if (start > 0 && text[start - 1] == '@')
        return false;
    // ... and not the name a class declaration gives: the code before it is not the word "class".
    std::size_t k = start;
    while (k > 0 && std::isspace(static_cast<unsigned char>(text[k - 1])))
        --k;
    if (k == 0)
        return true;
    if (JavaStyle::isCommentOrString(model.styleAt(static_cast<int>(k) - 1)))
        return false;
    std::size_t wordStart = k;
    while (wordStart > 0 && wordChar(text[wordStart - 1]))
        --wordStart;
    return text.substr(wordStart, k - wordStart) != "class";
}

const JavaDocumentFacts& JavaDocumentStyler::facts(const TextModel& model) {
    refreshFacts(model, 0);
    return facts_;
}

// Answers the first position before `limit` whose styling the changed facts touch, or -1: styling from
// `limit` on is done anyway.
int JavaDocumentStyler::refreshFacts(const TextModel& model, int limit) {
    if (factsValid_ && pending_) {
        factsValid_ = keepsFacts(model, *pending_);
        pending_.reset();
    }
    if (factsValid_)
        return -1;
    const bool dollars = properties_.getInt("lexer.cpp.allow.dollars", 1) != 0;
    JavaDocumentFacts fresh = JavaDocumentFacts::scan(model.characters(), lists_.keywords, dollars);
    factsValid_ = true;
    pending_.reset();
    if (fresh == facts_)
        return -1;
    int first = -1;
    auto earliest = [&](int position) {
        if (position >= 0 && (first < 0 || position < first))
            first = position;
    };
    std::vector<std::string> changed;
    std::set_symmetric_difference(fresh.classNames.begin(), fresh.classNames.end(), facts_.classNames.begin(),
                                  facts_.classNames.end(), std::back_inserter(changed));
    for (const std::string& name : changed)
        earliest(firstUse(model.characters(), name, limit));
    if (fresh.firstImportLine != facts_.firstImportLine || fresh.lastImportLine != facts_.lastImportLine) {
        for (int line :
             {fresh.firstImportLine, facts_.firstImportLine, fresh.lastImportLine, facts_.lastImportLine})
            if (line >= 0)
                earliest(model.lineStart(std::min(line, model.lineCount() - 1)));
    }
    facts_ = std::move(fresh);
    return first;
}

int JavaDocumentStyler::style(TextModel& model, FoldData& folds, int start, int end) {
    const int restart = refreshFacts(model, start);
    if (restart >= 0)
        start = std::min(start, restart);
    const int firstLine = model.lineFromPosition(start);
    const int lastLine = model.lineFromPosition(std::max(start, end - 1));
    const auto lineStart = [&](int line) {
        return line < model.lineCount() ? model.lineStart(line) : model.length();
    };
    // Runs of lines styled together, each long line alone and plain. A range shorter than a long
    // line holds none.
    const bool mayHoldLong = lineStart(lastLine + 1) - lineStart(firstLine) > kLongLineBytes;
    int line = firstLine;
    while (line <= lastLine) {
        if (mayHoldLong && isLongLine(model, line)) {
            stylePlainLine(model, folds, line);
            ++line;
            continue;
        }
        int last = line;
        while (last < lastLine && !(mayHoldLong && isLongLine(model, last + 1)))
            ++last;
        styleLines(model, folds, lineStart(line), lineStart(last + 1));
        line = last + 1;
    }
    return lineStart(lastLine + 1);
}

void JavaDocumentStyler::styleLines(TextModel& model, FoldData& folds, int from, int to) {
    const int initStyle = from > 0 ? model.styleAt(from - 1) : 0;
    colouriseJavaDoc(model, from, to - from, initStyle, lists_, facts_, properties_, styles_);
    model.setStyles(from, styles_);
    if (properties_.getInt("fold", 0) != 0)
        foldJavaDoc(model, from, to - from, folds, facts_, properties_, styles_);
    if (from <= styledEnd_)
        styledEnd_ = std::max(styledEnd_, to);
}

void JavaDocumentStyler::stylePlainLine(TextModel& model, FoldData& folds, int line) {
    const int from = model.lineStart(line);
    const int end = model.lineEnd(line);
    const int to = line + 1 < model.lineCount() ? model.lineStart(line + 1) : model.length();
    // Styled before, and changed since only inside its window: the styles hold (the control styles
    // a whole line again after each key in it, and filling 10 MB of styles takes a while).
    const auto shown = std::find_if(shownLongLines_.begin(), shownLongLines_.end(),
                                    [&](const ShownLongLine& s) { return s.from == from; });
    const bool focusHere = focus_ >= from && focus_ <= end;
    // The window's edges still hold the styles it was given (another styler of the same text, or a
    // cleared document, leaves other ones).
    const auto intact = [&](const ShownLongLine& s) {
        return hiddenStyle_ < 0 || ((s.start == from || model.styleAt(s.start - 1) == hiddenStyle_) &&
                                    (s.start == s.stop || model.styleAt(s.start) == JavaStyle::kDefault) &&
                                    (s.stop == end || model.styleAt(s.stop) == hiddenStyle_));
    };
    if (shown != shownLongLines_.end() && shown->end == end && shown->to == to &&
        (focusHere ? focus_ >= shown->start && focus_ <= shown->stop : shown->start == from) &&
        intact(*shown)) {
        model.markStyledTo(to);
    } else {
        ShownLongLine window{from, from, end, end, to};
        if (hiddenStyle_ >= 0) {
            std::tie(window.start, window.stop) = longLineWindow(model, from, end, focus_);
            model.fillStyle(from, window.start - from, hiddenStyle_);
            model.fillStyle(window.start, window.stop - window.start, JavaStyle::kDefault);
            model.fillStyle(window.stop, end - window.stop, hiddenStyle_);
            model.fillStyle(end, to - end, JavaStyle::kDefault);
        } else {
            model.fillStyle(from, to - from, JavaStyle::kDefault);
        }
        if (shown != shownLongLines_.end())
            *shown = window;
        else
            shownLongLines_.push_back(window);
    }
    model.setLineState(line, 0);
    if (properties_.getInt("fold", 0) != 0)
        FoldWalker::writeFlatLine(model, folds, line);
    sawLongLine_ = true;
    if (from <= styledEnd_)
        styledEnd_ = std::max(styledEnd_, to);
}

bool JavaDocumentStyler::showsLongLineAround(const TextModel& model, int position) const {
    const int line = model.lineFromPosition(position);
    if (hiddenStyle_ < 0 || !isLongLine(model, line))
        return true;
    const int from = model.lineStart(line);
    const int end = model.lineEnd(line);
    const auto shown = std::find_if(shownLongLines_.begin(), shownLongLines_.end(),
                                    [&](const ShownLongLine& s) { return s.from == from && s.end == end; });
    const auto [start, stop] = shown != shownLongLines_.end() ? std::pair{shown->start, shown->stop}
                                                              : longLineWindow(model, from, end, focus_);
    // Some room on either side, so that the window moves only now and then.
    const int margin = kLongLineWindowBytes / 8;
    return (start == from || position >= start + margin) && (stop == end || position <= stop - margin);
}

} // namespace talvor
