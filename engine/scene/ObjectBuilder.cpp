/*
 * Turns node descriptions into live objects, recursing through children and through templates that
 * use other templates. Each file use gets its own Document, and references met while component
 * fields are read are queued together with that Document. ResolveReferences later looks the paths
 * up among the Document's roots and hands the results to the waiting fields, so it has to run
 * after the build calls. Problems are logged and cost one node, component or reference, not the
 * whole build.
 */
#include "engine/scene/ObjectBuilder.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateCache.h"

namespace engine {
namespace {

// Deep enough for any real nesting, shallow enough to stop a runaway chain of distinct templates.
constexpr std::size_t kMaxTemplateDepth = 32;

// For a stack of A and B and a last of A this gives 'A' -> 'B' -> 'A'.
std::string Chain(const std::vector<std::string>& stack, const std::string& last) {
    std::string out;
    for (const auto& s : stack) out += "'" + s + "' -> ";
    return out + "'" + last + "'";
}

}  // namespace

ObjectBuilder::Root ObjectBuilder::BuildTemplate(const std::string& path, Transform* parent) {
    Root root;
    root.object = BuildReferenced(path, parent, &root.wantActive);
    return root;
}

std::vector<ObjectBuilder::Root> ObjectBuilder::BuildScene(const FileDescription& scene) {
    // Documents sit behind unique_ptr because nested templates append to the vector during this
    // build; the reference held here and the pointers in pending must survive its growth.
    auto& document = *documents.emplace_back(std::make_unique<Document>(Document{scene.label, true, {}}));
    std::vector<Root> roots;
    for (const auto& node : scene.roots) {
        Root root;
        root.object = BuildNode(node, nullptr, document, true, &root.wantActive);
        // A root whose template could not be built is left out, and the others are still returned.
        if (root.object) roots.push_back(std::move(root));
    }
    return roots;
}

SceneObject* ObjectBuilder::BuildReferenced(const std::string& path, Transform* parent, bool* wantActive) {
    // The stack holds just the templates being built right now, so two sibling nodes may use the
    // same template; a template met again inside itself is refused before it can recurse forever.
    if (std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end()) {
        Log::Error("template '" + path + "' includes itself: " + Chain(templateStack, path));
        return nullptr;
    }
    if (templateStack.size() >= kMaxTemplateDepth) {
        Log::Error("templates nest too deep: " + Chain(templateStack, path));
        return nullptr;
    }
    auto file = TemplateCache::Get(path);
    if (!file) return nullptr;
    // The nodes are used by reference during the build, so the builder holds its own share of the
    // file.
    files.push_back(file);
    // A fresh Document for each use makes references inside two copies of one template resolve
    // within their own copy.
    auto& document = *documents.emplace_back(std::make_unique<Document>(Document{file->label, false, {}}));
    templateStack.push_back(path);
    SceneObject* root = BuildNode(file->roots.front(), parent, document, true, wantActive);
    templateStack.pop_back();
    return root;
}

// Order matters here. For a template node the whole copy is built first, then this node's
// properties, components and children are laid over it. A non-null wantActive marks the top of a
// build: it receives the wanted state instead of the object being activated. Descendants get null
// and rely on the inactive top to keep them inactive in the tree.
SceneObject* ObjectBuilder::BuildNode(const NodeDescription& node, Transform* parent, Document& document,
                                      bool documentRoot, bool* wantActive) {
    SceneObject* object = nullptr;
    if (!node.templatePath.empty()) {
        object = BuildReferenced(node.templatePath, parent, wantActive);
        if (!object) {
            Log::Error(document.label + " node '" + node.path + "': template '" + node.templatePath +
                       "' could not be built; node skipped");
            return nullptr;
        }
    } else {
        object = SceneObject::Create(node.name.value_or("SceneObject"), parent);
        // The top of a build stays inactive until every reference is filled.
        if (wantActive) object->SetActive(false);
    }
    ApplyProperties(object, node, wantActive);
    // When a document's root is itself a template node, the same object is a root of both the
    // inner and the outer document.
    if (documentRoot) document.roots.emplace_back(object);
    AddComponents(object, node, document);
    for (const auto& child : node.children)
        BuildNode(child, object->GetTransform(), document, false, nullptr);
    // Overrides come last, so the copy and the children added above are in place when their paths
    // are looked up. They are read with the outer document, so a reference in an override is
    // resolved against the file that wrote the override, not against the template.
    ApplyOverrides(object, node, document);
    return object;
}

void ObjectBuilder::ApplyOverrides(SceneObject* object, const NodeDescription& node, Document& document) {
    for (const auto& o : node.overrides) {
        const std::string where = document.label + " node '" + node.path + "' override '" + o.path + "'";
        Transform* found = object->GetTransform()->Find(o.path);
        if (!found) {
            Log::Warning(where + ": nothing at that path; skipped");
            continue;
        }
        for (const auto& description : o.components) {
            Component* target = ComponentRegistry::FindOn(found->GetSceneObject(), description.type);
            if (!target) {
                Log::Warning(where + ": no " + description.type + " there; skipped");
                continue;
            }
            // The fields are read over the ones the copy already has, as a second ReadFields.
            Handle<Component> component(target);
            ReadComponentFields(component, description.fields, where + " " + description.type, document);
        }
    }
}

void ObjectBuilder::ReadComponentFields(Handle<Component>& component, const nlohmann::json& fields,
                                        const std::string& where, Document& document) {
    // The previous value is put back rather than cleared, so a nested read would not lose the
    // outer document. After the outermost read it is null again, which is how QueueReference
    // recognizes a call outside a build.
    const Document* outer = reading;
    reading = &document;
    // A throwing ReadFields does not stop the build: the component stays, with the fields it had
    // read so far, and references it already queued are still resolved.
    try {
        component->ReadFields(FieldReader(fields, where, this, component));
    } catch (const std::exception& e) {
        Log::Error(where + ": reading fields failed: " + e.what());
    } catch (...) {
        Log::Error(where + ": reading fields failed");
    }
    reading = outer;
}

// Unset properties are skipped, which lets a template node keep what the template gave the copy.
void ObjectBuilder::ApplyProperties(SceneObject* object, const NodeDescription& node, bool* wantActive) {
    if (node.name) object->SetName(*node.name);
    if (node.layer) object->SetLayer(*node.layer);
    if (node.tag) object->SetTag(*node.tag);
    Transform* t = object->GetTransform();
    if (node.position) t->SetLocalPosition(*node.position);
    if (node.rotation) t->SetLocalRotation(*node.rotation);
    if (node.scale) t->SetLocalScale(*node.scale);
    // With nested templates the inner node writes wantActive first and the outer one afterwards,
    // so the outer wins: a template with active false used by a node with active true ends up
    // true. If the outer node says nothing, the template's value stands.
    if (node.active) {
        if (wantActive)
            *wantActive = *node.active;
        else
            object->SetActive(*node.active);
    }
}

void ObjectBuilder::AddComponents(SceneObject* object, const NodeDescription& node, Document& document) {
    for (const auto& description : node.components) {
        const std::string where = document.label + " node '" + node.path + "' " + description.type;
        if (description.type == "Transform") {
            Log::Warning(where +
                         ": the transform comes from the node's position, rotation and scale; ignored");
            continue;
        }
        auto made = ComponentRegistry::Create(description.type);
        if (!made) {
            Log::Error(document.label + " node '" + node.path + "': unknown component type '" +
                       description.type + "'; skipped");
            continue;
        }
        // On an active tree a component could wake before its fields are read.
        assert(!object->IsActiveInTree() && "components are added to inactive trees only");
        Handle<Component> component(object->AddComponent(std::move(made)));
        if (!component) continue;
        ReadComponentFields(component, description.fields, where, document);
        // The handle is tested again because ReadFields is component code and may have removed the
        // component.
        if (component && !description.enabled) component->SetEnabled(false);
    }
}

void ObjectBuilder::QueueReference(std::string path, std::string componentType, std::string where,
                                   Handle<Component> owner, Assign assign) {
    if (!reading) {
        Log::Warning(where + ": a reference read outside a build is left empty");
        return;
    }
    // The document is recorded now because `reading` will have moved on by the time the path is
    // looked up.
    pending.push_back({reading, std::move(path), std::move(componentType), std::move(where), std::move(owner),
                       std::move(assign)});
}

SceneObject* ObjectBuilder::Find(const Document& document, const std::string& path) const {
    if (!document.rootsByName) {
        SceneObject* root = document.roots.empty() ? nullptr : document.roots.front().Get();
        if (!root || path.empty() || path == ".") return root;
        Transform* t = root->GetTransform()->Find(path);
        return t ? t->GetSceneObject() : nullptr;
    }
    // "Canvas/Slider" splits into root name "Canvas" and rest "Slider"; without a slash the whole
    // path is the root name.
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const auto& handle : document.roots) {
        SceneObject* root = handle.Get();
        if (!root || root->GetName() != rootName) continue;
        if (slash == std::string::npos) return root;
        // Root names may repeat, so a root that lacks the rest of the path is passed over and the
        // next one with that name is tried.
        if (Transform* t = root->GetTransform()->Find(path.substr(slash + 1))) return t->GetSceneObject();
    }
    return nullptr;
}

void ObjectBuilder::ResolveReferences() {
    // The queue is taken whole, so a second call does not fill the same references again; clear()
    // is there because a moved-from vector has no guaranteed content.
    auto list = std::move(pending);
    pending.clear();
    for (auto& p : list) {
        // The assign made by FieldReader writes through a reference to a field of the owner, so it
        // must not run once the owner is gone.
        if (!p.owner) continue;
        SceneObject* target = Find(*p.document, p.path);
        if (!target) {
            Log::Warning(p.where + ": nothing at '" + p.path + "'; left empty");
            continue;
        }
        Component* named = nullptr;
        if (!p.componentType.empty()) {
            // A named component that is missing skips the assign altogether; falling back to
            // another component would hide the mistake in the file.
            named = ComponentRegistry::FindOn(target, p.componentType);
            if (!named) {
                Log::Warning(p.where + ": '" + p.path + "' has no " + p.componentType + "; left empty");
                continue;
            }
        }
        if (!p.assign(target, named))
            Log::Warning(p.where + ": '" + p.path +
                         "' has no component of the kind this field takes; left empty");
    }
}

}  // namespace engine
