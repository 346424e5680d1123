#include "editing/ScriptEndRestyler.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// The stock markup lexer's script styles, and 1 for a tag, 0 for the page's text.
const ScriptEndRestyler::Styles kStyles = ScriptEndRestyler::stockStylesAround(46);

// The text as the stock lexer styles it: a tag (t), a script line comment (c), the page's text (.).
MemoryTextModel lexed(std::string_view text, std::string_view letters) {
    MemoryTextModel model(text);
    std::string bytes;
    for (char c : letters)
        bytes += static_cast<char>(c == 't' ? 1 : c == 'c' ? 43 : c == 'w' ? 46 : 0);
    model.setStyles(0, bytes);
    return model;
}

// "</script>" in a line comment does not end the script: what follows up to the true end tag takes the
// script's styles, its words by the script's list; the true end tag stays a tag, and a second pass
// finds nothing to mend.
TEST(ScriptEndRestylerTest, AnEndTagInALineCommentLeavesTheScriptGoingOn) {
    const std::string text = "<s>\n// x </script> y\nfunction f(a, b) { return a / b; } // </script>\n"
                             "var s = '</script>';\n</script>\n<p>";
    std::string letters(text.size(), '.');
    letters.replace(0, 3, "ttt");
    letters.replace(4, 5, "ccccc");
    const std::size_t falseEnd = text.find("</script>");
    letters.replace(falseEnd, 9, "ttttttttt");
    const std::size_t trueEnd = text.rfind("</script>");
    letters.replace(trueEnd, 9, "ttttttttt");
    MemoryTextModel model = lexed(text, letters);
    const ScriptEndRestyler restyler(kStyles, WordList("function return var"));
    EXPECT_EQ(restyler.restyle(model, model.length()), 1);
    const auto styleOf = [&](std::string_view piece, std::size_t from = 0) {
        return model.styleAt(static_cast<int>(text.find(piece, from)));
    };
    const struct {
        const char* piece;
        int style;
    } expected[] = {
        {"</script> y", 43}, {" y\n", 43}, {"function", 47}, {"f(", 46},          {"(a", 50},
        {"return", 47},      {"/ b", 50},  {"// </", 43},    {"</script>\n", 43}, {"var", 47},
        {"'</script>'", 49}, {"s =", 46},  {"<p>", 0},
    };
    for (const auto& e : expected)
        EXPECT_EQ(styleOf(e.piece), e.style) << e.piece;
    EXPECT_EQ(model.styleAt(static_cast<int>(trueEnd)), 1) << "the true end tag";
    EXPECT_EQ(restyler.restyle(model, model.length()), 0) << "nothing left to mend";
}

// An end tag the lexer rightly took as the end (outside a comment), or one in a comment the lexer
// kept in the script, is left alone.
TEST(ScriptEndRestylerTest, TrueEndsAndKeptCommentsAreLeftAlone) {
    const ScriptEndRestyler restyler(kStyles, WordList("var"));
    MemoryTextModel ended = lexed("var x;</script>", "www.wwttttttttt");
    EXPECT_EQ(restyler.restyle(ended, ended.length()), 0);
    MemoryTextModel kept = lexed("// </script>", "cccccccccccc");
    EXPECT_EQ(restyler.restyle(kept, kept.length()), 0);
}

} // namespace

} // namespace talvor
