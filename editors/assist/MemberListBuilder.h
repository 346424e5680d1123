#pragma once

#include "editors/assist/CodeCompletionSuggestion.h"
#include "langservices/GenericType.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolResultSet.h"

#include <memory>
#include <string>
#include <vector>

namespace talvor {

// The text a member list shows, one suggestion per entry, from the members the language services
// answered with.
class MemberListBuilder {
public:
    // Appends one entry per item (skipping JSP servlet classes, and private and protected members
    // inside a static import): "display[  -  type][?image]", entries joined by "\n". With a
    // receiver type that binds type variables, a member shows its parameter and value types read
    // through it ("add(java.lang.String)  -  boolean" on a List<String>). The `keywords` (in name
    // order) stand among them as entries of their own.
    static void buildCompletionList(const std::vector<SymbolResultSet::Item>& items, int prefixLength,
                                    std::string& listText,
                                    std::vector<std::unique_ptr<CodeCompletionSuggestion>>& suggestions,
                                    bool inStaticImport, const GenericType* receiver = nullptr,
                                    const std::vector<std::u16string>& keywords = {});
    // 1 type; 2, 3, 4 private, protected, other method; 5, 6, 7 likewise field or variable; -1 none.
    static int completionImage(const LSymbol& symbol);
};

} // namespace talvor
