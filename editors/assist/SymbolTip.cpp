#include "editors/assist/SymbolTip.h"

#include <algorithm>

namespace talvor {

std::string SymbolTip::description(const LSymbol& symbol, bool longForm) {
    return utf8OrEmpty(symbol.getQualifiedDeclarationText(!longForm));
}

std::string SymbolTip::buildTipText(const LSymbol* resolved,
                                    const std::vector<SymbolResultSet::Item>& candidates, bool callTipMode) {
    const bool longForm = !callTipMode;
    if (candidates.size() < 2) {
        if (resolved != nullptr)
            return description(*resolved, longForm);
        // Nothing resolved but one candidate: that candidate is what the tip is about.
        if (candidates.size() == 1 && candidates.front().symbol)
            return description(*candidates.front().symbol, longForm);
        return "";
    }
    std::string text;
    for (const SymbolResultSet::Item& candidate : candidates) {
        if (!candidate.symbol)
            continue;
        if (!text.empty())
            text += "\n\n";
        text += description(*candidate.symbol, longForm);
    }
    return text;
}

std::vector<std::string> SymbolTip::splitCallTipPages(const std::string& tipText, int tipCount) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (int i = 1; i <= tipCount; ++i) {
        const std::size_t from = std::min(start, tipText.size());
        const std::size_t end = tipText.find('\n', from);
        std::string page = tipText.substr(from, end == std::string::npos ? std::string::npos : end - from);
        start = end == std::string::npos ? tipText.size() : end + 2;
        if (tipCount > 1)
            page = "\001" + std::to_string(i) + " of " + std::to_string(tipCount) + "\002 " + page;
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace talvor
