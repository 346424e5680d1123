#pragma once

#include "editors/language/EditorSyntaxError.h"

#include <string>
#include <vector>

namespace talvor {

class EditorControl;

// The syntax errors a Java-aware view shows: squiggled with indicator 9, as tips under the mouse, and
// in the overview ruler, which reads `errors()`. UI thread only.
class SyntaxErrorMarks {
public:
    static constexpr int kIndicator = 9;

    // Replaces the errors shown (the model's errors after a parse the view saw).
    void show(EditorControl& control, std::vector<EditorSyntaxError> errors);
    std::vector<EditorSyntaxError>& errors() { return errors_; }
    // The message of the first error at `position` (or just before it when a squiggle ends there);
    // empty when none. A position of 0 has none.
    std::string tipAt(EditorControl& control, int position) const;

private:
    std::vector<EditorSyntaxError> errors_;
};

} // namespace talvor
