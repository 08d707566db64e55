#pragma once

#include <memory>
#include <string>

#include "engine/ui/GButton.h"
#include "engine/ui/GLoader.h"
#include "ui/framework/UIManager.h"

// A button built from a hooked package item: runs onInit once its package content is built.
class UIManager::UIExtensionButton : public engine::ui::GButton {
public:
    ButtonInit onInit;

protected:
    void OnConstruct() override;
};

// A component built from a hooked package item: runs onInit once its package content is built.
class UIManager::UIExtensionComponent : public engine::ui::GComponent {
public:
    ComponentInit onInit;

protected:
    void OnConstruct() override;
};

// Every loader of the game: package pictures as usual, external pictures through the load
// function the game may set.
class UIManager::MyImageLoader : public engine::ui::GLoader {
public:
    static inline LoaderLoadFunc myLoaderLoadFunc;

protected:
    void LoadExternal() override;
};
