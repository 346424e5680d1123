/*
 * Runs a table of file names through the model picker and checks three answers against each other:
 * the kind found for the name, the dynamic type of the model created for it, and the kind read
 * back from that model. The rows show that case does not matter, that only an extension on the
 * last path component counts, and that a bare "java" or a trailing dot picks nothing.
 */
#include "sourcemodel/SourceModelPicker.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/JavaSourceFile.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

using Kind = SourceModelPicker::Kind;

TEST(SourceModelPickerTest, ExtensionPicksTheModel) {
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"index.jsp", Kind::Markup}, {"a.html", Kind::Markup},    {"A.HTM", Kind::Markup},
        {"web.xml", Kind::Markup},   {"old.asp", Kind::Markup},   {"dir/x.Php", Kind::Markup},
        {"A.java", Kind::Java},      {"/p/q/B.JAVA", Kind::Java}, {"a.js", Kind::None},
        {"a.jspx", Kind::None},      {"dir.jsp/a", Kind::None},   {"dir.java/README", Kind::None},
        {"java", Kind::None},        {"a.", Kind::None},          {"", Kind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SourceModelPicker::kindOf(c.name), c.kind) << c.name;
        const auto model = SourceModelPicker::create(c.name);
        switch (c.kind) {
        case Kind::Markup:
            EXPECT_NE(dynamic_cast<HtmlSource*>(model.get()), nullptr) << c.name;
            break;
        case Kind::Java:
            EXPECT_NE(dynamic_cast<JavaSourceFile*>(model.get()), nullptr) << c.name;
            break;
        case Kind::None:
            EXPECT_FALSE(model) << c.name;
            break;
        }
        // Names of no kind have no model to read back, so this check is for markup and Java only.
        if (model) {
            EXPECT_EQ(SourceModelPicker::kindOfModel(*model), c.kind) << c.name;
        }
    }
}

} // namespace

} // namespace talvor
