#include "classpath/ArchivedMethodCode.h"

#include <mutex>

namespace talvor {

const LocalVariableList* ArchivedMethodCode::localVariableList() const {
    // Readers may ask at once under the read lock; asked for rarely (a class's declaration text), so
    // one lock for every method is enough. The archive is read under it, once per class.
    static std::mutex reading;
    std::lock_guard<std::mutex> holder(reading);
    if (class_) {
        // The list outlives the record it was made from, which is let go here.
        const antlr_improved::RefCount<CodeInfo> code = class_->codeOf(index_);
        if (code && code->localVariableList() != nullptr)
            const_cast<ArchivedMethodCode*>(this)->localVariables = code->localVariables;
        class_.reset();
    }
    return localVariables.get();
}

} // namespace talvor
