/*
 * Feeds a shared, unchanging copy of an editor's text to a stream reader in chunks, copying the
 * next part whenever the buffer asks for more.
 */
#include "editors/EditorTextStream.h"

#include <algorithm>
#include <cstring>

namespace talvor {

EditorTextStream::EditorTextStream(std::shared_ptr<const std::string> text) : text_(std::move(text)) {
    buffer().setbuf(storage_.data(), static_cast<std::streamsize>(storage_.size()));
    buffer().setSource([this](char* destination, std::size_t room) -> std::ptrdiff_t {
        if (!text_)
            return 0;
        // At the end of the text the count is 0, the same answer a missing text gives.
        const std::size_t count = std::min(room, text_->size() - position_);
        std::memcpy(destination, text_->data() + position_, count);
        position_ += count;
        return static_cast<std::ptrdiff_t>(count);
    });
}

} // namespace talvor
