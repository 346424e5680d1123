/*
 * Builds the text of hover tips and call tips from symbols, and cuts call-tip text into pages.
 * buildTipText chooses which symbols to describe and hands each to description, which puts in
 * parameter names and, given a receiver, the types read through it. splitCallTipPages depends on
 * the two line ends that buildTipText writes between descriptions, so that separator and the step
 * over it must change together. Nothing is kept between calls.
 */
#include "editors/assist/SymbolTip.h"

#include "editors/assist/SourceParameterNames.h"
#include "langservices/MemberCompletion.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"

#include <algorithm>
#include <map>
#include <optional>

namespace talvor {

std::string SymbolTip::description(LSymbol& symbol, bool longForm, const GenericType* receiver) {
    const String text = symbol.getQualifiedDeclarationText(!longForm);
    const String display = symbol.getDisplayName();
    auto* method = dynamic_cast<MethodInfo*>(&symbol);
    // The parameters' names, also where a class file's method does not carry them.
    std::vector<std::string> names;
    if (method != nullptr)
        names = SourceParameterNames::of(*method);
    // Lives for this one description, so bindings worked out for one receiver cannot reach the
    // next.
    std::map<ClassInfo*, GenericType::Bindings> bindingsOf;
    const std::optional<MemberCompletion::BoundEntry> bound =
        receiver != nullptr && receiver->isClassValue()
            ? MemberCompletion::boundEntry(symbol, *receiver, bindingsOf, &names)
            : std::nullopt;
    // The steps below cut the display name off the end of the declaration text. When something
    // follows the name, such as a field's initial value, there is no such end to cut and the text
    // goes out as it is.
    if (text.length() < display.length() || !text.value().ends_with(display.value()))
        return utf8OrEmpty(text);
    if (!bound) {
        if (method == nullptr)
            return utf8OrEmpty(text);
        const std::u16string& whole = text.value();
        return utf8OrEmpty(String(whole.substr(0, whole.size() - display.length()) +
                                  method->getDisplayNameNamed(names).value()));
    }
    // The head (modifiers and the declared type) and the containers stay; the declared type and the
    // display name are those read through the receiver.
    const std::u16string whole = text.value();
    std::u16string head = whole.substr(0, whole.size() - display.length());
    const TypeSpec* declared = nullptr;
    if (method != nullptr)
        declared = &method->returnType;
    else if (auto* field = dynamic_cast<FieldInfo*>(&symbol))
        declared = &field->type;
    if (declared != nullptr && !bound->valueType.isNull() && bound->valueType.length() > 0) {
        const String declaredText = declared->toSourceString();
        const std::u16string written =
            (declaredText.isNull() ? std::u16string() : declaredText.value()) + u" ";
        // Only the first match is replaced, and the trailing space keeps "int" from matching the
        // start of "interface". With the text "public E get(int)" and the display name "get(int)",
        // the head is "public E "; a value type of String makes it "public String ".
        const std::size_t at = head.find(written);
        if (at != std::u16string::npos)
            head.replace(at, written.size(), bound->valueType.value() + u" ");
    }
    return utf8OrEmpty(String(head + bound->display.value()));
}

std::string SymbolTip::buildTipText(LSymbol* resolved, const std::vector<SymbolResultSet::Item>& candidates,
                                    bool callTipMode, const GenericType* receiver) {
    const bool longForm = !callTipMode;
    // With two or more candidates the resolved symbol is not used: the tip then lists the
    // candidates themselves.
    if (candidates.size() < 2) {
        if (resolved != nullptr)
            return description(*resolved, longForm, receiver);
        // Nothing resolved but one candidate: that candidate is what the tip is about.
        if (candidates.size() == 1 && candidates.front().symbol)
            return description(*candidates.front().symbol, longForm, receiver);
        return "";
    }
    std::string text;
    for (const SymbolResultSet::Item& candidate : candidates) {
        if (!candidate.symbol)
            continue;
        // Asks whether text was written, not which candidate this is, so a skipped first candidate
        // leaves no separator at the top.
        if (!text.empty())
            text += "\n\n";
        text += description(*candidate.symbol, longForm, receiver);
    }
    return text;
}

std::vector<std::string> SymbolTip::splitCallTipPages(const std::string& tipText, int tipCount) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (int i = 1; i <= tipCount; ++i) {
        // The step below can pass the end when the text ends in a single line end, and substr
        // throws for a start beyond the size.
        const std::size_t from = std::min(start, tipText.size());
        const std::size_t end = tipText.find('\n', from);
        std::string page = tipText.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // Steps over both line ends of the separator: for "ab" and "cd" the first line end is at 2
        // and the next page starts at 4. Once the text is used up, the remaining pages are empty
        // but still added, so the result has tipCount pages.
        start = end == std::string::npos ? tipText.size() : end + 2;
        if (tipCount > 1)
            page = "\001" + std::to_string(i) + " of " + std::to_string(tipCount) + "\002 " + page;
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace talvor
