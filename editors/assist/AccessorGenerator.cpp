#include "editors/assist/AccessorGenerator.h"

#include "symbols/JavaModifiers.h"

#include <cctype>
#include <utility>

namespace talvor {

namespace {

std::string accessorName(const char* prefix, const std::string& fieldName) {
    std::string name = fieldName;
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return prefix + name;
}

// The first method in the source that has a body: an abstract or native one has no extent, and the
// accessors would otherwise go to the text's first line.
const Extent* firstMethodBody(const ClassInfo& cls) {
    const Extent* first = nullptr;
    for (const SymbolsTable::SymbolRef& method : cls.methodTable.symbols()) {
        const Extent* extent = method && method->owner == &cls ? method->getExtent() : nullptr;
        if (extent == nullptr || extent->startLine <= 0 || extent->endLine <= 0)
            continue;
        if (first == nullptr || std::pair(extent->startLine, extent->startColumn) <
                                    std::pair(first->startLine, first->startColumn))
            first = extent;
    }
    return first;
}

} // namespace

std::string AccessorGenerator::getterName(const std::string& fieldName) {
    return accessorName("get", fieldName);
}

std::string AccessorGenerator::setterName(const std::string& fieldName) {
    return accessorName("set", fieldName);
}

bool AccessorGenerator::hasMethod(const ClassInfo& cls, const std::string& name) {
    for (const SymbolsTable::SymbolRef& method : cls.methodTable.symbols()) {
        // The table is chained to the global one: only the class's own methods count.
        if (method && method->owner == &cls && utf8OrEmpty(method->name) == name)
            return true;
    }
    return false;
}

std::string AccessorGenerator::getterSource(const FieldInfo& field, const std::string& lineEnd,
                                            bool braceOnOwnLine) {
    const std::string name = utf8OrEmpty(field.name);
    return "public " + utf8OrEmpty(field.type.sourceString()) + " " + getterName(name) + "()" +
           (braceOnOwnLine ? lineEnd : " ") + "{" + lineEnd + "return " + name + ";" + lineEnd + "}";
}

std::string AccessorGenerator::setterSource(const FieldInfo& field, const std::string& lineEnd,
                                            bool braceOnOwnLine) {
    const std::string name = utf8OrEmpty(field.name);
    return "public void " + setterName(name) + "(" + utf8OrEmpty(field.type.sourceString()) + " " + name +
           ")" + (braceOnOwnLine ? lineEnd : " ") + "{" + lineEnd + "this." + name + " = " + name + ";" +
           lineEnd + "}";
}

std::optional<AccessorGenerator::EditPlan> AccessorGenerator::plan(const ClassInfo& cls,
                                                                   const FieldInfo& field,
                                                                   const std::string& lineEnd,
                                                                   bool braceOnOwnLine) {
    const JavaModifiers& modifiers = field.getModifiers();
    if (!modifiers.test(JavaModifiers::Private) || modifiers.test(JavaModifiers::Static) ||
        modifiers.test(JavaModifiers::Final))
        return std::nullopt;
    const std::string name = utf8OrEmpty(field.name);
    EditPlan plan;
    plan.getter = !hasMethod(cls, getterName(name));
    plan.setter = !hasMethod(cls, setterName(name));
    // Each method after one blank line; apply keeps one before what follows.
    if (plan.getter)
        plan.text += lineEnd + getterSource(field, lineEnd, braceOnOwnLine) + lineEnd;
    if (plan.setter)
        plan.text += lineEnd + setterSource(field, lineEnd, braceOnOwnLine) + lineEnd;
    // After the last line of the first method in the source; model lines count from 1, so that
    // line's number is the editor's index of the line after it.
    if (const Extent* first = firstMethodBody(cls)) {
        plan.line = first->endLine;
    } else if (const Extent* extent = cls.getExtent()) {
        plan.line = extent->startLine;
    }
    return plan;
}

bool AccessorGenerator::apply(const EditPlan& plan, TextModel& text, bool readOnly,
                              BraceAutoIndenter& indenter, const std::function<void()>& restyle) {
    if (readOnly || plan.line < 0 || plan.line > text.lineCount())
        return false;
    if (plan.text.empty())
        return true;
    const int linesBefore = text.lineCount();
    // Past the last line of a text without a final line end: start a line of its own.
    const bool atEnd = plan.line >= linesBefore;
    const int position = atEnd ? text.length() : text.lineStart(plan.line);
    text.beginUndoGroup();
    text.insertText(position, plan.text);
    if (restyle)
        restyle();
    int first = text.lineFromPosition(position);
    int last = first + (text.lineCount() - linesBefore);
    // A member right after the accessors is set apart by a blank line, as they are.
    const int next = last;
    const std::string following =
        next < text.lineCount() ? text.textRange(text.lineStart(next), text.lineEnd(next)) : "";
    const std::size_t firstChar = following.find_first_not_of(" \t");
    if (firstChar != std::string::npos && following[firstChar] != '}') {
        text.insertText(text.lineStart(next), lineEndOf(text));
        ++last;
        if (restyle)
            restyle();
    }
    indenter.autoIndentLines(first, last, -1);
    // The indentation leaves no blanks on the empty lines it went over.
    for (int line = first; line <= last && line < text.lineCount(); ++line) {
        const int start = text.lineStart(line);
        const int end = text.lineEnd(line);
        if (end > start && text.textRange(start, end).find_first_not_of(" \t") == std::string::npos)
            text.deleteRange(start, end - start);
    }
    text.endUndoGroup();
    return true;
}

bool AccessorGenerator::bracesOnOwnLine(const TextModel& text) {
    int own = 0;
    int afterHead = 0;
    for (int line = 0; line < text.lineCount(); ++line) {
        const std::string content = text.textRange(text.lineStart(line), text.lineEnd(line));
        const std::size_t last = content.find_last_not_of(" \t");
        if (last == std::string::npos || content[last] != '{')
            continue;
        if (content.find_first_not_of(" \t") == last)
            ++own;
        else
            ++afterHead;
    }
    return own > afterHead;
}

std::string AccessorGenerator::lineEndOf(const TextModel& text) {
    if (text.lineCount() < 2)
        return "\n";
    const int end = text.lineEnd(0);
    return text.textRange(end, text.lineStart(1));
}

} // namespace talvor
