#pragma once

#include "editing/TextModel.h"
#include "editors/assist/BraceAutoIndenter.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"

#include <functional>
#include <optional>
#include <string>

namespace talvor {

// "Generate Getters and Setters" for one field: a getter and a setter unless the class already has
// methods of those names, inserted after the class's first method (in source order) and indented by
// the editor's automatic indentation with its settings, braces placed as the file places them and
// one blank line between members. The text is changed in the editor only; saving is the user's.
class AccessorGenerator {
public:
    // What to insert where: the text goes to the start of `line` (editor lines, from 0).
    struct EditPlan {
        int line = 0;
        std::string text;
        bool getter = false;
        bool setter = false;
    };

    static std::string getterName(const std::string& fieldName);
    static std::string setterName(const std::string& fieldName);
    // A method of that name declared by the class itself (any parameters).
    static bool hasMethod(const ClassInfo& cls, const std::string& name);
    // The methods' texts, not indented; the body's "{" on a line of its own or after the head.
    static std::string getterSource(const FieldInfo& field, const std::string& lineEnd, bool braceOnOwnLine);
    static std::string setterSource(const FieldInfo& field, const std::string& lineEnd, bool braceOnOwnLine);

    // The plan for a field of the class, lines ended by `lineEnd`. Empty for a field that is not
    // private or is static or final. Callers hold the database write lock.
    static std::optional<EditPlan> plan(const ClassInfo& cls, const FieldInfo& field,
                                        const std::string& lineEnd, bool braceOnOwnLine = false);
    // Inserts the plan's text, re-indents the lines it added (leaving blank lines empty) and keeps a
    // blank line before a member that follows; `restyle` brings the text's styles up to date before
    // the indentation reads them. False for a read-only text or a line outside it.
    static bool apply(const EditPlan& plan, TextModel& text, bool readOnly, BraceAutoIndenter& indenter,
                      const std::function<void()>& restyle);
    // The text's own line end: that of its first line, "\n" when it has a single line.
    static std::string lineEndOf(const TextModel& text);
    // Whether the text mostly puts an opening brace on a line of its own rather than after a head.
    static bool bracesOnOwnLine(const TextModel& text);
};

} // namespace talvor
