// The markup parser of pages: hands every tag token to the page's tag tree, and lets the script
// parser pass over each script, whose end tag it then gives to the tree. It builds no syntax tree.

header "pre_include_hpp" {
#include "parsers/web/HtmlTagTree.h"

namespace talvor {

class ES3Parser;

} // namespace talvor
}

header "post_include_cpp" {
#include "parsers/web/ES3Parser.hpp"

namespace talvor {

void HTMLParser::passOverScript()
{
	// The script parser reads the body and its end tag from the shared input right after the
	// start tag's ">", and stops right after the end tag's ">".
	if (scriptParser_ == nullptr)
		return;
	ANTLR_USE_NAMESPACE(antlr)RefToken end = scriptParser_->script();
	if (!end)
		return; // the input ended inside the script: the element stays open
	end->setType(GENERIC_TAG);
	tagTree_.noteTagWithoutEnd(end);
}

} // namespace talvor
}

options {
	language = "Cpp";
	namespace = "talvor";
}

class HTMLParser extends Parser;

options {
	importVocab = HTMLVocab;
	k = 1;
	buildAST = false;
	defaultErrorHandler = true;
}

{
public:
	// The parser that passes over scripts; null leaves script bodies to the markup lexer.
	void setScriptParser(ES3Parser* scriptParser) { scriptParser_ = scriptParser; }
	// The tags met so far; the driver takes them over after the parse.
	HtmlTagTree& tagTree() { return tagTree_; }

	// The name of a token type, null outside 0 to 12.
	static const char* tokenNameOf(int type)
	{
		return type >= 0 && type < NUM_TOKENS ? tokenNames[type] : nullptr;
	}

private:
	void passOverScript();

	HtmlTagTree tagTree_;
	ES3Parser* scriptParser_ = nullptr;
}

document
	:	elements EOF
	;

elements
	:	( element )*
	;

element
	:	{ tagTree_.addTag(LT(1)); }
		(	UNCLOSED_TAG
		|	OSCRIPT_TAG { passOverScript(); }
		|	PCDATA
		|	GENERIC_TAG
		|	OTHER_TAGS
		|	CDATA
		|	PI_TAG
		|	JSP_CODE_BEGIN
		)
	;
