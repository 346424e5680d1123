#include "classpath/ArchivedMethodCode.h"

#include <mutex>

namespace talvor {

const LocalVariableList* ArchivedMethodCode::localVariableList() const {
    // Readers may ask at once under the read lock; asked for rarely (a class's declaration text), so
    // one lock for every method is enough. The archive is read under it, once per class.
    static std::mutex reading;
    std::lock_guard<std::mutex> holder(reading);
    if (!resolved_) {
        resolved_ = true;
        code_ = class_->codeOf(index_);
    }
    return code_ ? code_->localVariableList() : nullptr;
}

} // namespace talvor
