/*
 * Answers assistance queries given by line and column: the constructor joins and styles the text
 * once, and each query turns its place into a position and evaluates under the write lock. An
 * evaluation may run several times before its answer counts, so the lambdas build a fresh answer
 * each time and overwrite the caller's results. The source file is held by reference and must
 * outlive the probe.
 */
#include "langservices/CodeAssistProbe.h"

#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "langservices/AssistAnswers.h"
#include "langservices/ClassesReadFirst.h"
#include "symbols/LSymbol.h"
#include "symbols/SourceFileInfo.h"

#include <optional>

namespace talvor {

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Compares addresses, not contents, so a later line equal to the first still gets its
        // separator: "a", "a" joins to "a\na".
        if (&line != &lines.front())
            text += '\n';
        text += line;
    }
    return text;
}

// Under the write lock, the classes the answer needs read before (ClassesReadFirst).
template <typename Answer>
bool withClassesReadFirst(Answer&& answer) {
    const std::optional<bool> done = ClassesReadFirst::run(
        [](platform::SingleLock& writing) { return writing.lock(); }, std::forward<Answer>(answer));
    // A lock that was not obtained counts as no answer.
    return done.value_or(false);
}

} // namespace

CodeAssistProbe::CodeAssistProbe(SourceFileInfo& file, const std::vector<std::string>& lines, int tabWidth)
    : file_(file), text_(joined(lines)) {
    // Set before any lookup, since columns are counted with tabs expanded.
    text_.setTabWidth(tabWidth);
    // Styled as the editor styles it: brackets in strings and comments do not count.
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    FoldData folds;
    styler.style(text_, folds, 0, text_.length());
}

int CodeAssistProbe::positionOf(int line, int column) const {
    if (line < 1 || line > text_.lineCount() || column < 1)
        return -1;
    return text_.findColumn(line - 1, column - 1);
}

bool CodeAssistProbe::memberList(int line, int column, std::vector<SymbolResultSet::Item>& items) {
    items.clear();
    const int caret = positionOf(line, column);
    if (caret < 0)
        return false;
    // `items` was cleared above, so it stays empty if the lock is not obtained.
    return withClassesReadFirst([&] {
        AssistAnswers::MemberList list;
        const bool listed = AssistAnswers::memberList(file_, text_, caret, false, true, list);
        items = std::move(list.items);
        return listed;
    });
}

CodeAssistProbe::SymbolRef CodeAssistProbe::resolveAt(int line, int column,
                                                      std::vector<SymbolResultSet::Item>* alternatives) {
    if (alternatives != nullptr)
        alternatives->clear();
    const int caret = positionOf(line, column);
    if (caret < 0)
        return SymbolRef();
    SymbolRef symbol;
    // The result is not needed here: `symbol` stays empty when the lock fails or nothing is found.
    withClassesReadFirst([&] {
        AssistAnswers::Symbol found;
        AssistAnswers::symbolAt(file_, text_, caret, true, found);
        symbol = found.symbol;
        // The overloads are handed over even when no symbol was resolved.
        if (alternatives != nullptr)
            *alternatives = std::move(found.candidates);
        return static_cast<bool>(symbol);
    });
    return symbol;
}

} // namespace talvor
