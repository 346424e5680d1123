#pragma once

#include "editing/WordList.h"

#include <string>

namespace talvor {

class LexerProperties;
class TextModel;
struct JavaDocumentFacts;

// Styles of Java text, numbered as the control's C-family lexer numbers them.
namespace JavaStyle {
constexpr int kDefault = 0;
constexpr int kComment = 1;
constexpr int kLineComment = 2;
constexpr int kDocComment = 3;
constexpr int kNumber = 4;
constexpr int kKeyword = 5;
constexpr int kString = 6;
constexpr int kCharacter = 7;
constexpr int kUuid = 8;
constexpr int kPreprocessor = 9;
constexpr int kOperator = 10;
constexpr int kIdentifier = 11;
constexpr int kStringEol = 12;
constexpr int kVerbatim = 13;
constexpr int kRegex = 14;
constexpr int kDocLineComment = 15;
constexpr int kDocKeyword = 17;
constexpr int kDocKeywordError = 18;

// Comments (with their documentation keywords), strings and character literals.
constexpr bool isCommentOrString(int style) {
    switch (style) {
    case kComment:
    case kLineComment:
    case kDocComment:
    case kDocLineComment:
    case kDocKeyword:
    case kDocKeywordError:
    case kString:
    case kCharacter:
    case kStringEol:
        return true;
    default:
        return false;
    }
}
} // namespace JavaStyle

// Line states the Java styler writes.
namespace JavaLineState {
constexpr int kNone = 0;
constexpr int kImport = 100;
constexpr int kMethodHeader = 101;
constexpr int kClassHeader = 102;
} // namespace JavaLineState

// The keyword lists of the Java styler: 0 keywords, 1 words marking a method header, 2 documentation
// keywords (without their "@" or "\"). The class names (the fourth list) come from JavaDocumentFacts.
struct JavaKeywordLists {
    WordList keywords;
    WordList methodWords;
    WordList docKeywords;
};

// Styles [start, start + length) of the model's text, which starts a line, continuing from
// `initStyle` (the style before `start`); writes the styles into `styles` (one byte per position) and
// the line states of the lines it walks into the model. Case-sensitive. Reads the properties
// "lexer.cpp.allow.dollars" (1) and "styling.within.preprocessor" (0).
void colouriseJavaDoc(TextModel& model, int start, int length, int initStyle, const JavaKeywordLists& lists,
                      const JavaDocumentFacts& facts, const LexerProperties& properties, std::string& styles);

} // namespace talvor
