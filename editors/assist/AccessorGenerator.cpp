#include "editors/assist/AccessorGenerator.h"

#include "symbols/JavaModifiers.h"

#include <cctype>

namespace talvor {

namespace {

std::string accessorName(const char* prefix, const std::string& fieldName) {
    std::string name = fieldName;
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return prefix + name;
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

std::string AccessorGenerator::getterSource(const FieldInfo& field, const std::string& lineEnd) {
    const std::string name = utf8OrEmpty(field.name);
    return "public " + utf8OrEmpty(field.type.sourceString()) + " " + getterName(name) + "()" + lineEnd +
           "{" + lineEnd + "return " + name + ";" + lineEnd + "}";
}

std::string AccessorGenerator::setterSource(const FieldInfo& field, const std::string& lineEnd) {
    const std::string name = utf8OrEmpty(field.name);
    return "public void " + setterName(name) + "(" + utf8OrEmpty(field.type.sourceString()) + " " + name +
           ")" + lineEnd + "{" + lineEnd + "this." + name + " = " + name + ";" + lineEnd + "}";
}

std::optional<AccessorGenerator::EditPlan>
AccessorGenerator::plan(const ClassInfo& cls, const FieldInfo& field, const std::string& lineEnd) {
    const JavaModifiers& modifiers = field.getModifiers();
    if (!modifiers.test(JavaModifiers::Private) || modifiers.test(JavaModifiers::Static) ||
        modifiers.test(JavaModifiers::Final))
        return std::nullopt;
    const std::string name = utf8OrEmpty(field.name);
    EditPlan plan;
    plan.getter = !hasMethod(cls, getterName(name));
    plan.setter = !hasMethod(cls, setterName(name));
    if (plan.getter)
        plan.text += lineEnd + getterSource(field, lineEnd) + lineEnd;
    if (plan.setter)
        plan.text += lineEnd + setterSource(field, lineEnd) + lineEnd + lineEnd + lineEnd;
    else if (plan.getter)
        plan.text += lineEnd + lineEnd;
    // After the last line of the first method in the source; model lines count from 1, so that
    // line's number is the editor's index of the line after it.
    if (const SymbolsTable::SymbolRef first = cls.methodTable.firstDeclared()) {
        int endColumn = 0;
        first->getExtentEnd(plan.line, endColumn);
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
    const int first = text.lineFromPosition(position);
    const int last = first + (text.lineCount() - linesBefore);
    indenter.autoIndentLines(first, last, -1);
    text.endUndoGroup();
    return true;
}

std::string AccessorGenerator::lineEndOf(const TextModel& text) {
    if (text.lineCount() < 2)
        return "\n";
    const int end = text.lineEnd(0);
    return text.textRange(end, text.lineStart(1));
}

} // namespace talvor
