/*
 * Gives the positions of a Java text range their style bytes and its lines their states, in one
 * forward pass. Each step first lets the open run end, then, in the default state, lets a new one
 * start at the same character; a run's bytes are written when it closes, so its style can still
 * change until then. Words and operators also decide the line's state: import, class header or
 * method header. What lies before the range is read from the styles the model already holds, so
 * earlier text has to be styled first.
 */
#include "editing/JavaStyler.h"

#include "editing/JavaDocumentFacts.h"
#include "editing/LexerProperties.h"
#include "editing/TextModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace talvor {

namespace {

using namespace JavaStyle;

bool isSpace(int c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

// Styles that count as white space when looking back for the previous visible character.
bool isSpaceEquivalent(int style) {
    // The comparison relies on the numbering: 0 to 3 are default, comment, line comment and
    // documentation comment. Renumbering the styles would change what counts as blank.
    return style <= kDocComment || style == kDocLineComment || style == kDocKeyword ||
           style == kDocKeywordError;
}

bool isOperatorChar(int c) {
    // The c > 0 test is needed because strchr also finds the string's closing zero; without it the
    // 0 that charAt gives outside the text would pass as an operator.
    return c > 0 && c < 0x80 && std::strchr("!%&()*+,-./:;<=>?[]^{|}~", c) != nullptr;
}

bool isDocKeywordChar(int c) {
    return (c < 0x80 && std::isalpha(c)) || (c > 0 && c < 0x80 && std::strchr("$@\\&<>#{}[]", c) != nullptr);
}

// The state machine over one range, one character at a time with a look-ahead of one.
class JavaColouriser {
public:
    JavaColouriser(TextModel& model, int start, int length, int initStyle, const JavaKeywordLists& lists,
                   const JavaDocumentFacts& facts, const LexerProperties& properties, std::string& styles)
        : model_(model), text_(model.characters()), lists_(lists), facts_(facts), styles_(styles),
          start_(start), end_(start + length), pos_(start), state_(initStyle), runStart_(start) {
        allowDollars_ = properties.getInt("lexer.cpp.allow.dollars", 1) != 0;
        stylingWithinPreprocessor_ = properties.getInt("styling.within.preprocessor", 0) != 0;
        styles_.assign(static_cast<std::size_t>(length), '\0');
        line_ = model.lineFromPosition(start);
        seedFromText();
        load();
    }

    void run() {
        while (pos_ < end_) {
            step();
            forward();
        }
        // A word that touches the range's end has met no character to end it, so it is classified
        // here, by the part inside the range.
        if (state_ == kIdentifier)
            classifyWord();
        flush(end_);
        // forward() stores a line's state only on entering another line of the range, so the last
        // line's is stored here.
        storeLineState();
    }

private:
    // Gives bytes as 0 to 255, so UTF-8 bytes compare as 0x80 and up, and 0 outside the text, so
    // callers can look ahead or back without bounds checks.
    int charAt(int p) const {
        return p >= 0 && p < static_cast<int>(text_.size())
                   ? static_cast<unsigned char>(text_[static_cast<std::size_t>(p)])
                   : 0;
    }
    bool match(const char* s) const {
        for (int i = 0; s[i]; ++i)
            if (charAt(pos_ + i) != static_cast<unsigned char>(s[i]))
                return false;
        return true;
    }
    bool isWordStart(int c) const {
        return (c < 0x80 && std::isalpha(c)) || c == '_' || c >= 0x80 || (allowDollars_ && c == '$');
    }
    bool isWordChar(int c) const {
        return (c < 0x80 && std::isalnum(c)) || c == '.' || c == '_' || c >= 0x80 ||
               (allowDollars_ && c == '$');
    }

    void load() {
        ch_ = charAt(pos_);
        chNext_ = charAt(pos_ + 1);
        const int prev = charAt(pos_ - 1);
        atLineStart_ = pos_ == start_ || prev == '\n' || (prev == '\r' && ch_ != '\n');
        atLineEnd_ = ch_ == '\n' || (ch_ == '\r' && chNext_ != '\n');
    }

    // The extra moves inside endRun and startRun come through here too, so a line crossed in the
    // middle of a token still gets its state stored and its per-line records reset.
    void forward() {
        if (pos_ >= end_)
            return;
        ++pos_;
        load();
        if (atLineStart_ && pos_ < end_) {
            storeLineState();
            ++line_;
            lineState_ = 0;
            lastToken_ = beforeLastToken_ = kNoToken;
            shapeBroken_ = false;
        }
    }

    void flush(int upTo) {
        upTo = std::min(upTo, end_);
        if (upTo > runStart_)
            std::fill(styles_.begin() + (runStart_ - start_), styles_.begin() + (upTo - start_),
                      static_cast<char>(state_));
        runStart_ = std::max(runStart_, upTo);
    }
    // Closes the run before pos_ in the old state and begins the new one at pos_. changeState
    // instead restyles the whole open run, so it has to be called before setState when a token
    // turns out to be something else.
    void setState(int state) {
        flush(pos_);
        state_ = state;
    }
    void changeState(int state) { state_ = state; }
    void forwardSetState(int state) {
        forward();
        setState(state);
    }

    void storeLineState() {
        if (model_.lineState(line_) != lineState_)
            model_.setLineState(line_, lineState_);
    }

    // What the text before the range tells: whether a preprocessor line continues, the last operator
    // (for regular expressions) and the last word (for the word after "class").
    void seedFromText() {
        if (start_ == 0)
            return;
        if (state_ == kPreprocessor && line_ > 0) {
            int p = model_.lineStart(line_) - 1;
            if (p >= 0 && charAt(p) == '\n')
                --p;
            if (p >= 0 && charAt(p) == '\r')
                --p;
            continuationLine_ = p >= 0 && charAt(p) == '\\';
        }
        int back = start_ - 1;
        while (back > 0 && isSpaceEquivalent(model_.styleAt(back)))
            --back;
        // After anything but an operator chPrevNonWhite_ stays a blank, which regexAllowed
        // refuses, so a single "/" opening the range is then an operator.
        if (model_.styleAt(back) == kOperator)
            chPrevNonWhite_ = charAt(back);
        // Finds the nearest word before the range, so that a range starting between "class" and
        // its name still knows the name as the declared one.
        for (int p = start_ - 1; p >= 0; --p) {
            const int style = model_.styleAt(p);
            if (style != kIdentifier && style != kKeyword)
                continue;
            int wordStart = p;
            while (wordStart > 0 && model_.styleAt(wordStart - 1) == style &&
                   !isSpace(charAt(wordStart - 1)) && charAt(wordStart - 1) != '.')
                --wordStart;
            previousWord_ = std::string(text_.substr(static_cast<std::size_t>(wordStart),
                                                     static_cast<std::size_t>(p + 1 - wordStart)));
            break;
        }
    }

    bool regexAllowed() const {
        if (chPrevNonWhite_ <= 0 || chPrevNonWhite_ >= 0x80 ||
            !std::strchr("([{=,:;!%^&*|?~+-", chPrevNonWhite_))
            return false;
        if (chPrevNonWhite_ != '+' && chPrevNonWhite_ != '-')
            return true;
        // A doubled sign is taken as a postfix operator: in "i++ / 2" the scan finds the second
        // "+" with another before it and refuses. In "a + /x/" the sign stands alone, so a regular
        // expression may start.
        int p = pos_ - 1;
        while (p >= 0 && charAt(p) != chPrevNonWhite_)
            --p;
        return p <= 0 || charAt(p - 1) != chPrevNonWhite_;
    }

    void classifyWord() {
        const std::string_view word =
            text_.substr(static_cast<std::size_t>(runStart_), static_cast<std::size_t>(pos_ - runStart_));
        // In "class Foo" the first word makes the line a class header, and Foo, though found in
        // classNames, leaves it one. previousWord_ is not reset at line ends, so the name may also
        // stand on the next line.
        const bool afterClass = previousWord_ == "class";
        int style = kIdentifier;
        // Later words overwrite the state set by earlier ones: with "public" among the method
        // words, "public class" is first a method header, then a class header. classNames must be
        // sorted for the binary search below.
        if (lists_.keywords.contains(word)) {
            lastWordWasUuid_ = word == "uuid";
            style = kKeyword;
            if (word == "import")
                lineState_ = JavaLineState::kImport;
            else if (word == "class")
                lineState_ = JavaLineState::kClassHeader;
        }
        // An import line stays one whatever follows "import" ("import static ...").
        const bool importLine = lineState_ == JavaLineState::kImport;
        if (!importLine && lists_.methodWords.contains(word))
            lineState_ = JavaLineState::kMethodHeader;
        // The declared name leaves its line a class header; other uses of a class name mark a header.
        if (!importLine && !afterClass &&
            std::binary_search(facts_.classNames.begin(), facts_.classNames.end(), word))
            lineState_ = JavaLineState::kMethodHeader;
        // A statement's keyword ("if", "return", "new") means the line declares no method.
        if (style != kIdentifier && !isTypeKeyword(word))
            shapeBroken_ = true;
        pushToken(style == kIdentifier  ? (word.find('.') == std::string_view::npos ? kName : kDottedName)
                  : isTypeKeyword(word) ? kTypeKeyword
                                        : kOtherToken);
        previousWord_.assign(word);
        changeState(style);
        setState(kDefault);
    }

    // Decides whether the current character ends the open run. After a return to kDefault, step()
    // may start a new run at the character then current, so closing characters that belong to the
    // old run are passed with forward first.
    void endRun() {
        switch (state_) {
        case kOperator:
            setState(kDefault);
            break;
        case kNumber:
            // "0x1F" and "1.5f" stay whole, but "1e-5" breaks at the sign into number, operator
            // and number.
            if (!isWordChar(ch_))
                setState(kDefault);
            break;
        case kIdentifier:
            if (!isWordChar(ch_) || ch_ == '.')
                classifyWord();
            break;
        case kPreprocessor:
            // A directive lasts to the line's end, or beyond it when a backslash joined the lines.
            // It stops earlier at the first blank when styling.within.preprocessor is on, and
            // otherwise at the start of a comment.
            if (atLineStart_ && !continuationLine_)
                setState(kDefault);
            else if (stylingWithinPreprocessor_ ? isSpace(ch_)
                                                : (ch_ == '/' && (chNext_ == '*' || chNext_ == '/')))
                setState(kDefault);
            break;
        case kComment:
            if (ch_ == '*' && chNext_ == '/') {
                forward();
                forwardSetState(kDefault);
            }
            break;
        case kDocComment:
            if (ch_ == '*' && chNext_ == '/') {
                forward();
                forwardSetState(kDefault);
            } else if ((ch_ == '@' || ch_ == '\\') &&
                       (isSpace(charAt(pos_ - 1)) || charAt(pos_ - 1) == '*') && !isSpace(chNext_)) {
                styleBeforeDocKeyword_ = kDocComment;
                setState(kDocKeyword);
            }
            break;
        case kLineComment:
            if (atLineStart_)
                setState(kDefault);
            break;
        case kDocLineComment:
            if (atLineStart_) {
                setState(kDefault);
            } else if ((ch_ == '@' || ch_ == '\\') &&
                       (isSpace(charAt(pos_ - 1)) || charAt(pos_ - 1) == '/' || charAt(pos_ - 1) == '!') &&
                       !isSpace(chNext_)) {
                styleBeforeDocKeyword_ = kDocLineComment;
                setState(kDocKeyword);
            }
            break;
        case kDocKeyword:
            if (styleBeforeDocKeyword_ == kDocComment && ch_ == '*' && chNext_ == '/') {
                changeState(kDocKeywordError);
                forward();
                forwardSetState(kDefault);
            } else if (!isDocKeywordChar(ch_)) {
                // The "+ 1" drops the leading "@" or "\". A keyword must be listed and followed by
                // white space: with "param" listed, "@param x" passes and "@param:" becomes an
                // error.
                const std::string_view word = text_.substr(static_cast<std::size_t>(runStart_) + 1,
                                                           static_cast<std::size_t>(pos_ - runStart_ - 1));
                if (!isSpace(ch_) || !lists_.docKeywords.contains(word))
                    changeState(kDocKeywordError);
                setState(styleBeforeDocKeyword_);
            }
            break;
        case kString:
        case kCharacter: {
            const int quote = state_ == kString ? '"' : '\'';
            // A line end before the closing quote restyles the open run, its quote included, and
            // kStringEol then lasts until the next line starts.
            if (atLineEnd_)
                changeState(kStringEol);
            else if (ch_ == '\\' && (chNext_ == '"' || chNext_ == '\'' || chNext_ == '\\'))
                forward();
            else if (ch_ == quote)
                forwardSetState(kDefault);
            break;
        }
        case kRegex:
            if (atLineStart_) {
                setState(kDefault);
            } else if (ch_ == '/') {
                forward();
                while (pos_ < end_ && ch_ < 0x80 && std::islower(ch_))
                    forward();
                setState(kDefault);
            } else if (ch_ == '\\' && (chNext_ == '\\' || chNext_ == '/')) {
                forward();
            }
            break;
        case kStringEol:
            if (atLineStart_)
                setState(kDefault);
            break;
        case kVerbatim:
            // A doubled quote is part of the text, so @"a""b" is one run. Line ends are not
            // tested, so the run may span lines.
            if (ch_ == '"') {
                if (chNext_ == '"')
                    forward();
                else
                    forwardSetState(kDefault);
            }
            break;
        case kUuid:
            if (ch_ == '\r' || ch_ == '\n' || ch_ == ')')
                setState(kDefault);
            break;
        default:
            break;
        }
    }

    // The order of the tests matters: @" has to be tried before "@" as the start of a word, and
    // comments before the regular expression and the operator, which also accept "/".
    void startRun() {
        if (ch_ == '@' && chNext_ == '"') {
            setState(kVerbatim);
            forward();
        } else if ((ch_ < 0x80 && std::isdigit(ch_)) ||
                   (ch_ == '.' && chNext_ < 0x80 && std::isdigit(chNext_))) {
            setState(lastWordWasUuid_ ? kUuid : kNumber);
            lastWordWasUuid_ = false;
        } else if (isWordStart(ch_) || ch_ == '@') {
            setState(lastWordWasUuid_ ? kUuid : kIdentifier);
            lastWordWasUuid_ = false;
        } else if (ch_ == '/' && chNext_ == '*') {
            setState(match("/**") || match("/*!") ? kDocComment : kComment);
            forward();
        } else if (ch_ == '/' && chNext_ == '/') {
            setState((match("///") && !match("////")) || match("//!") ? kDocLineComment : kLineComment);
        } else if (ch_ == '/' && regexAllowed()) {
            setState(kRegex);
        } else if (ch_ == '"') {
            setState(kString);
        } else if (ch_ == '\'') {
            setState(kCharacter);
        } else if (ch_ == '#' && visibleChars_ == 0) {
            setState(kPreprocessor);
            do {
                // Takes the blanks after "#" into the run; with styling.within.preprocessor on,
                // the first blank in "#  define" would otherwise end it.
                forward();
            } while ((ch_ == ' ' || ch_ == '\t') && pos_ < end_);
            if (atLineEnd_ || pos_ >= end_)
                setState(kDefault);
        } else if (isOperatorChar(ch_)) {
            setState(kOperator);
            operatorMet(ch_);
        }
    }

    // The tokens of the line so far, for the shape of a method declaration without a modifier of
    // list 1 ("int size() {", "List<T> items(") : a type, a name, "(".
    enum Token { kNoToken, kName, kDottedName, kTypeKeyword, kTypeEnd, kOtherToken };
    static bool isTypeKeyword(std::string_view word) {
        static constexpr std::string_view kTypes[] = {"boolean", "byte",  "char",   "short", "int",
                                                      "long",    "float", "double", "void"};
        for (std::string_view type : kTypes)
            if (word == type)
                return true;
        return false;
    }
    void pushToken(Token token) {
        beforeLastToken_ = lastToken_;
        lastToken_ = token;
    }
    // In "int size(" a type keyword, a name and then "(" make a method header. "size(" alone has
    // no token before the name, and in "a.size(" that token is the dot, so neither has the shape.
    // A line that already has a state keeps it here.
    void operatorMet(int c) {
        if (c == '(' && !shapeBroken_ && lineState_ == 0 && lastToken_ == kName &&
            (beforeLastToken_ == kName || beforeLastToken_ == kDottedName ||
             beforeLastToken_ == kTypeKeyword || beforeLastToken_ == kTypeEnd))
            lineState_ = JavaLineState::kMethodHeader;
        // Only the line's first parenthesis can open parameters, and only after a type's own
        // characters: "a > size()" or "x = y(" is no declaration.
        static constexpr std::string_view kTypeChars = "<>,?[]&.";
        if (kTypeChars.find(static_cast<char>(c)) == std::string_view::npos)
            shapeBroken_ = true;
        // Both characters can close a type, so "List<T> items(" and "int[] items(" have the shape
        // too.
        pushToken(c == '>' || c == ']' ? kTypeEnd : kOtherToken);
    }

    void step() {
        if (atLineStart_) {
            // A string carried over from the line before gets a new run here, so that a missing
            // closing quote on this line restyles this line's part alone.
            if (state_ == kString)
                setState(kString);
            visibleChars_ = 0;
            lastWordWasUuid_ = false;
        }
        // A backslash before a line end joins the lines.
        if (ch_ == '\\' && (chNext_ == '\n' || chNext_ == '\r')) {
            // Stops on the last character of the line end and returns before endRun, so the open
            // run goes on when run() moves to the next line.
            forward();
            if (ch_ == '\r' && chNext_ == '\n')
                forward();
            continuationLine_ = true;
            return;
        }
        endRun();
        if (state_ == kDefault && pos_ < end_)
            startRun();
        if (!isSpace(ch_) && !isSpaceEquivalent(state_)) {
            chPrevNonWhite_ = ch_;
            ++visibleChars_;
        }
        continuationLine_ = false;
    }

    TextModel& model_;
    // A view of the model's characters, so the text must not change until run() has ended.
    std::string_view text_;
    const JavaKeywordLists& lists_;
    const JavaDocumentFacts& facts_;
    std::string& styles_;
    const int start_;
    const int end_;
    int pos_;
    int state_;
    int runStart_;
    int ch_ = 0;
    int chNext_ = 0;
    bool atLineStart_ = false;
    bool atLineEnd_ = false;
    int line_ = 0;
    int lineState_ = 0;
    int chPrevNonWhite_ = ' ';
    int visibleChars_ = 0;
    bool lastWordWasUuid_ = false;
    bool continuationLine_ = false;
    int styleBeforeDocKeyword_ = kDefault;
    std::string previousWord_;
    Token lastToken_ = kNoToken;
    Token beforeLastToken_ = kNoToken;
    bool shapeBroken_ = false; // the line so far is no type, name and "(" of a declaration
    bool allowDollars_ = true;
    bool stylingWithinPreprocessor_ = false;
};

} // namespace

void colouriseJavaDoc(TextModel& model, int start, int length, int initStyle, const JavaKeywordLists& lists,
                      const JavaDocumentFacts& facts, const LexerProperties& properties,
                      std::string& styles) {
    start = std::clamp(start, 0, model.length());
    // The length is cut to what follows the clamped start: in a text of 10, start 8 and length 5
    // leave 2, and styles gets that size.
    length = std::clamp(length, 0, model.length() - start);
    JavaColouriser(model, start, length, initStyle, lists, facts, properties, styles).run();
}

} // namespace talvor
