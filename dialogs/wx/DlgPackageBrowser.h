#pragma once

#include "dialogs/PackageBrowserModel.h"
#include "panes/wx/PackageManagerTreeCtrl.h"
#include "panes/wx/WxTreePort.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// "Package Browser": the project's packages split at their dots; mode 1 picks a class, mode 2 adds
// an interface to a list, mode 3 picks a package. OK ends the dialog in every mode; the result is
// empty when nothing fitting was selected. While the catalog's index is still read the tree shows what
// is read, the label above it says what is being read, and the tree is filled again once it is read,
// with the selected node selected again.
namespace talvor {

class DlgPackageBrowser : public ZemitDialog {
public:
    static constexpr int kTreeId = 300;

    // catalog may be null (an empty tree); targetList is what mode 2 appends to.
    DlgPackageBrowser(wxWindow* parent, PackageCatalog* catalog, int mode, const std::string& preset,
                      std::vector<std::string>* targetList = nullptr);

    ~DlgPackageBrowser() override;

    // What the index is still reading: the resource id of the text saying so, 0 once it is read.
    using Reading = std::function<int()>;
    void setReading(Reading reading);

    const std::string& getSelection() const { return selection_; }
    // OK: reads the selected node into the result (or the target list), ends with OK.
    void onOK();

    PackageManagerTreeCtrl& tree() { return *tree_; }
    PackageBrowserModel& model() { return *model_; }
    wxButton* okButton() const { return ok_; }

private:
    void onItemExpanding(wxTreeEvent& event);
    int reading() const { return reading_ ? reading_() : 0; }
    // The watch's tick: the label follows what is read; once all is, the tree is filled again.
    void readingWatched();

    wxStaticText* label_;
    PackageManagerTreeCtrl* tree_;
    wxButton* ok_;
    std::unique_ptr<WxTreePort> port_;
    std::unique_ptr<PackageBrowserModel> model_;
    std::vector<std::string>* targetList_;
    std::string selection_;
    Reading reading_;
    wxTimer readingWatch_;
    static constexpr int kReadingWatchMs = 200;
};

} // namespace talvor
