#pragma once

#include <wx/dataview.h>

// A check cell of three states for rows a person ticks: the value is a long, 0 clear, 1 set, 2 mixed.
// It is the native toggle cell, so assistive tools hear whether a row is ticked (the toolkit's
// check-and-text cell tells them nothing). A click stores a bool: a set check clears, a clear or
// mixed one sets. A reader reads each check by the text beside it in its row, and a mixed one as
// mixed. UI thread only.
namespace talvor {

class CheckCellRenderer : public wxDataViewToggleRenderer {
public:
    CheckCellRenderer();
    ~CheckCellRenderer() override;

    // The state a cell's value stands for, whether the list filled it (long) or a click did (bool).
    static int stateOf(const wxVariant& value);

    bool SetValue(const wxVariant& value) override;
    bool IsCompatibleVariantType(const wxString& variantType) const override;
};

} // namespace talvor
