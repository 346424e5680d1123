#pragma once

#include "core/ArrayBase.h"
#include "core/Object.h"
#include "core/RefCount.h"
#include "symbols/ClassDef.h"

namespace talvor {

// What a class read from a class file adds: its constant pool and nested-class records; and the
// local and anonymous classes declared in its code.
class ClassInfoBase : public ClassDef {
public:
    ClassInfoBase();
    ~ClassInfoBase() override;

    // Counted ClassInfo elements, in declaration order.
    ArrayBase localClasses;
    // The class file's constant pool; empty for classes from source and once the loader drops it.
    antlr_improved::RefCount<Object> constPool;
    // The InnerClasses records (their toString is the text listed in the declaration); null until set.
    ArrayBase innerClasses;
};

} // namespace talvor
