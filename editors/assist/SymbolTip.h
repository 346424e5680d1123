#pragma once

#include "langservices/GenericType.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolResultSet.h"

#include <string>
#include <vector>

namespace talvor {

// The texts of hover tips and call tips, and the pages a call tip with several candidates shows.
class SymbolTip {
public:
    // The declaration head (no access words), for the long form the containers' dotted names, the
    // display name and a field's initial value.
    // With a receiver that binds the member's type variables, its types read through them and its
    // parameters' names where known, as the member list shows it ("boolean add(java.lang.String e)"
    // on a List<String>).
    static std::string description(LSymbol& symbol, bool longForm, const GenericType* receiver = nullptr);
    // One candidate or none: the resolved symbol's description (else that one candidate's); several:
    // every candidate's, separated by a blank line. Call-tip mode uses the short form.
    static std::string buildTipText(LSymbol* resolved, const std::vector<SymbolResultSet::Item>& candidates,
                                    bool callTipMode, const GenericType* receiver = nullptr);
    // One page per candidate, cut at the first line end of each description; with several pages
    // each starts with "\001" "i of n" "\002" " ".
    static std::vector<std::string> splitCallTipPages(const std::string& tipText, int tipCount);
};

} // namespace talvor
