#pragma once

#include "sourcemodel/JavaSourceFile.h"

namespace talvor {

// The Java model of a JSP page's code (PageJavaText): parsed against its project's package index
// like a Java file, but its class is filed in no package, so no other file ever sees it.
class PageJavaSource : public JavaSourceFile {
protected:
    ClassRef fileInPackage(const ClassRef&) override { return ClassRef(); }
};

} // namespace talvor
