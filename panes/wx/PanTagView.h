#pragma once

#include "panes/TagTreeModel.h"
#include "panes/wx/PackageManagerTreeCtrl.h"
#include "panes/wx/WxTreePort.h"

#include <wx/panel.h>

#include <functional>
#include <memory>

// The tag view: the tags of one page as a tree (TagTreeModel). A double-click on a tag asks the
// host to put the caret at the tag's start.
namespace talvor {

class PanTagView : public wxPanel {
public:
    static constexpr int kTreeId = 137;
    // line and column from 0.
    using Jump = std::function<void(int line, int column)>;

    explicit PanTagView(wxWindow* parent, wxWindowID id = wxID_ANY);

    void setJump(Jump jump) { jump_ = std::move(jump); }
    // Takes the write mutex; null shows the placeholder.
    void refreshFromPage(const HtmlTagTree* tags);
    void selectTreeItem(TreePort::Node item);

    TagTreeModel& model() { return *model_; }
    PackageManagerTreeCtrl& tree() { return *tree_; }

private:
    void onActivated(wxTreeEvent& event);

    PackageManagerTreeCtrl* tree_ = nullptr;
    std::unique_ptr<WxTreePort> port_;
    std::unique_ptr<TagTreeModel> model_;
    Jump jump_;
};

} // namespace talvor
