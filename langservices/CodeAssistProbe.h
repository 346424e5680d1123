#pragma once

#include "core/RefCount.h"
#include "editing/MemoryTextModel.h"
#include "symbols/SymbolResultSet.h"

#include <string>
#include <vector>

namespace talvor {

class LSymbol;
class SourceFileInfo;

// Code assistance at one caret position of a parsed source file for the tests and the benchmarks,
// by line and column: it takes the database lock as the editor's requests do (the classes an
// answer needs read first) and asks the same answers (AssistAnswers) over the file's text. The
// text is the one the file was parsed from (lines without their ends); lines and columns count
// from 1, columns in characters with tabs expanded to `tabWidth` as the parser counts them.
class CodeAssistProbe {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    CodeAssistProbe(SourceFileInfo& file, const std::vector<std::string>& lines, int tabWidth);

    // The members offered with the caret just after a "." (an identifier prefix typed after the
    // "." is allowed and not used as a filter), sorted for display, as the editor lists them.
    // False when the expression before the "." gives nothing to list; `items` is then empty.
    bool memberList(int line, int column, std::vector<SymbolResultSet::Item>& items);
    // The symbol the name at the position denotes, or empty, as go to definition finds it.
    // `alternatives` receives a called method's overloads, or the constructors of the class after
    // "new".
    SymbolRef resolveAt(int line, int column, std::vector<SymbolResultSet::Item>* alternatives = nullptr);

private:
    // The position of a line and column, or -1 when the line is not in the text.
    int positionOf(int line, int column) const;

    SourceFileInfo& file_;
    MemoryTextModel text_;
};

} // namespace talvor
