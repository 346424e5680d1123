#pragma once

// What the project tree learns of the model's items. The model keeps no tree handles: the tree maps
// items to its nodes and follows these calls. All calls come on the UI thread.
namespace talvor {

class AdmBase;

class ItemObserver {
public:
    virtual ~ItemObserver() = default;

    // The item joined parent, after `after` (nullptr: first).
    virtual void inserted(const AdmBase& parent, const AdmBase& item, const AdmBase* after) = 0;
    // The item is about to be deleted; drop every pointer to it.
    virtual void removed(const AdmBase& item) = 0;
    // The item's name changed (a project's node shows "Project " + its name).
    virtual void renamed(const AdmBase& item) = 0;
    virtual void childrenReordered(const AdmBase& parent) = 0;
    virtual void select(const AdmBase& item) = 0;
    // Whether the folder's node is expanded, so that new children get nodes at once.
    virtual bool isExpanded(const AdmBase& folder) const = 0;
    // A folder whose node is not expanded got its first child: the node shows an expand button.
    virtual void gotFirstChild(const AdmBase& folder) = 0;
};

} // namespace talvor
