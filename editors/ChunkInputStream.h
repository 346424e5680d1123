#pragma once

#include "editors/ChunkStreamBuf.h"

#include <istream>

// An input stream over one ChunkStreamBuf; its owner gives the storage and the source.
namespace talvor {

class ChunkInputStream : public std::istream {
public:
    ChunkInputStream() : std::istream(nullptr) { rdbuf(&buffer_); }
    ChunkInputStream(const ChunkInputStream&) = delete;
    ChunkInputStream& operator=(const ChunkInputStream&) = delete;

    ChunkStreamBuf& buffer() { return buffer_; }

private:
    ChunkStreamBuf buffer_;
};

} // namespace talvor
