// The markup lexer of pages (HTML, JSP): start and end tags, script start tags, declarations,
// marked sections and JSP blocks outside tags become tokens; text, comments (JSP comments too) and
// processing instructions are passed over. Malformed markup is reported into the parse's error
// list and never stops the lexer: in filter mode a failed rule is undone and UNMATCHED_INPUT takes
// the input instead.
// It reads the page's shared input (WebLexerInput) in turn with the script lexer.

header "pre_include_hpp" {
#include "parsers/web/WebLexerInput.h"
#include "symbols/ParseError.h"

#include <list>
}

header "post_include_cpp" {
#include "parsers/java/JavaToken.h"
#include "parsers/web/JspBlockScan.h"

#include <antlr/NoViableAltForCharException.hpp>
#include <antlr/RecognitionException.hpp>
#include <antlr/SemanticException.hpp>

#include <cstdio>

namespace talvor {

namespace {

bool isNameStart(int c)
{
	return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool isNameChar(int c)
{
	return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool isBlank(int c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character as the diagnostics name it: quoted when printable, else its code, "EOF" at the end.
ANTLR_USE_NAMESPACE(std)string charName(int c)
{
	if (c == WebLexerInput::kEndOfInput)
		return "EOF";
	if (c >= 0x20 && c < 0x7F)
		return ANTLR_USE_NAMESPACE(std)string("'") + static_cast<char>(c) + "'";
	char code[8];
	ANTLR_USE_NAMESPACE(std)snprintf(code, sizeof code, "0x%02X", c);
	return code;
}

bool isScriptName(const ANTLR_USE_NAMESPACE(std)string& text, ANTLR_USE_NAMESPACE(std)size_t at)
{
	static const char kName[] = "script";
	for (ANTLR_USE_NAMESPACE(std)size_t i = 0; i < 6; ++i) {
		if (at + i >= text.size())
			return false;
		char c = text[at + i];
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char>(c + ('a' - 'A'));
		if (c != kName[i])
			return false;
	}
	return at + 6 == text.size() || !isNameChar(static_cast<unsigned char>(text[at + 6]));
}

} // namespace

WebLexerInput& HTMLLexer::input()
{
	if (input_ == nullptr) {
		input_ = &WebLexerInput::of(inputState);
		setTokenObjectFactory(&JavaToken::factory);
	}
	return *input_;
}

int HTMLLexer::LA(unsigned int i)
{
	return input().la(i);
}

void HTMLLexer::consume()
{
	WebLexerInput& in = input();
	const int c = in.la(1);
	if (c == WebLexerInput::kEndOfInput)
		return;
	if (inputState->guessing == 0 && saveConsumedInput)
		text.push_back(static_cast<char>(c));
	in.consume();
}

unsigned int HTMLLexer::mark()
{
	return input().mark();
}

void HTMLLexer::rewind(unsigned int pos)
{
	input().rewind(pos);
}

void HTMLLexer::reportError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex)
{
	if (errors_ == nullptr)
		return;
	const int c = LA(1);
	const ANTLR_USE_NAMESPACE(std)string at(1, static_cast<char>(c == WebLexerInput::kEndOfInput ? 0xFF : c));
	ANTLR_USE_NAMESPACE(std)string message = ex.getMessage();
	if (dynamic_cast<const ANTLR_USE_NAMESPACE(antlr)NoViableAltForCharException*>(&ex) != nullptr)
		message = "unexpected char: " + charName(c);
	errors_->emplace_back(ParseError::makeToken(at, ex.getLine(), ex.getColumn()), message);
}

void HTMLLexer::report(const char* message)
{
	reportError(ANTLR_USE_NAMESPACE(antlr)RecognitionException(message, getFilename(), getLine(), getColumn()));
}

void HTMLLexer::saveTagStart()
{
	tagStartLine_ = inputState->tokenStartLine;
	tagStartColumn_ = inputState->tokenStartColumn;
}

template <class Keep>
void HTMLLexer::keepWhile(Keep keep)
{
	// Runs of ordinary bytes go into the token text in one piece; the test is inlined, not
	// called through a pointer per byte.
	WebLexerInput& in = input();
	const ANTLR_USE_NAMESPACE(std)size_t from = in.takeWhile(keep);
	if (saveConsumedInput)
		text.append(in.text(), from, in.position() - from);
}

void HTMLLexer::takeNameChars()
{
	keepWhile([](unsigned char c) { return isNameChar(c); });
}

bool HTMLLexer::takeString()
{
	const int quote = LA(1);
	consume();
	if (quote == '"')
		keepWhile([](unsigned char c) { return c != '"'; });
	else
		keepWhile([](unsigned char c) { return c != '\''; });
	if (LA(1) != quote)
		return false; // the input ended inside the string
	consume();
	return true;
}

bool HTMLLexer::takeTagItems(bool blankJsp)
{
	// Up to "<" or ">"; a ">" in quotes is text. Blanked JSP blocks keep the tag's length. False
	// when a quoted string or a JSP block ran to the end of the input.
	for (;;) {
		const int c = LA(1);
		if (c == '<' && LA(2) == '%') {
			if (!takeJspBlock(blankJsp))
				return false;
		} else if (c == '"' || c == '\'') {
			if (!takeString())
				return false;
		} else if (c == '<' || c == '>' || c == WebLexerInput::kEndOfInput || c < 3) {
			return true;
		} else {
			keepWhile([](unsigned char b) { return b != '<' && b != '>' && b != '"' && b != '\'' && b >= 3; });
		}
	}
}

bool HTMLLexer::takeJspBlock(bool blank)
{
	// At "<%".
	JspBlockScan::Result result;
	if (blank) {
		result = JspBlockScan::skipBlanked(*this, text, input());
	} else if (LA(3) == WebLexerInput::kEndOfInput || LA(4) == WebLexerInput::kEndOfInput) {
		result = JspBlockScan::Result::TooShort;
	} else {
		consume();
		consume();
		result = JspBlockScan::skipBody(*this);
	}
	switch (result) {
	case JspBlockScan::Result::Closed:
		return true;
	case JspBlockScan::Result::MissingEnd:
		report("missing '%>'");
		return false;
	case JspBlockScan::Result::MissingCommentEnd:
		report("missing '--%>'");
		return false;
	case JspBlockScan::Result::TooShort:
		break;
	}
	return false;
}

int HTMLLexer::finishTag(bool endTag)
{
	// After "<" and the first byte of the name, or after "</".
	bool named = true;
	if (endTag) {
		if (isNameStart(LA(1)))
			consume();
		else {
			report("expecting a NAME");
			named = false;
		}
	}
	takeNameChars();
	const bool script = !endTag && isScriptName(text, 1); // the text starts at this tag's "<"
	if (!takeTagItems(true))
		return named ? GENERIC_TAG : ANTLR_USE_NAMESPACE(antlr)Token::SKIP; // silently ended
	if (LA(1) == '>')
		consume();
	else
		report("missing '>'");
	if (!named)
		return ANTLR_USE_NAMESPACE(antlr)Token::SKIP;
	return script ? OSCRIPT_TAG : GENERIC_TAG;
}

void HTMLLexer::finishComment()
{
	// After "<!-".
	if (LA(1) == '-')
		consume();
	else {
		report("expecting a '-'");
		consume();
	}
	for (;;) {
		const int c = LA(1);
		if (c == '-' && LA(2) == '-' && LA(3) == '>') {
			consume();
			consume();
			consume();
			return;
		}
		if (c == WebLexerInput::kEndOfInput) {
			report("missing '-->'");
			return;
		}
		if (c == '<' && LA(2) == '%') {
			if (!takeJspBlock(false))
				consume();
		} else if (c == '-' || c == '<') {
			consume();
		} else {
			keepWhile([](unsigned char b) { return b != '-' && b != '<'; });
		}
	}
}

void HTMLLexer::finishDeclaration()
{
	// After "<!" and the first byte of the name.
	takeNameChars();
	if (!takeTagItems(false))
		return;
	if (LA(1) == '>')
		consume();
	else
		report("missing '>'");
}

void HTMLLexer::finishMarkedSection()
{
	// After "<![": any marked section ends at the first "]]>".
	for (;;) {
		const int c = LA(1);
		if (c == ']' && LA(2) == ']' && LA(3) == '>') {
			consume();
			consume();
			consume();
			return;
		}
		if (c == WebLexerInput::kEndOfInput) {
			report("missing ']]>'");
			return;
		}
		consume();
	}
}

void HTMLLexer::finishProcessingInstruction()
{
	// After "<?".
	if (isNameStart(LA(1)))
		takeNameChars();
	else
		report("expecting a NAME");
	const int c = LA(1);
	if (isBlank(c)) {
		for (;;) {
			const int next = LA(1);
			if (next == WebLexerInput::kEndOfInput || (next == '?' && LA(2) == '>'))
				break;
			if (next == '<' && LA(2) == '%') {
				if (!takeJspBlock(false))
					consume();
			} else {
				consume();
			}
		}
	} else if (c != '?') {
		// The rest is read as text.
		report("expecting a whitespace");
		return;
	}
	if (LA(1) == '?' && LA(2) == '>') {
		consume();
		consume();
	} else {
		report("missing '?>'");
	}
}

void HTMLLexer::takeUnmatched()
{
	const int c = LA(1);
	if (c == '<') {
		// A "<" that begins no known construct: the wrong tag runs to the next "<", or through the
		// next ">" when that comes first.
		// Both rules that fail out at a "<" saved its place.
		const ANTLR_USE_NAMESPACE(std)size_t from = input().position();
		consume();
		for (;;) {
			const int next = LA(1);
			if (next == '<' && LA(2) == '%') {
				if (!takeJspBlock(false))
					consume();
			} else if (next == '<' || next == '>' || next == WebLexerInput::kEndOfInput || next < 3) {
				break;
			} else {
				consume();
			}
		}
		if (LA(1) == '>')
			consume();
		const ANTLR_USE_NAMESPACE(std)string wrong = input().text().substr(from, input().position() - from);
		ANTLR_USE_NAMESPACE(std)string shown = wrong;
		if (shown.size() > 25)
			shown = shown.substr(0, 15) + "..." + shown.substr(shown.size() - 7);
		if (errors_ != nullptr)
			errors_->emplace_back(ParseError::makeToken(wrong, tagStartLine_, tagStartColumn_), "Wrong tag: " + shown);
		return;
	}
	if (c == WebLexerInput::kEndOfInput || c < 3)
		throw ANTLR_USE_NAMESPACE(antlr)NoViableAltForCharException(c, getFilename(), getLine(), getColumn());
	report(("unexpected char: " + charName(c)).c_str());
	if (c == '\r' && LA(2) == '\n')
		consume();
	consume();
}

} // namespace talvor
}

options {
	language = "Cpp";
	namespace = "talvor";
}

class HTMLLexer extends Lexer;

options {
	importVocab = HTMLVocab;
	exportVocab = HTML;
	k = 4;
	charVocabulary = '\3'..'\377';
	caseSensitive = true;
	caseSensitiveLiterals = true;
	testLiterals = false;
	filter = UNMATCHED_INPUT;
	defaultErrorHandler = false;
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
	// Appends a diagnostic to the error list: the look-ahead byte (0xFF at the end) at the
	// error's place, with its message.
	void reportError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex) override;

	// Where diagnostics go; null drops them. The list must outlive the lexer's use.
	void setErrorList(ANTLR_USE_NAMESPACE(std)list<ParseError>* errors) { errors_ = errors; }

private:
	WebLexerInput& input();
	void report(const char* message);
	void saveTagStart();
	void takeNameChars();
	template <class Keep>
	void keepWhile(Keep keep);
	bool takeString();
	bool takeTagItems(bool blankJsp);
	bool takeJspBlock(bool blank);
	int finishTag(bool endTag);
	void finishComment();
	void finishDeclaration();
	void finishMarkedSection();
	void finishProcessingInstruction();
	void takeUnmatched();

	WebLexerInput* input_ = nullptr;
	ANTLR_USE_NAMESPACE(std)list<ParseError>* errors_ = nullptr;
	// Where the last comment, declaration, processing instruction, JSP block or stray "<" began.
	int tagStartLine_ = 1;
	int tagStartColumn_ = 1;
}

COMMENT
	:	"<!-" { saveTagStart(); finishComment(); $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

OTHER_TAGS
	:	"<!" NameStart { saveTagStart(); finishDeclaration(); }
	|	"<![" { saveTagStart(); finishMarkedSection(); }
	;

GENERIC_TAG
	:	'<'
		(	NameStart { $setType(finishTag(false)); }
		|	'/' { $setType(finishTag(true)); }
		)
	;

// A JSP block outside tags is a token of its own, whole ("<%", "<%=", "<%!", "<%@"), for the tag
// tree; a JSP comment ("<%--") is passed over.
JSP_CODE_BEGIN
	:	"<%"
		{
			saveTagStart();
			if (LA(1) == WebLexerInput::kEndOfInput || LA(2) == WebLexerInput::kEndOfInput)
				throw ANTLR_USE_NAMESPACE(antlr)SemanticException("a JSP block needs two more characters");
			const bool comment = LA(1) == '-' && LA(2) == '-';
			switch (JspBlockScan::skipBody(*this)) {
			case JspBlockScan::Result::MissingEnd:
				report("missing '%>'");
				break;
			case JspBlockScan::Result::MissingCommentEnd:
				report("missing '--%>'");
				break;
			default:
				break;
			}
			if (comment)
				$setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP);
		}
	;

PI_TAG
	:	"<?" { saveTagStart(); finishProcessingInstruction(); $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// A "<" that begins nothing else fails here, and UNMATCHED_INPUT reports it as a wrong tag.
UNCLOSED_TAG
	:	'<' { saveTagStart(); throw ANTLR_USE_NAMESPACE(antlr)SemanticException("false"); }
	;

PCDATA
	:	~('"' | '<' | '>') { input().skipPlainText(); $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

protected
NameStart
	:	':' | 'A'..'Z' | '_' | 'a'..'z' | '\200'..'\377'
	;

protected
UNMATCHED_INPUT
	:	{ takeUnmatched(); }
	;
