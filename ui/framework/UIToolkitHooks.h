#pragma once

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "ui/framework/UIManager.h"

// A button built from a hooked package item: runs onInit once its package content is built.
class UIManager::UIExtensionButton : public engine::ui::Button {
public:
    ButtonInit onInit;

protected:
    void OnBuilt() override;
};

// A component built from a hooked package item: runs onInit once its package content is built.
class UIManager::UIExtensionComponent : public engine::ui::Panel {
public:
    ComponentInit onInit;

protected:
    void OnBuilt() override;
};

// Every loader of the game: package pictures as usual, external pictures through the load
// function the game may set.
class UIManager::MyImageLoader : public engine::ui::Loader {
public:
    static inline LoaderLoadFunc myLoaderLoadFunc;

protected:
    void FetchOutside() override;
};
