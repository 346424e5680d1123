#pragma once

#include <antlr/LexerSharedInputState.hpp>

#include <array>
#include <cstddef>
#include <string>

namespace talvor {

// The bytes of one page, read by its markup lexer and its script lexer in turn: what one
// consumes is gone for the other, and the line, the column and the consumed-byte count go on from
// where the other stopped. Every consumed line end counts ("\r\n" as one); a tab moves to the next
// tab stop; UTF-8 continuation bytes keep their lead byte's column. A rewind restores the position
// with its line, column and count.
class WebLexerInput : public antlr::LexerInputState {
public:
    static constexpr int kEndOfInput = -1;

    explicit WebLexerInput(std::string text);

    // A shared state over `text`, for building both lexers on.
    static antlr::LexerSharedInputState make(std::string text);
    // The input behind a lexer's state; throws std::logic_error for a state of another kind.
    static WebLexerInput& of(const antlr::LexerSharedInputState& state);

    // The byte i places ahead (1 = next), 0 to 255, or kEndOfInput.
    int la(unsigned int i) const {
        const std::size_t at = position_ + i - 1;
        return at < text_.size() ? static_cast<unsigned char>(text_[at]) : kEndOfInput;
    }
    // Takes the next byte; nothing at the end of the input.
    void consume() {
        if (position_ < text_.size())
            step(static_cast<unsigned char>(text_[position_]));
    }
    // Takes markup text: every byte up to a double quote, "<", ">", a byte 0 to 2 or the end.
    void skipPlainText();
    // Takes bytes while `keep(byte)` holds; answers where they began in text(), for a caller that
    // keeps them.
    template <class Keep>
    std::size_t takeWhile(Keep keep) {
        const std::size_t from = position_;
        while (position_ < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[position_]);
            if (!keep(c))
                break;
            step(c);
        }
        return from;
    }

    unsigned int mark();
    void rewind(unsigned int mark);

    // Bytes consumed since the start (a byte order mark is not counted).
    std::size_t consumedCount() const { return position_ - start_; }
    // The index of the next byte in text().
    std::size_t position() const { return position_; }
    bool atEnd() const { return position_ >= text_.size(); }
    const std::string& text() const { return text_; }

    int tabWidth() const { return tabWidth_; }
    void setTabWidth(int width) { tabWidth_ = width > 0 ? width : 8; }

private:
    // Takes the byte c at the position, moving line and column.
    void step(unsigned char c) {
        ++position_;
        if (c == '\n') {
            ++line;
            column = 1;
        } else if (c == '\r') {
            // "\r\n" is one line end: the '\n' counts it.
            if (position_ < text_.size() && text_[position_] == '\n') {
                ++column;
            } else {
                ++line;
                column = 1;
            }
        } else if (c == '\t') {
            column = ((column - 1) / tabWidth_ + 1) * tabWidth_ + 1;
        } else if (c < 0x80 || c > 0xBF) {
            ++column;
        }
    }

    struct Mark {
        std::size_t position = 0;
        int line = 1;
        int column = 1;
    };
    // Marks live only while their rule runs, and rules nest shallowly: a short ring serves them.
    static constexpr unsigned int kMarkRing = 64;

    std::string text_;
    std::size_t start_ = 0;
    std::size_t position_ = 0;
    int tabWidth_ = 8;
    std::array<Mark, kMarkRing> marks_{};
    unsigned int nextMark_ = 0;
};

} // namespace talvor
