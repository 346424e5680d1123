#include "GuiTest.h"
#include "editing/TextModelConformance.h"

#include "editing/BracketScanner.h"
#include "editing/wx/StcTextModel.h"

#include <gtest/gtest.h>

#include <wx/stc/stc.h>

#include <memory>
#include <string>

namespace talvor {

namespace {

class StcTextModelTest : public GuiTest {
protected:
    // A plain stock control: the model must not depend on anything ours.
    wxStyledTextCtrl& newControl(std::string_view text) {
        auto* control = new wxStyledTextCtrl(&newFrame());
        if (!text.empty())
            control->AppendTextRaw(text.data(), static_cast<int>(text.size()));
        control->EmptyUndoBuffer();
        return *control;
    }
};

TEST_F(StcTextModelTest, MeetsTheConformanceTable) {
    checkTextModelConformance(
        [this](std::string_view text) { return std::make_unique<StcTextModel>(newControl(text)); });
}

// A snapshot is the whole text wherever the control's gap stands, and taking it leaves the gap there.
TEST_F(StcTextModelTest, ASnapshotCopiesTheTextAroundTheGapWithoutMovingIt) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\n";
    wxStyledTextCtrl& control = newControl(text);
    StcTextModel model(control);
    for (const int at : {0, 7, static_cast<int>(text.size()) / 2, static_cast<int>(text.size())}) {
        SCOPED_TRACE(at);
        model.insertText(at, "<>");
        text.insert(static_cast<std::size_t>(at), "<>");
        const int gap = control.GetGapPosition();
        EXPECT_EQ(*model.snapshot(), text);
        EXPECT_EQ(control.GetGapPosition(), gap);
    }
}

// Our brace match and the control's agree at every position, styles included: brackets of another
// style do not balance, and beyond the styled text styles are not compared.
TEST_F(StcTextModelTest, BraceMatchAgreesWithTheControl) {
    const std::string text = "f(a[1], {b}) /* ) ] */ g((c)] ( { x ) }\n[{(\n";
    wxStyledTextCtrl& control = newControl(text);
    StcTextModel model(control);
    std::string styles(text.size(), '\x0b');
    const std::size_t comment = text.find("/*");
    for (std::size_t p = comment; p < text.find("*/") + 2; ++p)
        styles[p] = '\x01';
    const int styledEnd = static_cast<int>(text.find('x'));
    model.setStyles(0, std::string_view(styles).substr(0, static_cast<std::size_t>(styledEnd)));
    ASSERT_EQ(model.endStyled(), styledEnd);
    const BracketScanner scanner(model);
    int brackets = 0;
    for (int p = 0; p <= model.length(); ++p) {
        EXPECT_EQ(scanner.braceMatch(p), control.BraceMatch(p)) << "position " << p;
        brackets += BracketScanner::isBracket(model.charAt(p)) ? 1 : 0;
    }
    EXPECT_GT(brackets, 15);
}

} // namespace

} // namespace talvor
