/*
 * Times whole engine frames over a world of trivial components, so the result is mainly per-object
 * overhead. The world is built and run for one frame before timing starts, then shut down
 * afterwards.
 */
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.f; }
};

// One frame with 2,000 active objects, each with one updating component.
void BM_Frame2000Objects(benchmark::State& state) {
    for (int i = 0; i < 2000; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    engine::Engine::Frame(1.f / 60.f);
    for (auto _ : state) engine::Engine::Frame(1.f / 60.f);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
