#include "editing/JavaDocumentStyler.h"

#include "editing/FoldData.h"
#include "editing/JavaFolder.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// The first position where `word` stands as a whole word, -1 when nowhere.
int firstUse(std::string_view text, const std::string& word) {
    auto wordChar = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_' || u == '$' || u >= 0x80;
    };
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t after = at + word.size();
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

void JavaDocumentStyler::textChanged(const TextChange&) {
    factsValid_ = false;
}

const JavaDocumentFacts& JavaDocumentStyler::facts(const TextModel& model) {
    refreshFacts(model);
    return facts_;
}

// Answers the first position whose styling the changed facts touch, or -1.
int JavaDocumentStyler::refreshFacts(const TextModel& model) {
    if (factsValid_)
        return -1;
    const bool dollars = properties_.getInt("lexer.cpp.allow.dollars", 1) != 0;
    JavaDocumentFacts fresh = JavaDocumentFacts::scan(model.characters(), lists_.keywords, dollars);
    factsValid_ = true;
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
        earliest(firstUse(model.characters(), name));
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
    const int restart = refreshFacts(model);
    if (restart >= 0)
        start = std::min(start, restart);
    const int firstLine = model.lineFromPosition(start);
    const int lastLine = model.lineFromPosition(std::max(start, end - 1));
    const int from = model.lineStart(firstLine);
    const int to = lastLine + 1 < model.lineCount() ? model.lineStart(lastLine + 1) : model.length();
    const int initStyle = from > 0 ? model.styleAt(from - 1) : 0;
    colouriseJavaDoc(model, from, to - from, initStyle, lists_, facts_, properties_, styles_);
    model.setStyles(from, styles_);
    if (properties_.getInt("fold", 0) != 0)
        foldJavaDoc(model, from, to - from, folds, facts_, properties_, styles_);
    return to;
}
