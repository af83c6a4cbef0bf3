#include <benchmark/benchmark.h>

#include <vector>

#include "base/BetterList.h"

// A list that is filled and emptied every frame: the pooled list against a vector that
// keeps its reserved storage.
namespace {

constexpr int kItems = 1000;

void BM_BetterListAddPerFrame(benchmark::State& state) {
    QZFramework::BetterList<int> list;
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) list.Add(i);
        benchmark::DoNotOptimize(list.begin());
        list.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_BetterListAddPerFrame);

void BM_VectorReservedAddPerFrame(benchmark::State& state) {
    std::vector<int> list;
    list.reserve(kItems);
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) list.push_back(i);
        benchmark::DoNotOptimize(list.data());
        list.clear();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_VectorReservedAddPerFrame);

// Front inserts move the whole tail: both do the same work.
void BM_BetterListInsertFront(benchmark::State& state) {
    QZFramework::BetterList<int> list;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) list.Insert(0, i);
        benchmark::DoNotOptimize(list.begin());
        list.Clear();
    }
}
BENCHMARK(BM_BetterListInsertFront);

void BM_VectorReservedInsertFront(benchmark::State& state) {
    std::vector<int> list;
    list.reserve(200);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) list.insert(list.begin(), i);
        benchmark::DoNotOptimize(list.data());
        list.clear();
    }
}
BENCHMARK(BM_VectorReservedInsertFront);

// A list made and released each frame: pooled arrays against a fresh reserve.
void BM_BetterListMakeAndRelease(benchmark::State& state) {
    for (auto _ : state) {
        QZFramework::BetterList<int> list;
        for (int i = 0; i < 64; ++i) list.Add(i);
        benchmark::DoNotOptimize(list.begin());
    }
}
BENCHMARK(BM_BetterListMakeAndRelease);

void BM_VectorMakeAndRelease(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> list;
        list.reserve(64);
        for (int i = 0; i < 64; ++i) list.push_back(i);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_VectorMakeAndRelease);

}  // namespace
