// The draw list of the game's main menu, against a bare walk of the same visible tree that only
// composes each object's place (the least any drawing of it must do).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/support/BenchSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"

namespace {

using namespace engine::ui;

struct MainMenu {
    MainMenu() {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        engine::Application::SetAssetPath(bench_support::AssetDir());
        eng = std::make_unique<engine::Engine>();
        Stage::SetScreenSize(750, 1334);
        RootPanel::Get()->SetUiScale(750, 1334);
        Package::AddPackage("UI/Main");
        RootPanel::Get()->AddChild(Package::CreateObject("Main", "MainWindow"));
    }
    std::unique_ptr<engine::Engine> eng;
};

// Visits the visible tree in drawing order, composing each object's place and alpha.
float Walk(const Widget& w, engine::Vector2 origin, float alpha) {
    if (!w.IsShownByPages() || !w.IsActive()) return 0;
    const float a = alpha * w.GetAlpha();
    const engine::Vector2 at = origin + w.GetXY() * w.GetScale();
    float sum = at.x + at.y + a;
    if (const auto* panel = dynamic_cast<const Panel*>(&w)) {
        const engine::Vector2 inner = at + panel->ContainerOffset();
        for (const auto& child : panel->Children()) sum += Walk(*child, inner, a);
    }
    return sum;
}

void BM_BareTreeWalk(benchmark::State& state) {
    MainMenu menu;
    for (auto _ : state) benchmark::DoNotOptimize(Walk(*RootPanel::Get(), {0, 0}, 1));
}

void BM_MainMenuDrawList(benchmark::State& state) {
    MainMenu menu;
    BuildDrawList(*RootPanel::Get(), 750, 1334);  // glyphs are rasterised once, then reused
    for (auto _ : state) {
        DrawList list = BuildDrawList(*RootPanel::Get(), 750, 1334);
        benchmark::DoNotOptimize(list.batches.data());
    }
}

}  // namespace

BENCHMARK(BM_BareTreeWalk);
BENCHMARK(BM_MainMenuDrawList);
