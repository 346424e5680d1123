#pragma once

#include <string>

namespace talvor {

class HtmlTagTree;

// One run of the page recognisers over a page's text: the markup lexer and parser fill `tree`
// with the page's tags and the markup lexer's diagnostics, and the script parser passes over
// every script up to its end tag. Touches nothing shared: callers run it outside the database
// locks. Script errors go to the standard error stream. Recognition errors are recovered inside;
// an ANTLR exception may still leave (a failing character source).
class PageParse {
public:
    static void run(std::string text, const std::string& fileName, int tabWidth, HtmlTagTree& tree);
};

} // namespace talvor
