#pragma once

#include "editors/ChunkInputStream.h"

#include <array>
#include <memory>
#include <string>

// The input stream a parse of an editor's text reads: the text as the UI thread took it (a snapshot,
// so a worker reads it while the user goes on typing), in chunks of 4096 bytes.
namespace talvor {

class EditorTextStream : public ChunkInputStream {
public:
    static constexpr std::size_t kChunk = 4096;

    explicit EditorTextStream(std::shared_ptr<const std::string> text);

private:
    std::shared_ptr<const std::string> text_;
    std::size_t position_ = 0;
    std::array<char, kChunk> storage_{};
};

} // namespace talvor
