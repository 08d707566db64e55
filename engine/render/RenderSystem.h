#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Texture;

// The render state of one engine: screen, settings, shader globals and cameras. Late in every
// frame it draws the enabled cameras (headless: runs their listeners and records the draw).
class RenderSystem final : public EngineSystem {
public:
    // The system of the running engine.
    static RenderSystem& Get();

    FramePhase Phase() const override { return FramePhase::Render; }
    void LateFrame(float deltaTime) override;
    void Shutdown() override;

    struct ScreenState {
        int width = 1080;
        int height = 1920;
        float dpi = 480.0f;
        bool safeAreaSet = false;
        Rect safeArea;
    };
    struct Globals {
        std::map<int, float> floats;
        std::map<int, Color> colors;
        std::map<int, Vector4> vectors;
        std::map<int, std::shared_ptr<Texture>> textures;
    };
    // One camera draw: which camera, and the global fog flag it drew with.
    struct RenderRecord {
        Handle<Camera> camera;
        std::string cameraName;
        bool fog = false;
        long frame = 0;
    };

    ScreenState screen;
    RenderSettings::State renderSettings;
    QualitySettings::State quality;
    Globals globals;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Live cameras in the order they were enabled.
    std::vector<Camera*> Cameras() const;
    void RecordRender(Camera& camera);
    // The draws of the current frame so far, or of the last frame once it has ended.
    const std::vector<RenderRecord>& Renders() const { return renders; }

private:
    std::vector<Handle<Camera>> cameras;
    std::vector<RenderRecord> renders;
    long rendersFrame = -1;
};

}  // namespace engine
