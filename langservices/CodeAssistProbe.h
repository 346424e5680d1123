#pragma once

#include "core/RefCount.h"
#include "symbols/SymbolResultSet.h"

#include "symbols/ModelNode.h"

#include <string>
#include <vector>

namespace talvor {

class LSymbol;
class SourceFileInfo;

// Code assistance at one caret position of a parsed source file, for the developer tools and the
// benchmarks: the member list after a "." and the symbol an expression denotes. The text is the
// one the file was parsed from (lines without their ends); lines and columns count from 1, columns
// in characters with tabs expanded to `tabWidth` as the parser counts them.
class CodeAssistProbe {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    CodeAssistProbe(SourceFileInfo& file, std::vector<std::string> lines, int tabWidth);

    // The members offered with the caret just after a "." (an identifier prefix typed after the
    // "." is allowed and not used as a filter), sorted for display. False when no expression
    // before the "." can be resolved to a class or package; `items` is then empty.
    bool memberList(int line, int column, std::vector<SymbolResultSet::Item>& items);
    // The symbol the name at the position denotes, or empty. `alternatives` receives a called
    // method's overloads, or the constructors of the class after "new".
    SymbolRef resolveAt(int line, int column, std::vector<SymbolResultSet::Item>* alternatives = nullptr);

private:
    // Runs `evaluate` under the write lock, the classes it needs read before: an evaluation that
    // met unread classes is dropped, the lock let go, those classes read, and the evaluation run
    // again (the last round reads what is left in place).
    template <typename Evaluation>
    bool withClassesReadFirst(Evaluation&& evaluate);

    bool listMembers(int line, int column, std::vector<SymbolResultSet::Item>& items);

    struct Place {
        int line = 0;  // index into lines_
        int index = 0; // byte index in the line
    };
    // The expression's last name before the ".": its node, the index steps and call after it.
    NodeRef expressionBefore(Place dot, int& indexSteps, bool& asCall) const;
    bool stepBack(Place& place) const;
    char at(const Place& place) const;
    void skipBlanksBack(Place& place) const;
    // Steps back over a bracketed part ending at `place` (which holds `close`).
    bool skipBalancedBack(Place& place, char open, char close) const;
    // The parser's column of a byte index of a line (tabs expanded, UTF-8 counted by character).
    int parserColumn(int line, int index) const;
    int byteIndexOfColumn(int line, int column) const;
    // The parser's column after one more byte of a line.
    int nextColumn(int column, char c) const;

    SourceFileInfo& file_;
    std::vector<std::string> lines_;
    int tabWidth_;
};

} // namespace talvor
