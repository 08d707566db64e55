#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneFile.h"

namespace engine {

// Builds live object trees from parsed files. Trees are built inactive so that every component has
// its fields before its Wake; references are filled by ResolveReferences once everything stands,
// and the caller then activates the roots.
class ObjectBuilder final : public ReferenceSink {
public:
    struct Root {
        Handle<SceneObject> object;
        bool wantActive = true;
    };

    ObjectBuilder() = default;
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // The template's tree under `parent` (at the root of the active scene without one), inactive.
    // None, with a log line, when it cannot be built.
    Root BuildTemplate(const std::string& path, Transform* parent);
    // A scene's roots at the root of the active scene, inactive.
    std::vector<Root> BuildScene(const FileDescription& scene);
    void ResolveReferences();

    void QueueReference(std::string path, std::string componentType, std::string where,
                        Handle<Component> owner, Assign assign) override;

private:
    // The objects one file built; reference paths are read against its roots.
    struct Document {
        std::string label;
        bool rootsByName = false;  // scenes: a path starts with a root's name
        std::vector<Handle<SceneObject>> roots;
    };
    struct PendingReference {
        const Document* document;
        std::string path;
        std::string componentType;
        std::string where;
        Handle<Component> owner;
        Assign assign;
    };

    SceneObject* BuildNode(const NodeDescription& node, Transform* parent, Document& document,
                           bool documentRoot, bool* wantActive);
    SceneObject* BuildReferenced(const std::string& path, Transform* parent, bool* wantActive);
    void ApplyProperties(SceneObject* object, const NodeDescription& node, bool* wantActive);
    void AddComponents(SceneObject* object, const NodeDescription& node, Document& document);
    // A node's "overrides": new fields for components already inside the copy it stands for.
    void ApplyOverrides(SceneObject* object, const NodeDescription& node, Document& document);
    void ReadComponentFields(Handle<Component>& component, const nlohmann::json& fields,
                             const std::string& where, Document& document);
    SceneObject* Find(const Document& document, const std::string& path) const;

    std::vector<std::unique_ptr<Document>> documents;
    std::vector<std::shared_ptr<const FileDescription>> files;  // kept while their fields may be read
    std::vector<PendingReference> pending;
    std::vector<std::string> templateStack;
    const Document* reading = nullptr;  // the document whose component fields are being read
};

}  // namespace engine
