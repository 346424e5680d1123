#pragma once

#include <functional>

namespace talvor {

class TextModel;

// Bracket scans over a text model: ( ) [ ] { } with ( [ { opening. The enclosing and outward scans do
// not tell the three kinds apart; `braceMatch` does, as the control's own brace match.
// The filter, when given, names the styles whose brackets are ignored (comments, strings, ...); it is
// asked only inside the styled part of the text.
class BracketScanner {
public:
    using StyleFilter = std::function<bool(int style)>;

    explicit BracketScanner(const TextModel& text, StyleFilter filter = {});

    // The opening bracket of the block at or around `position` (the bracket itself at an opening one,
    // its match at a closing one); -1 when none.
    int enclosingBack(int position) const { return find(position, false, true); }
    // The closing bracket likewise.
    int enclosingForward(int position) const { return find(position, true, true); }
    // The match of a bracket pointing backward, else the next unmatched opening bracket before.
    int findBack(int position) const { return find(position, false, false); }
    // The match of a bracket pointing forward, else the next unmatched closing bracket after.
    int findForward(int position) const { return find(position, true, false); }

    // The bracket of the same kind and style that balances the one at `position`; -1 when none or
    // when `position` holds no bracket. Beyond the styled text styles are not compared.
    int braceMatch(int position) const;

    // Filters per lexer family: brackets in comments, strings and character literals are ignored.
    // Styles as the C-family lexer (Java, JavaScript), the markup lexers and the CSS lexer number them.
    static StyleFilter cFamilyFilter();
    static StyleFilter markupFilter();
    static StyleFilter cssFilter();

    static bool isBracket(char c);
    static bool isOpening(char c);

private:
    int find(int position, bool forward, bool atPosition) const;
    bool ignored(int position) const;

    const TextModel& text_;
    StyleFilter filter_;
};

} // namespace talvor
