#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace engine {

struct ComponentDescription {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
};

// New fields for components of an object inside a template copy, found by its path below the node.
struct NodeOverride {
    std::string path;
    std::vector<ComponentDescription> components;
};

// One node of a template or scene file, checked once when the file loads. A node that stands for
// another template keeps only what it overrides; a plain node has its name, active flag and layer
// filled in.
struct NodeDescription {
    std::string path;          // within its file, for log lines ("" for the root of a template)
    std::string templatePath;  // set when the node stands for another template
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::vector<ComponentDescription> components;
    std::vector<NodeDescription> children;
    std::vector<NodeOverride> overrides;
};

// A parsed file: a template has exactly one root, a scene its roots in order.
struct FileDescription {
    std::string label;  // "template 'Entities/Other/HpBar'" or "scene 'launch'", for log lines
    std::vector<NodeDescription> roots;
};

namespace SceneFile {
// A relative path of plain names ("Entities/Other/HpBar"): no "..", ".", empty or absolute parts.
bool IsSafeContentPath(const std::string& path);
// <AssetPath>/templates/<path>.json; none, with a log line, when it is missing or broken.
std::shared_ptr<const FileDescription> LoadTemplate(const std::string& path);
// <AssetPath>/scenes/<name>.json; none, with a log line, when it is missing or broken.
std::shared_ptr<const FileDescription> LoadScene(const std::string& name);
// The parsing behind both, for text already in memory.
std::shared_ptr<const FileDescription> ParseTemplate(const std::string& text, const std::string& path);
std::shared_ptr<const FileDescription> ParseScene(const std::string& text, const std::string& name);
}  // namespace SceneFile

}  // namespace engine
