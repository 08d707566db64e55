#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/SceneFile.h"

namespace engine {

// Parsed template files of the running engine, each read from disk once. Files that fail to load
// are not kept, so each later use logs again.
class TemplateCache final : public EngineSystem {
public:
    static std::shared_ptr<const FileDescription> Get(const std::string& path);
    FramePhase Phase() const override { return FramePhase::Templates; }
    void Shutdown() override { files.clear(); }

private:
    std::map<std::string, std::shared_ptr<const FileDescription>, std::less<>> files;
};

}  // namespace engine
