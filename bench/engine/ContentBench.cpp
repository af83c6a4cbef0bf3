#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"

namespace {

class BenchGear : public engine::Component {
public:
    float speed = 1.f;
    int count = 0;
    std::string label;
    engine::Ref<engine::GameObject> partner;
};

ENGINE_REGISTER_COMPONENT(BenchGear, engine::Component) {
    t.Field("speed", &BenchGear::speed)
        .Field("count", &BenchGear::count)
        .Field("label", &BenchGear::label)
        .Field("partner", &BenchGear::partner);
}

// A root with 9 groups of 10 leaves plus the groups themselves: 100 objects, each with a
// component carrying a few fields and a reference to a sibling or the root.
engine::Prefab MakeTemplate() {
    using engine::Json;
    auto gear = [](const std::string& partner) {
        return Json::array({Json{{"type", "BenchGear"},
                                 {"fields", Json{{"speed", 2.5}, {"count", 3}, {"label", "gear"}, {"partner", partner}}}}});
    };
    Json root{{"name", "Machine"}, {"transform", Json{{"position", {0, 1, 0}}}}, {"components", gear("")}};
    Json groups = Json::array();
    for (int g = 0; g < 9; ++g) {
        const std::string group = "G" + std::to_string(g);
        Json leaves = Json::array();
        for (int i = 0; i < 10; ++i) {
            leaves.push_back(Json{{"name", "L" + std::to_string(i)},
                                  {"transform", Json{{"position", {i, 0, 0}}, {"rotation", {0, 15 * i, 0}}}},
                                  {"components", gear(group + "/L" + std::to_string((i + 1) % 10))}});
        }
        groups.push_back(Json{{"name", group}, {"components", gear("")}, {"children", std::move(leaves)}});
    }
    root["children"] = std::move(groups);
    engine::Prefab prefab;
    prefab.root = std::move(root);
    prefab.SetAssetPath("Bench/Machine");
    return prefab;
}

// Instantiating and destroying a 100-object template, as the game does: the destroy is
// deferred to the end of a frame, which also compacts the world's lists.
void BM_InstantiateDestroy100ObjectTemplate(benchmark::State& state) {
    const engine::Prefab prefab = MakeTemplate();
    for (auto _ : state) {
        engine::GameObject* go = engine::Content::Instantiate(prefab);
        benchmark::DoNotOptimize(go);
        engine::Object::Destroy(go);
        engine::Engine::Frame(1.f / 60.f);
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_InstantiateDestroy100ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
