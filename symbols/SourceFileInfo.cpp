#include "symbols/SourceFileInfo.h"

SourceFileInfo::SourceFileInfo() = default;
SourceFileInfo::~SourceFileInfo() = default;

SourceFileInfo* SourceFileInfo::getSourceFile() const {
    return const_cast<SourceFileInfo*>(this);
}
