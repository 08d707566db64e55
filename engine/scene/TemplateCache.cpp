/*
 * Looks a template up by path in the running engine's cache and parses it on a miss; without an
 * engine, each call parses.
 */
#include "engine/scene/TemplateCache.h"

namespace engine {

std::shared_ptr<const FileDescription> TemplateCache::Get(const std::string& path) {
    if (!Engine::Exists()) return SceneFile::LoadTemplate(path);
    auto& files = Engine::Instance().GetOrAddSystem<TemplateCache>().files;
    if (auto it = files.find(path); it != files.end()) return it->second;
    auto file = SceneFile::LoadTemplate(path);
    if (file) files.emplace(path, file);
    return file;
}

}  // namespace engine
