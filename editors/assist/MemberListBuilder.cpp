/*
 * Turns found members into the lines of a completion list, with one suggestion object for each
 * line. buildCompletionList walks the items once, merges the sorted keywords in between, leaves
 * out entries that were made for a page or cannot be imported, and composes separately what is
 * shown and what is inserted. When the receiver is a class value, a member's types are read
 * through it. Text and suggestions grow together, so an entry's position in one is its position in
 * the other.
 */
#include "editors/assist/MemberListBuilder.h"

#include "classpath/PackageInfo.h"
#include "langservices/MemberCompletion.h"
#include "sourcemodel/PageJavaText.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolKinds.h"

#include <map>
#include <optional>

namespace talvor {

namespace {

const String& jspServletMark() {
    static const String mark("<JspServlet>0");
    return mark;
}

// The class a page's Java is made into, and the methods made with it, are none of the page's own.
bool isMadeForPage(const LSymbol& symbol) {
    // A null name matches nothing, so symbols without a name are not taken for generated ones.
    const auto named = [](const String& name, std::string_view text) {
        return !name.isNull() && utf8OrEmpty(name) == text;
    };
    const auto topLevel = [](const ClassInfo& cls) {
        return dynamic_cast<const ClassInfo*>(cls.getParent()) == nullptr;
    };
    // Classes are decided here and do not reach the method test. Only a top-level class counts, so
    // a nested class that happens to have the same name stays listed.
    if (const auto* cls = dynamic_cast<const ClassInfo*>(&symbol))
        return topLevel(*cls) && named(cls->name, PageJavaText::kClassName);
    const auto* method = dynamic_cast<const MethodInfo*>(&symbol);
    const auto* owner = method != nullptr ? dynamic_cast<const ClassInfo*>(method->getParent()) : nullptr;
    // Both the owner and the method name must match: a helper such as format() that the page
    // declares stays listed although it sits in the same class.
    return owner != nullptr && topLevel(*owner) && named(owner->name, PageJavaText::kClassName) &&
           (named(method->name, PageJavaText::kPrintMethodName) ||
            named(method->name, PageJavaText::kServiceMethodName));
}

// The type a field or method entry shows after its name: a field's type, a method's result.
const TypeSpec* shownType(const LSymbol& symbol) {
    const unsigned kind = symbol.getKind();
    if (kind == symbolkind::kVariable) {
        if (const auto* field = dynamic_cast<const FieldInfo*>(&symbol))
            return &field->type;
    } else if (kind == symbolkind::kMethod) {
        if (const auto* method = dynamic_cast<const MethodInfo*>(&symbol))
            return method->isConstructor() ? nullptr : &method->returnType;
    }
    return nullptr;
}

} // namespace

int MemberListBuilder::completionImage(const LSymbol& symbol) {
    const unsigned kind = symbol.getKind();
    const JavaModifiers& modifiers = symbol.getModifiers();
    const bool isPrivate = modifiers.test(JavaModifiers::Private);
    const bool isProtected = modifiers.test(JavaModifiers::Protected);
    // Types are answered before access plays a part, so a private nested class gets 1 just like a
    // public one.
    if ((kind & symbolkind::kType) != 0)
        return 1;
    if ((kind & symbolkind::kMethod) != 0)
        return isPrivate ? 2 : isProtected ? 3 : 4;
    if ((kind & symbolkind::kVariable) != 0)
        return isPrivate ? 5 : isProtected ? 6 : 7;
    return -1;
}

void MemberListBuilder::buildCompletionList(
    const std::vector<SymbolResultSet::Item>& items, int prefixLength, std::string& listText,
    std::vector<std::unique_ptr<CodeCompletionSuggestion>>& suggestions, bool inStaticImport,
    const GenericType* receiver, const std::vector<std::u16string>& keywords) {
    // Lives for the whole call and is handed to boundEntry for each member, so the bindings of a
    // class can be kept for its other members.
    std::map<ClassInfo*, GenericType::Bindings> bindingsOf;
    // This position only moves forward, so each keyword is added once, either ahead of an item or
    // after the last one. That works only if the keywords are sorted.
    auto keyword = keywords.begin();
    // The caller must have checked that a keyword is left. A keyword's line is its bare text, with
    // no type and no image mark.
    const auto addKeyword = [&] {
        auto suggestion = std::make_unique<CodeCompletionSuggestion>();
        suggestion->insertText = utf8OrEmpty(String(*keyword));
        if (!listText.empty())
            listText += '\n';
        listText += suggestion->insertText;
        suggestions.push_back(std::move(suggestion));
        ++keyword;
    };
    for (const SymbolResultSet::Item& item : items) {
        if (!item.symbol)
            continue;
        // Adds the keywords that sort before this item: with "for" and "if" against the items
        // "format" and "index", "for" lands before "format" and "if" before "index". On equal
        // names the item comes first. The items have to be sorted by the same comparison. This
        // runs ahead of the skips below, so a hidden item does not hold keywords back.
        while (keyword != keywords.end() && !item.name.isNull() &&
               compareSymbolNames(item.name.value().data(), static_cast<int>(item.name.length()),
                                  keyword->data(), static_cast<int>(keyword->size())) > 0)
            addKeyword();
        const LSymbol& symbol = *item.symbol;
        const JavaModifiers& modifiers = symbol.getModifiers();
        if (inStaticImport &&
            (modifiers.test(JavaModifiers::Private) || modifiers.test(JavaModifiers::Protected)))
            continue;
        if ((!symbol.name.isNull() && symbol.name.startsWith(jspServletMark())) || isMadeForPage(symbol))
            continue;
        String display = symbol.getDisplayName();
        const bool isPackage = dynamic_cast<const PackageInfo*>(&symbol) != nullptr;
        // When boundEntry has no answer, or the receiver is missing or no class value, the entry
        // falls back to the types as declared.
        const std::optional<MemberCompletion::BoundEntry> bound =
            receiver != nullptr && receiver->isClassValue()
                ? MemberCompletion::boundEntry(*item.symbol, *receiver, bindingsOf)
                : std::nullopt;
        if (isPackage) {
            // For "javax.swing" with prefixLength 6 the entry reads "swing".
            display = prefixLength < display.length() ? display.substring(prefixLength) : String("");
            display += String("?8");
        } else if (bound) {
            display = bound->display;
            if (!bound->valueType.isNull() && bound->valueType.length() > 0)
                display += String("  -  ") + bound->valueType;
        } else if (const TypeSpec* type = shownType(symbol)) {
            if (type->kind() != TypeSpec::None && type->dimensions() >= 0)
                display += String("  -  ") + type->sourceString();
        }
        auto suggestion = std::make_unique<CodeCompletionSuggestion>();
        suggestion->insertText = utf8OrEmpty(item.name.isNull() ? display : item.name);
        // A method goes in called: its name and "()", the caret between them when it takes arguments.
        if (const auto* method = dynamic_cast<const MethodInfo*>(&symbol);
            method != nullptr && !method->isConstructor() && !item.name.isNull()) {
            suggestion->insertText += "()";
            // The offset counts from the end of the inserted text: -1 puts the caret before the
            // closing bracket of "add()", 0 leaves it behind the bracket.
            suggestion->caretOffset = method->getParameterCount() > 0 ? -1 : 0;
            // A single variable-arity parameter accepts no arguments at all, so List.of(E...)
            // counts as callable with empty brackets while its caret still goes between them.
            // String.format(String, Object...) has two parameters and does not count.
            suggestion->callableWithoutArguments =
                method->getParameterCount() == 0 ||
                (method->getParameterCount() == 1 && method->isVariableArity());
        }
        // A package goes in after the prefix already typed ("util" after "java."), as it is shown.
        if (isPackage && prefixLength > 0 && !item.name.isNull() && prefixLength < item.name.length())
            suggestion->insertText = utf8OrEmpty(item.name.substring(prefixLength));
        if (!listText.empty())
            listText += '\n';
        listText += utf8OrEmpty(display);
        suggestions.push_back(std::move(suggestion));
        const int image = completionImage(symbol);
        // The mark must close the entry, because it is recognised by its place at the end: image 4
        // turns "size()  -  int" into "size()  -  int?4".
        if (image != -1) {
            listText += '?';
            listText += static_cast<char>('0' + image);
        }
    }
    // Adds the keywords that sort after the last item, or all of them when there are no items.
    while (keyword != keywords.end())
        addKeyword();
}

} // namespace talvor
