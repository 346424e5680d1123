/*
 * Parses one page with two lexers over a single shared input state, so that the script parser goes
 * on at the very character where the markup lexer stopped; the markup parser drives, and the
 * caller's tree is filled only after it has finished.
 */
#include "sourcemodel/PageParse.h"

#include "parsers/web/ES3Lexer.hpp"
#include "parsers/web/ES3Parser.hpp"
#include "parsers/web/HTMLLexer.hpp"
#include "parsers/web/HTMLParser.hpp"
#include "parsers/web/HtmlTagTree.h"
#include "parsers/web/WebLexerInput.h"

#include <list>
#include <utility>

namespace talvor {

void PageParse::run(std::string text, const std::string& fileName, int tabWidth, HtmlTagTree& tree) {
    antlr::LexerSharedInputState state = WebLexerInput::make(std::move(text));
    WebLexerInput::of(state).setTabWidth(tabWidth);
    state->filename = fileName;
    ES3Lexer scriptLexer(state);
    ES3Parser scriptParser(scriptLexer);
    scriptParser.setFilename(fileName);
    // Declared before the lexer that is given its address, so it outlives that lexer.
    std::list<ParseError> diagnostics;
    HTMLLexer markupLexer(state);
    markupLexer.setErrorList(&diagnostics);
    HTMLParser markupParser(markupLexer);
    markupParser.setFilename(fileName);
    markupParser.setScriptParser(&scriptParser);
    markupParser.document();
    tree.takeFrom(markupParser.tagTree());
    tree.diagnostics.swap(diagnostics);
}

} // namespace talvor
