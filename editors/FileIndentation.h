#pragma once

#include <string_view>

namespace talvor {

// How a file's lines are indented, read from its text, so that the editor's own indentation (Enter,
// the indent commands) does not mix tab characters into a file indented with blanks.
class FileIndentation {
public:
    enum class Kind { Unsaid, Tabs, Blanks };

    // The kind most of the indented lines among the first `maxLines` use (a line counts by its
    // first character); Unsaid when none is indented or both kinds are as many.
    static Kind of(std::string_view text, int maxLines = 2000);
    // Whether the editor indents with tab characters: blanks chosen in the settings always hold;
    // with tabs chosen, a file indented with blanks keeps to blanks.
    static bool useTabs(bool settingsUseTabs, Kind file) { return settingsUseTabs && file != Kind::Blanks; }
};

} // namespace talvor
