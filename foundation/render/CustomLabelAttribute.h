#pragma once

#include <string>
#include <utility>

// Names a field for the editor's inspector; nothing reads it while the game runs.
struct CustomLabelAttribute {
    explicit CustomLabelAttribute(std::string name) : name(std::move(name)) {}
    std::string name;
};
