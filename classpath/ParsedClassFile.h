#pragma once

#include "core/RefCount.h"

#include <vector>

namespace talvor {

class ClassInfo;
class FieldInfo;
class MethodInfo;

// A class file read into a fresh class and the members it declares, before it joins the model.
struct ParsedClassFile {
    antlr_improved::RefCount<ClassInfo> cls;
    std::vector<antlr_improved::RefCount<FieldInfo>> fields;
    std::vector<antlr_improved::RefCount<MethodInfo>> methods;
};

} // namespace talvor
