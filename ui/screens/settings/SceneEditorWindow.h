#pragma once

#include "ui/framework/BaseWindow.h"

// The scene editor's window of package "Editor"; this build gives it no content.
class SceneEditorWindow : public BaseWindow {
public:
    SceneEditorWindow() : BaseWindow("SceneEditorWindow") {}
};
