/*
 * Maps a file name to a kind of source model, creates the empty model for that kind and tells the
 * kind of an existing model.
 */
#include "sourcemodel/SourceModelPicker.h"

#include "core/PathUtils.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/JavaSourceFile.h"

#include <string>

namespace talvor {

SourceModelPicker::Kind SourceModelPicker::kindOf(std::string_view fileName) {
    const std::string name(fileName);
    if (HtmlSource::isMarkupFileName(name))
        return Kind::Markup;
    if (talvor::isSameExtension(talvor::getFileExtension(name), ".java"))
        return Kind::Java;
    return Kind::None;
}

antlr_improved::RefCount<SourceFileInfo> SourceModelPicker::create(std::string_view fileName) {
    // Goes through kindOf, so that the name rules stand in one place and a new model always
    // matches the kind reported for its name.
    switch (kindOf(fileName)) {
    case Kind::Markup:
        return antlr_improved::RefCount<SourceFileInfo>(new HtmlSource());
    case Kind::Java:
        return antlr_improved::RefCount<SourceFileInfo>(new JavaSourceFile());
    case Kind::None:
        break;
    }
    return antlr_improved::RefCount<SourceFileInfo>();
}

// Judges by the object's class and not by its file name.
SourceModelPicker::Kind SourceModelPicker::kindOfModel(const SourceFileInfo& model) {
    if (dynamic_cast<const HtmlSource*>(&model) != nullptr)
        return Kind::Markup;
    if (dynamic_cast<const JavaSourceFile*>(&model) != nullptr)
        return Kind::Java;
    return Kind::None;
}

} // namespace talvor
