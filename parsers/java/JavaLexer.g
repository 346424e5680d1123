// The Java lexer: bytes of one source file in, typed tokens with text, line and column out.
// Token numbers come from the pinned vocabulary (JavaVocabTokenTypes.txt); this grammar may not add
// any: every lexer rule below is named after a token of that vocabulary.

header "post_include_cpp" {
#include "parsers/java/JavaToken.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool isLineEnd(int c)
{
	return c == '\n' || c == '\r';
}

// The byte classes of the runs the rules below take in one loop (the vocabulary starts at 3).
bool isBlank(unsigned char c)
{
	return c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r';
}

bool isInLineComment(unsigned char c)
{
	return c >= 3 && c != '\n' && c != '\r';
}

bool isInBlockComment(unsigned char c)
{
	return c >= 3 && c != '*' && c != '\r';
}

} // namespace

void JavaLexer::takeSource(ANTLR_USE_NAMESPACE(std)string text)
{
	source_ = ANTLR_USE_NAMESPACE(std)move(text);
	position_ = 0;
	sourceReady();
}

void JavaLexer::loadSource()
{
	// The whole input is taken once: every later look-ahead is an index into it, where the
	// runtime's buffer would cost a stream read and a queue update per byte.
	ANTLR_USE_NAMESPACE(antlr)InputBuffer& input = inputState->getInput();
	for (int c = input.getChar(); c != EOF_CHAR; c = input.getChar())
		source_.push_back(static_cast<char>(c));
	sourceReady();
}

void JavaLexer::sourceReady()
{
	sourceLoaded_ = true;
	setTokenObjectFactory(&JavaToken::factory);
	// A UTF-8 byte order mark is not part of the source.
	static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
	if (source_.size() >= 3 && ANTLR_USE_NAMESPACE(std)equal(kByteOrderMark, kByteOrderMark + 3, source_.begin(),
			[](unsigned char mark, char c) { return mark == static_cast<unsigned char>(c); }))
		position_ = 3;
}

int JavaLexer::LA(unsigned int i)
{
	if (!sourceLoaded_)
		loadSource();
	const ANTLR_USE_NAMESPACE(std)size_t at = position_ + i - 1;
	return at < source_.size() ? static_cast<unsigned char>(source_[at]) : EOF_CHAR;
}

void JavaLexer::consume()
{
	const int c = LA(1);
	if (c == EOF_CHAR)
		return; // recovery may ask to consume past the end: nothing to take
	if (inputState->guessing == 0) {
		if (saveConsumedInput)
			text.push_back(static_cast<char>(c)); // the runtime's append() is a string replace
		if (c == '\t') {
			tab();
		} else if (c == '\n') {
			newline();
		} else if (c == '\r') {
			// "\r\n" is one line end: the '\n' counts it.
			if (LA(2) == '\n')
				++inputState->column;
			else
				newline();
		} else if (c < 0x80 || c > 0xBF) {
			++inputState->column; // UTF-8 continuation bytes share the column of their lead byte
		}
	}
	++position_;
}

unsigned int JavaLexer::mark()
{
	return static_cast<unsigned int>(position_);
}

void JavaLexer::rewind(unsigned int pos)
{
	position_ = pos;
}

void JavaLexer::recoverLiteral(int quote)
{
	// The literal goes on to its closing quote, but never past the end of its line.
	for (;;) {
		const int c = LA(1);
		if (c == EOF_CHAR || isLineEnd(c))
			return;
		consume();
		if (c == quote)
			return;
		if (c == '\\' && LA(1) != EOF_CHAR && !isLineEnd(LA(1)))
			consume();
	}
}

void JavaLexer::consumeRun(bool (*inRun)(unsigned char c))
{
	// Blanks, comment bodies: matching them byte by byte through their rules was most of the
	// lexer's time.
	const ANTLR_USE_NAMESPACE(std)size_t start = position_;
	ANTLR_USE_NAMESPACE(std)size_t at = start;
	for (; at < source_.size(); ++at) {
		const unsigned char c = static_cast<unsigned char>(source_[at]);
		if (!inRun(c))
			break;
		if (c == '\t') {
			tab();
		} else if (c == '\n') {
			newline();
		} else if (c == '\r') {
			if (at + 1 < source_.size() && source_[at + 1] == '\n')
				++inputState->column;
			else
				newline();
		} else if (c < 0x80 || c > 0xBF) {
			++inputState->column;
		}
	}
	if (saveConsumedInput)
		text.append(source_, start, at - start);
	position_ = at;
}

void JavaLexer::skipBadByte()
{
	const int c = LA(1);
	if (c != EOF_CHAR && !isLineEnd(c))
		consume();
}

namespace {

// The generated keyword table as a hash table, with the lengths and first bytes that can match:
// most identifiers are rejected without a lookup.
struct KeywordTable {
	template <class Literals>
	explicit KeywordTable(const Literals& literals)
	{
		for (const auto& [word, type] : literals) {
			types.emplace(word, type);
			shortest = ANTLR_USE_NAMESPACE(std)min(shortest, word.size());
			longest = ANTLR_USE_NAMESPACE(std)max(longest, word.size());
			firstBytes[static_cast<unsigned char>(word[0])] = true;
		}
	}

	ANTLR_USE_NAMESPACE(std)unordered_map<ANTLR_USE_NAMESPACE(std)string, int> types;
	ANTLR_USE_NAMESPACE(std)size_t shortest = ~ANTLR_USE_NAMESPACE(std)size_t{0};
	ANTLR_USE_NAMESPACE(std)size_t longest = 0;
	bool firstBytes[256] = {};
};

} // namespace

int JavaLexer::testLiteralsTable(int ttype) const
{
	static const KeywordTable keywords(literals);
	if (text.size() < keywords.shortest || text.size() > keywords.longest ||
			!keywords.firstBytes[static_cast<unsigned char>(text[0])])
		return ttype;
	const auto found = keywords.types.find(text);
	return found != keywords.types.end() ? found->second : ttype;
}

bool JavaLexer::isFloatSuffix(const ANTLR_USE_NAMESPACE(antlr)RefToken& suffix)
{
	return suffix && suffix->getText().find_first_of("fF") != ANTLR_USE_NAMESPACE(std)string::npos;
}
}

options {
	language = "Cpp";
}

class JavaLexer extends Lexer;

options {
	importVocab = JavaVocab;
	exportVocab = Java;
	k = 4;
	charVocabulary = '\3'..'\377';
	caseSensitive = true;
	caseSensitiveLiterals = true;
	testLiterals = false;
	defaultErrorHandler = true;
}

{
public:
	// Lexes `text` instead of the input the lexer was made with; call before the first token.
	void takeSource(ANTLR_USE_NAMESPACE(std)string text);
	int LA(unsigned int i) override;
	int testLiteralsTable(int ttype) const override;
	// Counts every consumed byte: tab stops, UTF-8 characters as one column, every line end.
	void consume() override;
	unsigned int mark() override;
	void rewind(unsigned int pos) override;

private:
	void loadSource();
	void sourceReady();
	void recoverLiteral(int quote);
	void skipBadByte();
	// Takes the bytes from LA(1) on while `inRun` holds, each counted as consume() counts it.
	void consumeRun(bool (*inRun)(unsigned char c));
	static bool isFloatSuffix(const ANTLR_USE_NAMESPACE(antlr)RefToken& suffix);

	ANTLR_USE_NAMESPACE(std)string source_;
	ANTLR_USE_NAMESPACE(std)size_t position_ = 0;
	bool sourceLoaded_ = false;
}

LPAREN      : '(' ;
RPAREN      : ')' ;
LBRACK      : '[' ;
RBRACK      : ']' ;
LCURLY      : '{' ;
RCURLY      : '}' ;
COLON       : ':' ;
COMMA       : ',' ;
SEMI        : ';' ;
QUESTION    : '?' ;
AT          : '@' ;
BNOT        : '~' ;
ASSIGN      : '=' ;
EQUAL       : "==" ;
LNOT        : '!' ;
NOT_EQUAL   : "!=" ;
DIV         : '/' ;
DIV_ASSIGN  : "/=" ;
PLUS        : '+' ;
PLUS_ASSIGN : "+=" ;
INC         : "++" ;
MINUS       : '-' ;
MINUS_ASSIGN: "-=" ;
DEC         : "--" ;
STAR        : '*' ;
STAR_ASSIGN : "*=" ;
MOD         : '%' ;
MOD_ASSIGN  : "%=" ;
SR          : ">>" ;
SR_ASSIGN   : ">>=" ;
BSR         : ">>>" ;
BSR_ASSIGN  : ">>>=" ;
GE          : ">=" ;
GT          : ">" ;
SL          : "<<" ;
SL_ASSIGN   : "<<=" ;
LE          : "<=" ;
LT_         : '<' ;
BXOR        : '^' ;
BXOR_ASSIGN : "^=" ;
BOR         : '|' ;
BOR_ASSIGN  : "|=" ;
LOR         : "||" ;
BAND        : '&' ;
BAND_ASSIGN : "&=" ;
LAND        : "&&" ;

// Line ends are counted by consume(), so no rule calls newline() for them.
WS
	:	(	' ' { consumeRun(isBlank); }
		|	'\t' { consumeRun(isBlank); }
		|	'\f'
		|	(	options { generateAmbigWarnings = false; }
			:	"\r\n"
			|	'\r'
			|	'\n'
			)
		)+
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

SL_COMMENT
	:	"//"
		(~('\n'|'\r') { consumeRun(isInLineComment); })*
		(	'\n'
		|	'\r' ( options { greedy = true; } : '\n' )?
		|	// A comment that ends the file still ends its line.
			{ if (LA(1) == EOF_CHAR) newline(); }
		)
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// An unclosed comment takes the rest of the input and reaches the parser as ML_COMMENT.
ML_COMMENT
	:	"/*"
		(	options { generateAmbigWarnings = false; }
		:	{ LA(2) != '/' }? '*'
		|	"\r\n"
		|	'\r'
		|	'\n'
		|	~('*'|'\n'|'\r') { consumeRun(isInBlockComment); }
		)*
		"*/"
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// Character and string literals end at the end of their line: a missing quote costs only that line.
CHAR_LITERAL
	:	'\'' ( ESC | ~('\''|'\\'|'\n'|'\r') ) '\''
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
		recoverLiteral('\'');
	}

STRING_LITERAL
	:	'"' ( ESC | ~('"'|'\\'|'\n'|'\r') )* '"'
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
		recoverLiteral('"');
	}

protected
ESC
	:	'\\'
		(	'n'
		|	'r'
		|	't'
		|	'b'
		|	'f'
		|	'"'
		|	'\''
		|	'\\'
		|	('u')+ HEX_DIGIT HEX_DIGIT HEX_DIGIT HEX_DIGIT
		|	'0'..'3'
			(	options { warnWhenFollowAmbig = false; }
			:	'0'..'7'
				(	options { warnWhenFollowAmbig = false; }
				:	'0'..'7'
				)?
			)?
		|	'4'..'7'
			(	options { warnWhenFollowAmbig = false; }
			:	'0'..'7'
			)?
		)
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
		skipBadByte();
	}

protected
HEX_DIGIT
	:	('0'..'9'|'A'..'F'|'a'..'f')
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
		skipBadByte();
	}

IDENT
	options { testLiterals = true; }
	:	('a'..'z'|'A'..'Z'|'_'|'$'|'\200'..'\377')
		('a'..'z'|'A'..'Z'|'_'|'0'..'9'|'$'|'\200'..'\377')*
	;

// Numbers, and the '.' and '...' tokens that start like them.
NUM_INT
	{
		bool isDecimal = false;
		ANTLR_USE_NAMESPACE(antlr)RefToken suffix;
	}
	:	'.' { _ttype = DOT; }
		(	{ LA(2) == '.' }? '.' '.' { _ttype = TRIPLE_DOT; }
		|	('0'..'9')+ (EXPONENT)? (f1:FLOAT_SUFFIX { suffix = f1; })?
			{ _ttype = isFloatSuffix(suffix) ? NUM_FLOAT : NUM_DOUBLE; }
		)?
	|	(	'0' { isDecimal = true; }
			(	('x'|'X')
				(	options { warnWhenFollowAmbig = false; }
				:	HEX_DIGIT
				)+
			|	(('0'..'9')+ ('.'|EXPONENT|FLOAT_SUFFIX)) => ('0'..'9')+
			|	('0'..'7')+
			)?
		|	('1'..'9') ('0'..'9')* { isDecimal = true; }
		)
		(	('l'|'L') { _ttype = NUM_LONG; }
		|	{ isDecimal }?
			(	'.' ('0'..'9')* (EXPONENT)? (f2:FLOAT_SUFFIX { suffix = f2; })?
			|	EXPONENT (f3:FLOAT_SUFFIX { suffix = f3; })?
			|	f4:FLOAT_SUFFIX { suffix = f4; }
			)
			{ _ttype = isFloatSuffix(suffix) ? NUM_FLOAT : NUM_DOUBLE; }
		)?
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		// "0x" without digits: the token ends where the digits should be.
		reportError(ex);
	}

// A missing exponent digit ends the number there rather than skipping text.
protected
EXPONENT
	:	('e'|'E') ('+'|'-')? ('0'..'9')+
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
	}

protected
FLOAT_SUFFIX
	:	'f' | 'F' | 'd' | 'D'
	;
