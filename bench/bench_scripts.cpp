// Parsing cost of the shipped level and endless chunk scripts: start-up parses
// all 82 of them once, before the menu can show.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "run/AppConst.h"
#include "run/LevelScript.h"

namespace {

// Gets the count by parsing every script once and adding up the result sizes. Callers run it ahead
// of their timing loop, so this pass is not measured.
std::size_t tokenCount(const auto& scripts) {
    std::size_t n = 0;
    for (auto s : scripts) n += LevelScript::parse(s).size();
    return n;
}

void BM_ParseLevelScripts(benchmark::State& state) {
    const std::size_t tokens = tokenCount(AppConst::m_misStr);
    for (auto _ : state)
        for (auto s : AppConst::m_misStr) benchmark::DoNotOptimize(LevelScript::parse(s));
    // Items are tokens, so the reported rate allows for script length: 100 iterations over 500
    // tokens count as 50,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tokens));
    state.counters["scripts"] = static_cast<double>(AppConst::m_misStr.size());
}
BENCHMARK(BM_ParseLevelScripts);

void BM_ParseChunkScripts(benchmark::State& state) {
    const std::size_t tokens = tokenCount(AppConst::m_misRel_a);
    for (auto _ : state)
        for (auto s : AppConst::m_misRel_a) benchmark::DoNotOptimize(LevelScript::parse(s));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tokens));
    state.counters["scripts"] = static_cast<double>(AppConst::m_misRel_a.size());
}
BENCHMARK(BM_ParseChunkScripts);

// The whole start-up step, filling both parsed tables.
void BM_ParseAllScripts(benchmark::State& state) {
    for (auto _ : state) {
        LevelScript::parseAllScripts();
        // The parsed tables are static data that the loop never reads. Exposing the pointer and
        // clobbering memory makes the compiler treat the writes as observed, so it cannot drop
        // them.
        benchmark::DoNotOptimize(AppConst::m_missonDatas.data());
        benchmark::ClobberMemory();
    }
    // An item here is a whole script, not a token, so this rate does not compare directly with the
    // two benchmarks above.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(AppConst::kLevelScriptCount + AppConst::kChunkScriptCount));
}
BENCHMARK(BM_ParseAllScripts);

}  // namespace
