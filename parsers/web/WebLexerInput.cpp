/*
 * Holds one page's bytes and the reading position that two lexers share through a single ANTLR
 * input state. make wraps the text in such a state, and of gets the typed object back from it.
 * Position, line and column belong together, so mark and rewind save and restore the three as a
 * unit.
 */
#include "parsers/web/WebLexerInput.h"

#include <antlr/InputBuffer.hpp>

#include <stdexcept>
#include <utility>

namespace talvor {

namespace {

// The runtime's input state wants a character buffer; ours is never read through it.
class NoInputBuffer : public antlr::InputBuffer {
public:
    int getChar() override { return EOF; }
};

} // namespace

WebLexerInput::WebLexerInput(std::string text)
    : antlr::LexerInputState(new NoInputBuffer), text_(std::move(text)) {
    // A UTF-8 byte order mark is not part of the page.
    if (text_.size() >= 3 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start_ = position_ = 3;
}

antlr::LexerSharedInputState WebLexerInput::make(std::string text) {
    return antlr::LexerSharedInputState(new WebLexerInput(std::move(text)));
}

WebLexerInput& WebLexerInput::of(const antlr::LexerSharedInputState& state) {
    auto* input = dynamic_cast<WebLexerInput*>(state.get());
    if (input == nullptr)
        throw std::logic_error("web lexers read a WebLexerInput only");
    return *input;
}

void WebLexerInput::skipPlainText() {
    const std::size_t size = text_.size();
    while (position_ < size) {
        const unsigned char c = static_cast<unsigned char>(text_[position_]);
        if (c == '"' || c == '<' || c == '>' || c < 3)
            return;
        if (c == '\n' || c == '\r' || c == '\t') {
            step(c);
        } else {
            ++position_;
            // A continuation byte, 0x80 to 0xBF, adds no column: "é" is the bytes C3 A9 and counts
            // once.
            if (c < 0x80 || c > 0xBF)
                ++column;
        }
    }
}

unsigned int WebLexerInput::mark() {
    const unsigned int id = nextMark_++;
    // The ids keep growing while the slots repeat, so mark 64 overwrites mark 0.
    marks_[id % kMarkRing] = Mark{position_, line, column};
    return id;
}

void WebLexerInput::rewind(unsigned int id) {
    // With nextMark_ at 65, id 1 is still kept (65 - 1 = 64), while id 0 has lost its slot and
    // throws.
    if (nextMark_ - id <= kMarkRing && id < nextMark_) {
        const Mark& m = marks_[id % kMarkRing];
        position_ = m.position;
        line = m.line;
        column = m.column;
        return;
    }
    throw std::logic_error("web lexer: rewind to a mark no longer kept");
}

} // namespace talvor
