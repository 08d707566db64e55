// Building the binding classes over fresh instances of the real package "Main": every class once
// per iteration (with and without the instances' own building), and the largest window alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Package.h"
#include "engine/ui/UISystem.h"
#include "ui/framework/bindings/BindingRegistry.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"

namespace {

using namespace engine::ui;

struct BenchUI {
    BenchUI() {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        engine::Application::SetAssetPath(bench_support::AssetDir());
        eng = std::make_unique<engine::Engine>();
        ok = Package::AddPackage("UI/Main") != nullptr;
    }
    std::unique_ptr<engine::Engine> eng;
    bool ok = false;
};

std::vector<WidgetPtr<Widget>> FreshInstances() {
    std::vector<WidgetPtr<Widget>> out;
    for (const BindingInfo& info : BindingRegistry::All())
        out.push_back(Package::CreateObject(info.package, info.component));
    return out;
}

// Only the bindings: the instances are built outside the timing.
void BM_AllBindings(benchmark::State& state) {
    BenchUI ui;
    if (!ui.ok) return state.SkipWithError("no package Main in the asset folder");
    const auto& all = BindingRegistry::All();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<WidgetPtr<Widget>> instances = FreshInstances();
        state.ResumeTiming();
        for (std::size_t i = 0; i < all.size(); ++i) all[i].build(instances[i]->As<Panel>(), nullptr);
        state.PauseTiming();
        instances.clear();
        UISystem::Get()->CollectDisposed();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_AllBindings)->Unit(benchmark::kMicrosecond);

// What a window pays in its initialisation: instance, binding and text fill.
void BM_AllInstancesBindingsAndTexts(benchmark::State& state) {
    BenchUI ui;
    if (!ui.ok) return state.SkipWithError("no package Main in the asset folder");
    const auto& all = BindingRegistry::All();
    const std::string language = "english";
    for (auto _ : state) {
        std::vector<WidgetPtr<Widget>> instances = FreshInstances();
        for (std::size_t i = 0; i < all.size(); ++i) all[i].build(instances[i]->As<Panel>(), &language);
        instances.clear();
        UISystem::Get()->CollectDisposed();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_AllInstancesBindingsAndTexts)->Unit(benchmark::kMicrosecond);

// The main menu: three pages, their nested bindings and some two hundred lookups.
void BM_MainWindowBinding(benchmark::State& state) {
    BenchUI ui;
    if (!ui.ok) return state.SkipWithError("no package Main in the asset folder");
    WidgetPtr<Widget> pane = Package::CreateObject("Main", "MainWindow");
    for (auto _ : state) {
        MainMainWindowCollect binding(pane->As<Panel>());
        benchmark::DoNotOptimize(&binding);
    }
}
BENCHMARK(BM_MainWindowBinding)->Unit(benchmark::kMicrosecond);

}  // namespace
