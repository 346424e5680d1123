#include "editing/WordRestyler.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// Styles: 46 a script word, 61 a word of the server's code, 0 the rest.
MemoryTextModel wordStyled(std::string_view text, std::string_view styles) {
    MemoryTextModel model(text);
    std::string bytes;
    for (char c : styles)
        bytes += static_cast<char>(c == 'w' ? 46 : c == 'K' ? 47 : c == 's' ? 61 : 0);
    model.setStyles(0, bytes);
    return model;
}

std::string styleLetters(const MemoryTextModel& model) {
    std::string out;
    for (int p = 0; p < model.length(); ++p) {
        const int style = model.styleAt(p);
        out += style == 46 ? 'w' : style == 47 ? 'K' : style == 61 ? 's' : '.';
    }
    return out;
}

// The script's list alone decides its keywords: listed whole words (and dotted parts of a word) of the
// script's styles become keywords, unlisted ones plain words; a listed word in the server's style, a
// longer word that begins with one and words cut by the range's ends are kept right.
TEST(WordRestylerTest, ListedWordsOfTheScriptStyleOnly) {
    const WordRestyler restyler(46, 47, "function var in this");
    const struct {
        const char* name;
        const char* text;
        const char* styles;
        int start;
        int end;
        const char* expected;
    } cases[] = {
        {"keywords among words", "function f var x", "wwwwwwww.w.www.w", 0, 16, "KKKKKKKK.w.KKK.w"},
        {"the server's words stay", "var in", "sss.ss", 0, 6, "sss.ss"},
        {"a longer word", "variable", "wwwwwwww", 0, 8, "wwwwwwww"},
        {"a range inside a word takes the word", "function", "wwwwwwww", 3, 5, "KKKKKKKK"},
        {"outside the range", "var x; var", "www.w..www", 0, 5, "KKK.w..www"},
        // The markup lexer takes a word with its dots as one word.
        {"dotted parts", "this.value in.x", "wwwwwwwwww.wwww", 0, 15, "KKKKwwwwww.KKww"},
        {"a keyword the list lacks", "class C const", "KKKKK.w.KKKKK", 0, 13, "wwwww.w.wwwww"},
        {"the server's keywords stay", "class", "sssss", 0, 5, "sssss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTextModel model = wordStyled(c.text, c.styles);
        restyler.restyle(model, c.start, c.end);
        EXPECT_EQ(styleLetters(model), c.expected);
    }
}

} // namespace

} // namespace talvor
