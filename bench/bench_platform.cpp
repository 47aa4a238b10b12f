// One idle frame of the platform core: a scene the size of a run (a few
// hundred objects, most with a component that does nothing per frame).
#include <benchmark/benchmark.h>

#include "platform/world.h"

namespace {

struct Idle : zel::Component {
    int frames = 0;
    void update() override { ++frames; }
};

void build_scene(int segments) {
    for (int s = 0; s < segments; ++s) {
        auto* seg = zel::GameObject::create("Segment");
        seg->add_component<Idle>();
        for (int c = 0; c < 20; ++c) {
            auto* child = zel::GameObject::create("Part", &seg->transform());
            child->transform().set_local_position({0, 0, static_cast<float>(c)});
            if (c % 2 == 0) child->add_component<Idle>();
        }
    }
}

void BM_IdleFrame(benchmark::State& state) {
    zel::World world;
    build_scene(static_cast<int>(state.range(0)));
    world.frame(1.0f / 60);
    for (auto _ : state) world.frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(world.counts().objects);
}
BENCHMARK(BM_IdleFrame)->Arg(10)->Arg(50);

}  // namespace
