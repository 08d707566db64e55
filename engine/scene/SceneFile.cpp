/*
 * Reads template and scene files and turns their JSON into FileDescription trees, without creating
 * objects. The load functions check the name, read the file and pass the text to the matching
 * parse function, which lets NodeParser walk the nodes recursively. Failures of a whole file are
 * logged as errors and give null. Mistakes inside a node are logged as warnings and cost just the
 * key, component, override or node concerned.
 */
#include "engine/scene/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonValue.h"
#include "engine/text/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

// "vehicles/Car" gives "Car"; a path without a slash comes back whole.
std::string LastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a node will most likely get, for the paths in log lines.
std::string NameForLog(const json& node) {
    if (!node.is_object()) return "SceneObject";
    if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
    // A template node without a name is shown under the template's last part, so "props/Crate"
    // appears as "Crate".
    if (auto it = node.find("template"); it != node.end() && it->is_string())
        return LastPart(it->get<std::string>());
    return "SceneObject";
}

// Holds nothing but the label for its warnings, so one parser can serve all roots of a scene. A
// value of the wrong kind mostly leaves its optional unset, as if the key were absent; the layer
// is the exception.
class NodeParser {
public:
    explicit NodeParser(std::string label) : label(std::move(label)) {}

    // False when `j` is no object (the node is then dropped).
    bool Parse(const json& j, const std::string& path, int parentLayer, std::string defaultName,
               NodeDescription& out) {
        out.path = path;
        if (!j.is_object()) {
            Problem(path, "a node must be an object, got " + JsonValue::KindName(j));
            return false;
        }
        // Components and children are let through here and handled after the loop, because
        // children need this node's layer and the loop may reach "layer" after "children". Other
        // unknown keys are reported so that a misspelled one does not vanish silently.
        for (const auto& [key, value] : j.items()) {
            if (key == "name")
                ReadString(path, key, value, out.name);
            else if (key == "active")
                ReadBool(path, key, value, out.active);
            else if (key == "layer")
                ReadLayer(path, value, out.layer);
            else if (key == "tag")
                ReadString(path, key, value, out.tag);
            else if (key == "position")
                ReadVector(path, key, value, out.position);
            else if (key == "rotation")
                ReadRotation(path, value, out.rotation);
            else if (key == "scale")
                ReadVector(path, key, value, out.scale);
            else if (key == "template")
                ReadTemplatePath(path, value, out.templatePath);
            else if (key == "overrides")
                ReadOverrides(path, value, out.overrides);
            else if (key != "components" && key != "children")
                Problem(path, "unknown key '" + key + "' ignored");
        }
        // Only plain nodes get defaults. On a template node these stay unset, since a filled-in
        // value would later overwrite what the template itself says. A rejected template path also
        // leaves templatePath empty, so such a node is treated as a plain one.
        if (out.templatePath.empty()) {
            if (!out.name) out.name = std::move(defaultName);
            if (!out.active) out.active = true;
            if (!out.layer) out.layer = parentLayer;
        }
        // Children of a template node without a layer inherit from further up: under a parent on
        // layer 5 they get 5, while the node's own layer stays unset and the copy keeps its
        // layers.
        const int layer = out.layer.value_or(parentLayer);
        if (auto it = j.find("components"); it != j.end()) ReadComponents(path, *it, out.components);
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Problem(path, "'children' must be an array");
            } else {
                // A child that is not an object is dropped and its siblings are kept. The root of
                // a template has an empty path, so its child is "Body" rather than "/Body", and
                // the next level is "Body/Wheel_FL".
                for (const auto& child : *it) {
                    NodeDescription node;
                    const std::string childName = NameForLog(child);
                    if (Parse(child, path.empty() ? childName : path + "/" + childName, layer, "SceneObject",
                              node))
                        out.children.push_back(std::move(node));
                }
            }
        }
        return true;
    }

private:
    // Gives lines such as: scene 'Main' node 'Canvas/Slider': 'scale' must be [x, y, z].
    void Problem(const std::string& path, const std::string& what) const {
        Log::Warning(label + " node '" + path + "': " + what);
    }

    void ReadString(const std::string& path, const std::string& key, const json& v,
                    std::optional<std::string>& out) {
        if (v.is_string())
            out = v.get<std::string>();
        else
            Problem(path, "'" + key + "' must be a string, got " + JsonValue::KindName(v));
    }
    void ReadBool(const std::string& path, const std::string& key, const json& v, std::optional<bool>& out) {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            Problem(path, "'" + key + "' must be a bool, got " + JsonValue::KindName(v));
    }
    void ReadVector(const std::string& path, const std::string& key, const json& v,
                    std::optional<Vector3>& out) {
        Vector3 vec;
        if (JsonValue::ToVector3(v, vec))
            out = vec;
        else
            Problem(path, "'" + key + "' must be [x, y, z]");
    }
    void ReadRotation(const std::string& path, const json& v, std::optional<Quaternion>& out) {
        // Going through ReadVector means a malformed value is reported there and leaves the
        // rotation unset, so no conversion is tried on it.
        std::optional<Vector3> degrees;
        ReadVector(path, "rotation", v, degrees);
        if (degrees) out = Quat::Euler(*degrees);
    }
    void ReadLayer(const std::string& path, const json& v, std::optional<int>& out) {
        // A negative index stands for "not resolved" until the last line of this method.
        int index = -1;
        if (v.is_string()) {
            index = LayerMask::IndexOf(v.get<std::string>());
            if (index < 0) Problem(path, "unknown layer '" + v.get<std::string>() + "', using Default");
        } else if (!JsonValue::ToInt(v, index) || index < 0 || index > 31) {
            Problem(path, "'layer' must be a layer name or 0..31, using Default");
            // ToInt may have succeeded with a number outside 0..31, such as 40, which has to be
            // thrown away or the line below would store it.
            index = -1;
        }
        // The layer is set even for a bad value, so the node lands on 0 and does not inherit:
        // under a parent on layer 5, a misspelled layer name still gives 0.
        out = index < 0 ? 0 : index;
    }
    void ReadTemplatePath(const std::string& path, const json& v, std::string& out) {
        // The same rule LoadTemplate applies, checked here too so that the warning can name the
        // node.
        if (v.is_string() && SceneFile::IsSafeContentPath(v.get<std::string>()))
            out = v.get<std::string>();
        else
            Problem(path, "'template' must be a relative template path, got " + v.dump());
    }
    void ReadOverrides(const std::string& path, const json& list, std::vector<NodeOverride>& out) {
        if (!list.is_array()) {
            Problem(path, "'overrides' must be an array");
            return;
        }
        for (const auto& o : list) {
            // The contains tests must come before the lookups, because operator[] on a const JSON
            // object requires the key to exist.
            if (!o.is_object() || !o.contains("path") || !o["path"].is_string() ||
                !o.contains("components")) {
                Problem(path, "an override needs a string 'path' and 'components'; skipped");
                continue;
            }
            NodeOverride item{o["path"].get<std::string>(), {}};
            // The extended path serves the log lines alone. If 'components' is not an array, that
            // is reported there and the override is kept with an empty list.
            ReadComponents(path + " override '" + item.path + "'", o["components"], item.components);
            out.push_back(std::move(item));
        }
    }
    void ReadComponents(const std::string& path, const json& list, std::vector<ComponentDescription>& out) {
        if (!list.is_array()) {
            Problem(path, "'components' must be an array");
            return;
        }
        for (const auto& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Problem(path, "a component needs a string 'type'; skipped");
                continue;
            }
            ComponentDescription d;
            // Read ahead of the loop because the warnings inside it name the type, whatever order
            // the keys come in.
            d.type = c["type"].get<std::string>();
            for (const auto& [key, value] : c.items()) {
                if (key == "enabled") {
                    if (value.is_boolean())
                        d.enabled = value.get<bool>();
                    else
                        Problem(path, d.type + ": 'enabled' must be a bool");
                } else if (key == "fields") {
                    // The fields are copied unread, since their meaning belongs to the component
                    // type; the copy outlives the parsed document.
                    if (value.is_object())
                        d.fields = value;
                    else
                        Problem(path, d.type + ": 'fields' must be an object");
                } else if (key != "type") {
                    Problem(path,
                            d.type + ": unknown key '" + key + "' ignored (fields go under \"fields\")");
                }
            }
            out.push_back(std::move(d));
        }
    }

    std::string label;
};

// Gives none when the text does not parse, after logging the reason; callers then just return
// null.
std::optional<json> ParseText(const std::string& text, const std::string& label) {
    std::string why;
    auto doc = JsonText::ParseAs<json>(text, &why, /*ignoreComments=*/true);
    if (!doc) Log::Error(label + " is broken: " + why);
    return doc;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, const std::string& label) {
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported as not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error(label + " not found: " + file.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened: the stream has then failed without
    // reaching its end. An empty file passes and gives empty text.
    if (!in.good() && !in.eof()) {
        Log::Error(label + " cannot be read: " + file.string());
        return std::nullopt;
    }
    return text.str();
}

// One place for the wording, because loading and parsing both put this label in their messages,
// and it is stored in the description for the build's log lines.
std::string TemplateLabel(const std::string& path) {
    return "template '" + path + "'";
}
std::string SceneLabel(const std::string& name) {
    return "scene '" + name + "'";
}

}  // namespace

namespace SceneFile {

// Accepts plain names joined by single forward slashes, such as "props/Crate". Backslashes and
// colons are refused because on Windows they act as separators and drive marks, which the split on
// '/' below would not see.
bool IsSafeContentPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, the length, and finds an empty part. Doubled slashes fail the same way, and "."
    // and ".." are refused wherever they stand.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<const FileDescription> ParseTemplate(const std::string& text, const std::string& path) {
    const std::string label = TemplateLabel(path);
    auto doc = ParseText(text, label);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        Log::Error(label + " is broken: the file must hold one node object");
        return nullptr;
    }
    auto file = std::make_shared<FileDescription>();
    file->label = label;
    NodeDescription root;
    // The result can be ignored, because Parse refuses nothing but non-objects and that was ruled
    // out above. The root takes its name from the file when it has none: "vehicles/Car" becomes
    // "Car".
    NodeParser(label).Parse(*doc, "", 0, LastPart(path), root);
    file->roots.push_back(std::move(root));
    return file;
}

std::shared_ptr<const FileDescription> ParseScene(const std::string& text, const std::string& name) {
    const std::string label = SceneLabel(name);
    auto doc = ParseText(text, label);
    if (!doc) return nullptr;
    const auto roots = doc->is_object() ? doc->find("roots") : doc->end();
    // The tests run left to right, so the iterator is not dereferenced unless "roots" was found.
    if (!doc->is_object() || roots == doc->end() || !roots->is_array()) {
        Log::Error(label + " is broken: the file must be an object with a \"roots\" array");
        return nullptr;
    }
    auto file = std::make_shared<FileDescription>();
    file->label = label;
    NodeParser parser(label);
    // A root that is not an object is skipped with a warning, and an empty array gives a scene
    // with no roots rather than null.
    for (const auto& j : *roots) {
        NodeDescription node;
        if (parser.Parse(j, NameForLog(j), 0, "SceneObject", node)) file->roots.push_back(std::move(node));
    }
    return file;
}

std::shared_ptr<const FileDescription> LoadTemplate(const std::string& path) {
    if (!IsSafeContentPath(path)) {
        Log::Error("bad template path '" + path + "': it must be a relative path of plain names");
        return nullptr;
    }
    // The name check has to come first: joining with an absolute path would discard the asset
    // folder on the left. "props/Crate" leads to templates/props/Crate.json below it.
    const auto file = std::filesystem::path(Application::AssetPath()) / "templates" / (path + ".json");
    auto text = ReadFile(file, TemplateLabel(path));
    return text ? ParseTemplate(*text, path) : nullptr;
}

// Works as LoadTemplate does, with the scenes folder and a file that holds a list of roots; null
// covers a bad name, an unreadable file and broken content alike.
std::shared_ptr<const FileDescription> LoadScene(const std::string& name) {
    if (!IsSafeContentPath(name)) {
        Log::Error("bad scene name '" + name + "': it must be a relative path of plain names");
        return nullptr;
    }
    const auto file = std::filesystem::path(Application::AssetPath()) / "scenes" / (name + ".json");
    auto text = ReadFile(file, SceneLabel(name));
    return text ? ParseScene(*text, name) : nullptr;
}

}  // namespace SceneFile
}  // namespace engine
