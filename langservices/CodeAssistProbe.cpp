#include "langservices/CodeAssistProbe.h"

#include "langservices/ClassesReadFirst.h"
#include "langservices/ExpressionValue.h"
#include "symbols/LSymbol.h"
#include "symbols/SourceFileInfo.h"

#include <optional>
#include <utility>

namespace talvor {

namespace {

bool isNameChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || byte >= 0x80;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// A bracketed part may span lines but not a whole file's worth of them.
constexpr int kMaxBackSteps = 100000;

} // namespace

CodeAssistProbe::CodeAssistProbe(SourceFileInfo& file, std::vector<std::string> lines, int tabWidth)
    : file_(file), lines_(std::move(lines)), tabWidth_(tabWidth > 0 ? tabWidth : 8) {}

char CodeAssistProbe::at(const Place& place) const {
    const std::string& text = lines_[static_cast<std::size_t>(place.line)];
    return place.index >= 0 && place.index < static_cast<int>(text.size())
               ? text[static_cast<std::size_t>(place.index)]
               : '\n';
}

bool CodeAssistProbe::stepBack(Place& place) const {
    if (place.index > 0) {
        --place.index;
        return true;
    }
    if (place.line == 0)
        return false;
    --place.line;
    // The line end stands between the lines.
    place.index = static_cast<int>(lines_[static_cast<std::size_t>(place.line)].size());
    return true;
}

void CodeAssistProbe::skipBlanksBack(Place& place) const {
    for (int steps = 0; steps < kMaxBackSteps; ++steps) {
        const char c = at(place);
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        if (!stepBack(place))
            return;
    }
}

bool CodeAssistProbe::skipBalancedBack(Place& place, char open, char close) const {
    int depth = 0;
    for (int steps = 0; steps < kMaxBackSteps; ++steps) {
        const char c = at(place);
        if (c == close)
            ++depth;
        else if (c == open && --depth == 0) {
            stepBack(place);
            return true;
        }
        if (!stepBack(place))
            return false;
    }
    return false;
}

int CodeAssistProbe::parserColumn(int line, int index) const {
    const std::string& text = lines_[static_cast<std::size_t>(line)];
    int column = 1;
    for (int i = 0; i < index && i < static_cast<int>(text.size()); ++i)
        column = nextColumn(column, text[static_cast<std::size_t>(i)]);
    return column;
}

int CodeAssistProbe::nextColumn(int column, char c) const {
    if (c == '\t')
        return column + tabWidth_ - (column - 1) % tabWidth_;
    return isContinuationByte(c) ? column : column + 1;
}

int CodeAssistProbe::byteIndexOfColumn(int line, int column) const {
    const std::string& text = lines_[static_cast<std::size_t>(line)];
    int index = 0;
    for (int at = 1; index < static_cast<int>(text.size()) && at < column; ++index)
        at = nextColumn(at, text[static_cast<std::size_t>(index)]);
    // A column inside a multi-byte character stands for the character's first byte.
    while (index < static_cast<int>(text.size()) && isContinuationByte(text[static_cast<std::size_t>(index)]))
        ++index;
    return index;
}

NodeRef CodeAssistProbe::expressionBefore(Place dot, int& indexSteps, bool& asCall) const {
    indexSteps = 0;
    asCall = false;
    Place place = dot;
    if (!stepBack(place))
        return NodeRef();
    skipBlanksBack(place);
    while (at(place) == ']') {
        if (!skipBalancedBack(place, '[', ']'))
            return NodeRef();
        ++indexSteps;
        skipBlanksBack(place);
    }
    if (at(place) == ')') {
        if (!skipBalancedBack(place, '(', ')'))
            return NodeRef();
        asCall = true;
        skipBlanksBack(place);
    }
    Place start = place;
    if (at(place) == '"') {
        // A string literal: its opening quote is the node's position.
        for (int steps = 0; stepBack(start) && steps < kMaxBackSteps; ++steps) {
            if (at(start) == '"' &&
                (start.index == 0 ||
                 lines_[static_cast<std::size_t>(start.line)][static_cast<std::size_t>(start.index - 1)] !=
                     '\\'))
                break;
        }
    } else {
        if (!isNameChar(at(place)))
            return NodeRef();
        while (start.index > 0 &&
               isNameChar(
                   lines_[static_cast<std::size_t>(start.line)][static_cast<std::size_t>(start.index - 1)]))
            --start.index;
    }
    return file_.findNodeAt(start.line + 1, parserColumn(start.line, start.index), true);
}

template <typename Evaluation>
bool CodeAssistProbe::withClassesReadFirst(Evaluation&& evaluate) {
    const std::optional<bool> done = ClassesReadFirst::run(
        [](platform::SingleLock& writing) { return writing.lock(); }, std::forward<Evaluation>(evaluate));
    return done.value_or(false);
}

bool CodeAssistProbe::memberList(int line, int column, std::vector<SymbolResultSet::Item>& items) {
    if (line < 1 || line > static_cast<int>(lines_.size()) || column < 1)
        return false;
    return withClassesReadFirst([&] {
        items.clear();
        return listMembers(line, column, items);
    });
}

bool CodeAssistProbe::listMembers(int line, int column, std::vector<SymbolResultSet::Item>& items) {
    Place dot{line - 1, byteIndexOfColumn(line - 1, column)};
    // Over a name prefix typed after the "." to the "." itself.
    if (!stepBack(dot))
        return false;
    while (isNameChar(at(dot)) && stepBack(dot)) {
    }
    skipBlanksBack(dot);
    if (at(dot) != '.')
        return false;
    int indexSteps = 0;
    bool asCall = false;
    const NodeRef node = expressionBefore(dot, indexSteps, asCall);
    if (!node)
        return false;
    ExpressionValue value;
    int accessFlags = 0;
    const SymbolRef target = value.resolveForCompletion(indexSteps, node, accessFlags, asCall);
    if (!target)
        return false;
    SymbolResultSet members;
    value.collectMembers(members);
    value.collectPackagePrefix(members);
    members.toSortedArray(items);
    return true;
}

CodeAssistProbe::SymbolRef CodeAssistProbe::resolveAt(int line, int column,
                                                      std::vector<SymbolResultSet::Item>* alternatives) {
    if (line < 1 || line > static_cast<int>(lines_.size()) || column < 1)
        return SymbolRef();
    SymbolRef symbol;
    withClassesReadFirst([&] {
        if (alternatives != nullptr)
            alternatives->clear();
        const int parserCol = parserColumn(line - 1, byteIndexOfColumn(line - 1, column));
        const NodeRef node = file_.findNodeAt(line, parserCol, true);
        if (!node)
            return false;
        ExpressionValue value;
        ExpressionValue::initContext(node, value);
        SymbolResultSet found;
        bool isPackage = false;
        symbol = value.resolveNode(node, &found, &isPackage, true);
        if (alternatives != nullptr)
            found.toSortedArray(*alternatives);
        return static_cast<bool>(symbol);
    });
    return symbol;
}

} // namespace talvor
