#pragma once

#include <memory>

namespace engine {
class Engine;
}

namespace bench_support {

// An engine with the game's physics, animation, render, actor, car and level components, the
// built asset table and design tables, and its scratch files under the benchmark's own folder.
std::unique_ptr<engine::Engine> BootLevelEngine(const char* benchName);
// Drops the game's singletons, the engine, the asset table and the store, as a run ends.
void ShutdownLevelEngine(std::unique_ptr<engine::Engine>& engine);

}  // namespace bench_support
