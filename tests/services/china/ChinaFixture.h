#pragma once
// The China-edition services on a fresh engine, with the fake platform side and its
// scripted China component.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "platform/fake/FakeZant.h"
#include "services/china/AntiAddictSystem.h"
#include "services/china/FiveStarRate.h"
#include "services/china/FissionSystem.h"
#include "tests/native/NativeTestBase.h"

class ChinaTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        ResetStatics();
        zant = std::make_unique<platform::FakeZant>(*fake);
        fake->SetAnswer(105, "device-00000a");
    }
    void TearDown() override {
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ResetStatics();
        zant.reset();
        NativeTestBase::TearDown();
    }
    static void ResetStatics() {
        FissionSystem::ResetStatics();
        AntiAddictSystem::ResetStatics();
        FiveStarRate::HasClose = false;
    }
    static void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
    }
    // Frames until the condition holds, for answers of a local server; bounded by real
    // time, never sleeping. The game's clocks stay where they are.
    template <class Fn>
    static bool StepUntil(Fn done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::Engine::Frame(1.f / 60.f);
            std::this_thread::yield();
        }
        return true;
    }

    std::unique_ptr<platform::FakeZant> zant;
};
