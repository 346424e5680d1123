// The script lexer: the bytes of a script inside a page (or of a .js file) in, ECMAScript 3 tokens
// out. It reads the page's shared input (WebLexerInput) in turn with the markup lexer. Token
// numbers come from the pinned vocabulary (ES3VocabTokenTypes.txt); rules this grammar adds get
// numbers above it and never leave the lexer.

header "pre_include_hpp" {
#include "parsers/web/WebLexerInput.h"

#include <iostream>
}

header "post_include_cpp" {
#include "parsers/java/JavaToken.h"
#include "parsers/web/JspBlockScan.h"

#include <antlr/RecognitionException.hpp>
#include <antlr/SemanticException.hpp>

namespace talvor {

namespace {

bool isHexDigit(int c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLineEnd(int c)
{
	return c == '\n' || c == '\r';
}

int lowerAscii(int c)
{
	return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

} // namespace

WebLexerInput& ES3Lexer::input()
{
	if (input_ == nullptr) {
		input_ = &WebLexerInput::of(inputState);
		setTokenObjectFactory(&JavaToken::factory);
	}
	return *input_;
}

int ES3Lexer::LA(unsigned int i)
{
	return input().la(i);
}

void ES3Lexer::consume()
{
	WebLexerInput& in = input();
	const int c = in.la(1);
	if (c == WebLexerInput::kEndOfInput)
		return; // recovery may ask to consume past the end: nothing to take
	if (inputState->guessing == 0 && saveConsumedInput)
		text.push_back(static_cast<char>(c)); // the runtime's append() is a string replace
	in.consume();
}

unsigned int ES3Lexer::mark()
{
	return input().mark();
}

void ES3Lexer::rewind(unsigned int pos)
{
	input().rewind(pos);
}

ANTLR_USE_NAMESPACE(antlr)RefToken ES3Lexer::makeToken(int t)
{
	// Only significant tokens decide what a "/" is: blanks, comments and JSP blocks make none.
	if (inputState->guessing == 0)
		lastType_ = t;
	return ANTLR_USE_NAMESPACE(antlr)CharScanner::makeToken(t);
}

void ES3Lexer::reportError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex)
{
	++errorCount_;
	if (errorOutput_ != nullptr)
		*errorOutput_ << ex.toString() << '\n';
}

void ES3Lexer::reportError(const ANTLR_USE_NAMESPACE(std)string& message)
{
	reportError(ANTLR_USE_NAMESPACE(antlr)SemanticException(message, getFilename(), getLine(), getColumn()));
}

bool ES3Lexer::areRegularExpressionsEnabled() const
{
	switch (lastType_) {
	case LITERAL_null:
	case LITERAL_true:
	case LITERAL_false:
	case LITERAL_this:
	case OctalIntegerLiteral:
	case Identifier:
	case StringLiteral:
	case RPAREN:
	case RBRACK:
	case DecimalLiteral:
	case HexIntegerLiteral:
		return false;
	default:
		return true;
	}
}

int ES3Lexer::testLiteralsTable(int ttype) const
{
	// Keywords are 2 to 12 lowercase letters; most identifiers never reach the map.
	if (text.size() < 2 || text.size() > 12 || text[0] < 'a' || text[0] > 'z')
		return ttype;
	const auto found = literals.find(text);
	return found != literals.end() ? found->second : ttype;
}

void ES3Lexer::takeDigits(int count, bool hex)
{
	// A missing digit is an error; the escape or number ends where it is missing.
	for (int i = 0; i < count; ++i) {
		const int c = LA(1);
		if (hex ? !isHexDigit(c) : !(c >= '0' && c <= '9')) {
			reportError(hex ? "expecting a hexadecimal digit" : "expecting a digit");
			return;
		}
		consume();
	}
}

void ES3Lexer::takeDecimalDigits()
{
	if (!(LA(1) >= '0' && LA(1) <= '9')) {
		reportError("expecting a digit");
		return;
	}
	while (LA(1) >= '0' && LA(1) <= '9')
		consume();
}

void ES3Lexer::takeHexDigits()
{
	if (!isHexDigit(LA(1))) {
		reportError("expecting a hexadecimal digit");
		return;
	}
	while (isHexDigit(LA(1)))
		consume();
}

void ES3Lexer::takeEscape()
{
	// After the backslash. Octal: up to three digits from 0-3, up to two from 4-7.
	const int c = LA(1);
	if (c >= '0' && c <= '7') {
		const int most = c <= '3' ? 3 : 2;
		consume();
		for (int i = 1; i < most && LA(1) >= '0' && LA(1) <= '7'; ++i)
			consume();
	} else if (c == 'u') {
		consume();
		takeDigits(4, true);
	} else if (c == 'x') {
		consume();
		takeDigits(2, true);
	} else if (c == WebLexerInput::kEndOfInput || isLineEnd(c) || c == '8' || c == '9' || c < 3) {
		// The escape ends here; a line end then ends the string.
		reportError("bad escape sequence");
	} else {
		consume();
	}
}

void ES3Lexer::takeStringBody(int quote)
{
	for (;;) {
		const int c = LA(1);
		if (c == quote) {
			consume();
			return;
		}
		if (c == WebLexerInput::kEndOfInput || isLineEnd(c) || c < 3) {
			// A string cannot span lines: it ends before the line end.
			reportError("unterminated string literal");
			return;
		}
		consume();
		if (c == '\\')
			takeEscape();
	}
}

void ES3Lexer::takeIdentifierEscape()
{
	// After the backslash: only "u" and four hexadecimal digits belong to an identifier.
	if (LA(1) != 'u') {
		reportError("expecting a unicode escape");
		return;
	}
	consume();
	takeDigits(4, true);
}

bool ES3Lexer::takeBlockCommentBody()
{
	for (;;) {
		const int c = LA(1);
		if (c == WebLexerInput::kEndOfInput) {
			reportError("unterminated comment");
			return false;
		}
		if (c == '*' && LA(2) == '/') {
			consume();
			consume();
			return true;
		}
		consume();
	}
}

void ES3Lexer::takeRegularExpressionFlags()
{
	for (;;) {
		const int c = LA(1);
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_') {
			consume();
		} else if (c == '\\') {
			consume();
			takeIdentifierEscape();
		} else {
			return;
		}
	}
}

void ES3Lexer::skipJspBlockBody()
{
	// After "<%". An unclosed block runs to the end of the input.
	switch (JspBlockScan::skipBody(*this)) {
	case JspBlockScan::Result::Closed:
		break;
	case JspBlockScan::Result::MissingCommentEnd:
		reportError("missing '--%>'");
		break;
	case JspBlockScan::Result::MissingEnd:
	case JspBlockScan::Result::TooShort:
		reportError("missing '%>'");
		while (LA(1) != WebLexerInput::kEndOfInput)
			consume();
		break;
	}
}

void ES3Lexer::blankJspBlock()
{
	// At "<%": the block stays in the token text as spaces, one per byte.
	const JspBlockScan::Result result = JspBlockScan::skipBlanked(*this, text, input());
	if (result == JspBlockScan::Result::TooShort) {
		while (LA(1) != WebLexerInput::kEndOfInput)
			consume();
	} else if (result != JspBlockScan::Result::Closed) {
		reportError(result == JspBlockScan::Result::MissingCommentEnd ? "missing '--%>'" : "missing '%>'");
	}
}

bool ES3Lexer::atScriptEndTag()
{
	// After "</": the six letters of "script" in any case, then a blank, ">" or a JSP block.
	static const char kName[] = "script";
	for (unsigned int i = 0; i < 6; ++i) {
		if (lowerAscii(LA(i + 1)) != kName[i])
			return false;
	}
	const int next = LA(7);
	return next == '\t' || next == '\n' || next == '\r' || next == ' ' || next == '>' ||
		(next == '<' && LA(8) == '%');
}

bool ES3Lexer::takeScriptEndTag()
{
	// After "</" and the name: blanks and JSP blocks up to ">". Anything else in the tag is an
	// error; the tag then still ends at its ">", or before a "<" or the end of the input.
	for (int i = 0; i < 6; ++i)
		consume();
	for (;;) {
		const int c = LA(1);
		if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
			consume();
		} else if (c == '<' && LA(2) == '%') {
			blankJspBlock();
		} else {
			break;
		}
	}
	if (LA(1) == '>') {
		consume();
		return true;
	}
	reportError("expecting '>'");
	while (LA(1) != WebLexerInput::kEndOfInput && LA(1) != '<' && LA(1) != '>')
		consume();
	if (LA(1) == '>')
		consume();
	return false;
}

} // namespace talvor
}

options {
	language = "Cpp";
	namespace = "talvor";
}

class ES3Lexer extends Lexer;

options {
	importVocab = ES3Vocab;
	exportVocab = ES3;
	k = 3;
	charVocabulary = '\3'..'\377';
	caseSensitive = true;
	caseSensitiveLiterals = true;
	testLiterals = false;
	defaultErrorHandler = true;
}

{
public:
	int LA(unsigned int i) override;
	// Counts every consumed byte through the shared input: tab stops, UTF-8 characters as one
	// column, every line end.
	void consume() override;
	unsigned int mark() override;
	void rewind(unsigned int pos) override;
	void commit() override {}
	int testLiteralsTable(int ttype) const override;
	void reportError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex) override;
	void reportError(const ANTLR_USE_NAMESPACE(std)string& message) override;

	// Whether a "/" may open a regular expression now: not after a name, a literal, ")" or "]".
	bool areRegularExpressionsEnabled() const;

	// Where error texts go, a line each (the standard error stream unless changed); null drops them.
	void setErrorOutput(ANTLR_USE_NAMESPACE(std)ostream* output) { errorOutput_ = output; }
	// Errors reported since the lexer was made.
	int errorCount() const { return errorCount_; }
	// The type of the last token made, 0 before the first.
	int lastTokenType() const { return lastType_; }

protected:
	ANTLR_USE_NAMESPACE(antlr)RefToken makeToken(int t) override;

private:
	WebLexerInput& input();
	void takeDigits(int count, bool hex);
	void takeDecimalDigits();
	void takeHexDigits();
	void takeEscape();
	void takeStringBody(int quote);
	void takeIdentifierEscape();
	bool takeBlockCommentBody();
	void takeRegularExpressionFlags();
	void skipJspBlockBody();
	void blankJspBlock();
	bool atScriptEndTag();
	bool takeScriptEndTag();

	WebLexerInput* input_ = nullptr;
	ANTLR_USE_NAMESPACE(std)ostream* errorOutput_ = &ANTLR_USE_NAMESPACE(std)cerr;
	int errorCount_ = 0;
	int lastType_ = 0;
	unsigned int slashMark_ = 0;
}

LBRACE  : '{' ;
RBRACE  : '}' ;
LPAREN  : '(' ;
RPAREN  : ')' ;
LBRACK  : '[' ;
RBRACK  : ']' ;
SEMIC   : ';' ;
COMMA   : ',' ;
INV     : '~' ;
QUE     : '?' ;
COLON   : ':' ;

SAME    : "===" ;
NSAME   : "!==" ;
SHU     : ">>>" ( options { greedy = true; } : '=' { $setType(SHUASS); } )? ;
SHLASS  : "<<=" ;
SHRASS  : ">>=" ;
LTE     : "<=" ;
GTE     : ">=" ;
EQ      : "==" ;
NEQ     : "!=" ;
INC     : "++" ;
DEC     : "--" ;
SHL     : "<<" ;
SHR     : ">>" ;
LAND    : "&&" ;
LOR     : "||" ;
ADDASS  : "+=" ;
SUBASS  : "-=" ;
MULASS  : "*=" ;
MODASS  : "%=" ;
ANDASS  : "&=" ;
ORASS   : "|=" ;
XORASS  : "^=" ;
DIVASS  : "/=" ;
LT_     : '<' ;
GT      : '>' ;
ADD     : '+' ;
SUB     : '-' ;
MUL     : '*' ;
MOD     : '%' ;
AND     : '&' ;
OR      : '|' ;
XOR     : '^' ;
NOT     : '!' ;
ASSIGN  : '=' ;
DIV     : '/' ;

// ".5" is a number; "." before anything else is a member access.
DOT
	:	'.'
		(	options { greedy = true; }
		:	( options { greedy = true; } : '0'..'9' )+ ( options { greedy = true; } : ExponentPart )?
			{ $setType(DecimalLiteral); }
		)?
	;

protected
ExponentPart
	:	('e' | 'E') ( options { greedy = true; } : '+' | '-' )? { takeDecimalDigits(); }
	;

WhiteSpace
	:	( options { greedy = true; } : '\t' | '\13' | '\f' | ' ' | '\240' )+
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// Line ends are tokens the script parser passes over; the input counts them.
EOL
	:	'\n'
	|	'\r' ( options { greedy = true; } : '\n' )?
	;

// An unterminated comment runs to the end of the input and is returned as a token.
MultiLineComment
	:	"/*" { if (takeBlockCommentBody()) $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// An end tag later on the line is comment text.
SingleLineComment
	:	"//" ( options { greedy = true; } : ~('\n' | '\r') )*
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// The text stays as written: an escaped identifier is no keyword.
Identifier
	options { testLiterals = true; }
	:	IdentifierStart ( options { greedy = true; } : IdentifierPart )*
	;

protected
IdentifierStart
	:	'a'..'z' | 'A'..'Z' | '$' | '_' | '\\' { takeIdentifierEscape(); }
	;

protected
IdentifierPart
	:	IdentifierStart | '0'..'9'
	;

HexIntegerLiteral
	:	'0' ('x' | 'X') { takeHexDigits(); }
	;

// "017" is octal and takes no fraction; "08" is two numbers; "1." is one.
DecimalLiteral
	options { generateAmbigWarnings = false; }
	:	'0' ( options { greedy = true; } : '0'..'7' )+ { $setType(OctalIntegerLiteral); }
	|	(	'0'
		|	'1'..'9' ( options { greedy = true; } : '0'..'9' )*
		)
		( options { greedy = true; } : '.' ( options { greedy = true; } : '0'..'9' )* )?
		( options { greedy = true; } : ExponentPart )?
	;

// Strings end at their line end at the latest.
StringLiteral
	:	'"' { takeStringBody('"'); }
	|	'\'' { takeStringBody('\''); }
	;

// Entered only where a "/" may open one, and only when a body byte and one more byte follow on
// the line: "/*" and "//" are comments. Brackets have no meaning: "/[/]/" ends at the second "/".
// Without its closing "/" the literal ends before the line end.
RegularExpressionLiteral
	:	{ areRegularExpressionsEnabled() }?
		'/' ( ~('\n' | '\r' | '*' | '/' | '\\') | BackslashSequence )
		( options { greedy = true; } : ~('\n' | '\r' | '/' | '\\') | BackslashSequence )*
		'/' { takeRegularExpressionFlags(); }
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		if (inputState->guessing != 0)
			throw;
		reportError(ex);
	}

protected
BackslashSequence
	:	'\\' ~('\n' | '\r')
	;

// "</script" and a blank, ">" or a JSP block close the script: the end tag is the token, JSP
// blocks inside it blanked. Any other "</" is a less-than whose "/" is read again.
SCRIPT_END2
	:	'<' { slashMark_ = mark(); } '/'
		{
			if (atScriptEndTag()) {
				takeScriptEndTag();
			} else {
				rewind(slashMark_);
				text.resize(text.size() - 1);
				$setType(LT_);
			}
		}
	;

// A JSP block inside a script is passed over like a blank.
JSP_CODE_BEGIN
	:	"<%" { skipJspBlockBody(); $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;
