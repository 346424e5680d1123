// How an editor's text reaches the Java parse on a re-parse: copied into one string handed over
// in a string stream (what the program does), beside the same text read through a stream that
// pulls it in 4096-byte chunks with an 8-byte look-back (a chunked stream buffer over the snapshot,
// the form that avoids a copy of the text when the reader reads it piecewise). The Java parse
// driver lexes from the whole text in one piece, so the chunked stream still ends in one copy, made
// a byte at a time. Times the delivery alone and the whole re-parse (the model rebuilt), best of 5,
// on generated files of 10,000 and 100,000 lines, with the ratio chunked / copy.
//
// usage: bench-editor-text-delivery

#include "bench/BenchTiming.h"
#include "sourcemodel/JavaSourceFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

namespace talvor {

namespace {

// The chunked form: 4096 bytes of storage refilled from the snapshot, the last 8 read kept.
class ChunkedText : public std::streambuf {
public:
    explicit ChunkedText(std::string_view text) : text_(text) {
        setg(storage_.data(), storage_.data(), storage_.data());
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const std::size_t read = static_cast<std::size_t>(gptr() - eback());
        const std::size_t keep = std::min<std::size_t>(read, 8);
        std::memmove(storage_.data(), gptr() - keep, keep);
        const std::size_t count = std::min(storage_.size() - keep, text_.size() - position_);
        std::memcpy(storage_.data() + keep, text_.data() + position_, count);
        position_ += count;
        setg(storage_.data(), storage_.data() + keep, storage_.data() + keep + count);
        return count > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::array<char, 4096> storage_{};
};

std::string generated(int lines) {
    std::string text = "package bench;\n\npublic class Big {\n";
    for (int i = 0; text.size() < static_cast<std::size_t>(lines) * 40; ++i) {
        text += "    private int field" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
        text += "    public int get" + std::to_string(i) + "(int a) {\n";
        text += "        return field" + std::to_string(i) + " + a * 2;\n    }\n";
    }
    return text + "}\n";
}

// What the driver does with the stream: takes the whole text (JavaSourceParse::takeText).
std::size_t deliverCopied(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string taken = std::move(*in.rdbuf()).str();
    return taken.size();
}

std::size_t deliverChunked(std::string_view text) {
    ChunkedText buffer(text);
    std::istream in(&buffer);
    const std::string taken((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return taken.size();
}

} // namespace

} // namespace talvor

using namespace talvor;

int main() {
    std::printf("%-9s %14s %14s %7s %14s %14s %7s\n", "lines", "copy ms", "chunked ms", "ratio",
                "reparse copy", "reparse chunk", "ratio");
    for (const int lines : {10000, 100000}) {
        const std::string text = generated(lines);
        std::size_t sink = 0;
        const double copy = bench::bestSeconds([&] { sink += deliverCopied(text); }, 5);
        const double chunked = bench::bestSeconds([&] { sink += deliverChunked(text); }, 5);
        JavaSourceFile file;
        file.setPath(String("/bench/Big.java")); // a re-parse names the file it reads
        const double parseCopy = bench::bestSeconds(
            [&] {
                std::istringstream in{std::string(text)};
                file.parseEditorText(in, 4, nullptr, 0, 0);
            },
            5);
        const double parseChunked = bench::bestSeconds(
            [&] {
                ChunkedText buffer(text);
                std::istream in(&buffer);
                file.parseEditorText(in, 4, nullptr, 0, 0);
            },
            5);
        std::printf("%-9d %14.3f %14.3f %7.2f %14.1f %14.1f %7.3f\n", lines, copy * 1000, chunked * 1000,
                    chunked / copy, parseCopy * 1000, parseChunked * 1000, parseChunked / parseCopy);
        if (sink == 0)
            return 1;
    }
    return 0;
}
