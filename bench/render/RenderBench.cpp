// Drawing benchmarks on the machine's OpenGL (llvmpipe here) through SDL's offscreen driver,
// at the game's 720 x 1280 window. Each frame is read back by one pixel, so the time counts
// the driver's work and not only the queueing of it. "fps" is frames per second.
//   SDL_VIDEODRIVER=offscreen build/bench_render
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/BenchArgs.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/ProjectSettings.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"
#include "ui/UIManager.h"
#include "ui/views/FadeView.h"
#include "ui/views/GameView.h"
#include "ui/views/LoadingView.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

bool OpenWindow() {
    engine::WindowOptions o;
    o.width = 720;
    o.height = 1280;
    o.hidden = true;
    o.title = "bench_render";
    return engine::Window::Open(o);
}

// Waits for the frame to be drawn by reading one pixel of it back.
void Finish() {
    std::vector<std::uint8_t> px;
    engine::Renderer::ReadPixels(nullptr, 0, 0, 1, 1, px);
}

GameObject* Shape(engine::MeshPrimitive mesh, const Vector3& at, const Vector3& scale, const engine::Color& c) {
    auto* go = GameObject::Create("Shape");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetColor(c);
    return go;
}

GameObject* UiElement(engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* go = GameObject::Create("Element");
    auto* rt = go->ReplaceTransform<engine::RectTransform>();
    rt->SetParent(parent, false);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

// A course as busy as the game's levels: a long track of floor tiles with side walls,
// 300 pickups and gears of every primitive, two runners, fog, one light, two particle
// effects; over it a HUD of 30 images (one filled) and 12 texts, 4 of them changing
// every frame.
std::vector<engine::Text*> BuildBusyLevel() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 6, -8});
    camGo->transform()->SetRotation(engine::math::Euler({25, 0, 0}));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->clearFlags = static_cast<int>(engine::CameraClearFlags::SolidColor);
    cam->backgroundColor = {0.6f, 0.8f, 1, 1};
    cam->farClipPlane = 200;
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(engine::math::Euler({50, -30, 0}));
    sun->AddComponent<engine::Light>();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = 30;
    engine::RenderSettings::fogEndDistance = 120;
    engine::RenderSettings::fogColor = {0.6f, 0.8f, 1, 1};

    for (int i = 0; i < 40; ++i) {
        const float z = static_cast<float>(i) * 5.f;
        Shape(engine::MeshPrimitive::Cube, {0, -0.25f, z}, {8, 0.5f, 5}, {0.9f, 0.85f, 0.7f, 1});
        Shape(engine::MeshPrimitive::Cube, {-4.5f, 0.5f, z}, {1, 1.5f, 5}, {0.8f, 0.4f, 0.5f, 1});
        Shape(engine::MeshPrimitive::Cube, {4.5f, 0.5f, z}, {1, 1.5f, 5}, {0.8f, 0.4f, 0.5f, 1});
    }
    const engine::MeshPrimitive kinds[] = {engine::MeshPrimitive::Sphere, engine::MeshPrimitive::Cylinder, engine::MeshPrimitive::Capsule,
                                           engine::MeshPrimitive::Cube};
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 5) * 1.6f - 3.2f;
        const float z = 4.f + static_cast<float>(i / 5) * 3.2f;
        Shape(kinds[i % 4], {x, 0.5f, z}, Vector3(0.6f), {static_cast<float>(i % 3) * 0.4f, 0.6f, 1.f - static_cast<float>(i % 2) * 0.5f, 1});
    }
    for (float x : {-1.f, 1.f}) {
        Shape(engine::MeshPrimitive::Capsule, {x, 1, 0}, Vector3(1), {1, 0.7f, 0.6f, 1});
        auto* fx = GameObject::Create("Effect");
        fx->transform()->SetPosition({x, 2, 0});
        fx->transform()->SetRotation(engine::math::Euler({-90, 0, 0}));
        auto* ps = fx->AddComponent<engine::ParticleSystem>();
        ps->emissionRate = 20;
        ps->startLifetime = 2;
        ps->startSpeed = 1;
        ps->startSize = 0.3f;
    }

    auto* canvasGo = GameObject::Create("HUD");
    canvasGo->ReplaceTransform<engine::RectTransform>();
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Transform* hud = canvasGo->transform();
    for (int i = 0; i < 30; ++i) {
        auto* img = UiElement(hud, {0, 1}, {80.f + static_cast<float>(i % 10) * 100.f, -80.f - static_cast<float>(i / 10) * 100.f}, {90, 90})
                        ->AddComponent<engine::Image>();
        img->SetColor({1, 1, 1, 0.8f});
        if (i == 0) {
            img->SetType(engine::Image::Type::Filled);
            img->SetFillAmount(0.6f);
        }
    }
    std::vector<engine::Text*> changing;
    for (int i = 0; i < 12; ++i) {
        auto* t = UiElement(hud, {0.5f, 0}, {0, 150.f + static_cast<float>(i) * 70.f}, {900, 70})->AddComponent<engine::Text>();
        t->SetFontSize(50);
        t->SetText(i % 3 == 0 ? "开始游戏" : "Level 12  Coins 3400");
        t->SetAlignment(engine::TextAnchor::MiddleCenter);
        if (i < 4) changing.push_back(t);
    }
    return changing;
}

void BM_BusyLevelWithHud(benchmark::State& state) {
    if (!OpenWindow()) {
        state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    auto changing = BuildBusyLevel();
    engine::Engine::Frame(1.f / 60);
    Finish();
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (auto* t : changing) t->SetText("Coins " + std::to_string(frame));
        engine::Engine::Frame(1.f / 60);
        Finish();
        engine::Window::Present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Engine::Shutdown();
    engine::RenderSettings::Reset();
    engine::Window::Close();
}
BENCHMARK(BM_BusyLevelWithHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Waits out frames of the game until the predicate holds (at most limit frames).
template <class F>
void RunUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) engine::Engine::Frame(1.f / 60);
}

// The game itself, booted once as marrowvale boots it from a fresh data folder (its
// static state outlives the engine's, so it is not booted twice in one process). Reports
// the time from opening the window to the first frame drawn ("first_frame_ms"; that frame
// shows the loading bar). Then, past the loading bar, a tap on the start screen starts the
// first level, and the frames measured are the level running with its HUD.
struct GameBoot {
    bool ok = false;
    double firstFrameMs = 0;
    bool hud = false;
};

GameBoot& BootGame() {
    static GameBoot boot = [] {
        GameBoot b;
        const auto dataDir = std::filesystem::temp_directory_path() / ("bench_render-" + std::to_string(::getpid()));
        engine::Application::SetIdentifier("com.ploom.marrowvale");
        engine::Application::SetProductName("marrowvale");
        engine::Application::SetDataDir(dataDir);
        const auto start = std::chrono::steady_clock::now();
        if (!OpenWindow()) return b;
        platform::Platform::Install(std::make_shared<platform::DesktopPlatform>(engine::Application::persistentDataPath()));
        engine::ProjectSettings::Load();
        auto scenes = engine::SceneManager::BuildScenes();
        if (scenes.empty()) return b;
        engine::SceneManager::LoadScene(scenes.front());
        engine::SceneManager::ProcessPendingLoad();
        engine::Engine::Frame(1.f / 60);
        Finish();
        b.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        bool loadingSeen = false;
        RunUntil([&] {
            const bool up = UIManager::IsActiveWindow<LoadingView>();
            loadingSeen = loadingSeen || up;
            return loadingSeen && !up && !UIManager::IsActiveWindow<FadeView>();
        }, 1200);
        RunUntil([] { return false; }, 60);
        engine::Input::InjectPointerDown({360, 640});
        engine::Input::InjectPointerUp({360, 640});
        RunUntil([] { return false; }, 60);
        b.hud = UIManager::IsActiveWindow<GameView>();
        if (const char* shot = std::getenv("MV_BENCH_SHOT")) {
            engine::Texture2D t(720, 1280);
            t.ReadPixels({0, 0, 720, 1280}, 0, 0);
            std::ofstream(shot, std::ios::binary) << t.EncodeToPNG();
        }
        b.ok = true;
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        return b;
    }();
    return boot;
}

void BM_GameLevelWithHud(benchmark::State& state) {
    GameBoot& boot = BootGame();
    if (!boot.ok) {
        state.SkipWithError("the game did not boot (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (auto _ : state) {
        engine::Engine::Frame(1.f / 60);
        Finish();
        engine::Window::Present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["first_frame_ms"] = boot.firstFrameMs;
    state.counters["hud"] = boot.hud ? 1 : 0;
}
BENCHMARK(BM_GameLevelWithHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunMain(argc, argv); }
