#pragma once

class wxWindow;

// A child frame that hosts an editor view in its own layout (toolbar, split panes, ruler column):
// the view makes its window inside viewParent() and hands it over with placeView.
namespace talvor {

class GenericEditorWindow;

class EditorFrameHost {
public:
    virtual ~EditorFrameHost() = default;
    virtual wxWindow* viewParent() = 0;
    virtual void placeView(GenericEditorWindow& window) = 0;
};

} // namespace talvor
