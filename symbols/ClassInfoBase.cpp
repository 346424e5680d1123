#include "symbols/ClassInfoBase.h"

namespace talvor {

ClassInfoBase::ClassInfoBase() : localClasses(ArrayBase::withSize(0)) {}

ClassInfoBase::~ClassInfoBase() {
    // Local classes held elsewhere (a change set, a view) must not point back at a dead class.
    for (int i = 0; i < localClasses.size(); ++i) {
        antlr_improved::RefCount<CodeUnit> local(localClasses.at(i));
        if (local && local->owner == this)
            local->owner = nullptr;
    }
}

} // namespace talvor
