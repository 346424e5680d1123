// The script parser: passes over the tokens of one script in a page until the script lexer
// reports the end tag, and hands that end tag back to the markup parser. It builds no tree.

header "pre_include_hpp" {
#include <string>
}

header "post_include_cpp" {
#include "parsers/web/ES3Lexer.hpp"
}

options {
	language = "Cpp";
	namespace = "talvor";
}

class ES3Parser extends Parser;

options {
	importVocab = ES3Vocab;
	k = 2;
	buildAST = false;
	defaultErrorHandler = false;
}

{
public:
	// Line ends are invisible to the rule: look-ahead passes over them, and a consume takes the
	// line ends before the next significant token with it.
	int LA(unsigned int i) override
	{
		unsigned int raw = 1;
		for (;; ++raw) {
			const int type = inputState->getInput().LA(raw);
			if (type != EOL && --i == 0)
				return type;
		}
	}
	ANTLR_USE_NAMESPACE(antlr)RefToken LT(unsigned int i) override
	{
		unsigned int raw = 1;
		for (;; ++raw) {
			if (inputState->getInput().LA(raw) != EOL && --i == 0)
				return inputState->getInput().LT(raw);
		}
	}
	// Never reads ahead: after the end tag the markup lexer goes on right behind its ">".
	void consume() override
	{
		while (inputState->getInput().LA(1) == EOL)
			inputState->getInput().consume();
		inputState->getInput().consume();
	}

	// The name of a token type (a literal's text in double quotes), null outside 0 to 143.
	static const char* tokenNameOf(int type)
	{
		return type >= 0 && type < NUM_TOKENS ? tokenNames[type] : nullptr;
	}
}

// Returns the end tag's token, or null when the input ended inside the script.
script returns [ANTLR_USE_NAMESPACE(antlr)RefToken end]
	:	{
			// Every token but the two that end the pass: a set complement here would let EOF in.
			while (LA(1) != ANTLR_USE_NAMESPACE(antlr)Token::EOF_TYPE && LA(1) != SCRIPT_END2)
				consume();
		}
		(	e:SCRIPT_END2 { end = e; }
		|	EOF
		)
	;
