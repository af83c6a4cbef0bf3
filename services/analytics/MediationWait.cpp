/*
 * Polls in two stages, mediation first and consent second, and runs each callback at most once.
 */
#include "services/analytics/MediationWait.h"

#include "engine/core/Log.h"
#include "gamedata/Common.h"
#include "services/consent/ConsentGate.h"

namespace analytics {

// Taken by value because the coroutine outlives the arguments of its call.
engine::Routine WaitForMediation(std::string delayLine, std::function<void()> ready, std::function<void()> allowed) {
    while (!Common::IsMaxSDKInitialized()) {
        engine::Debug::Log(delayLine);
        co_await engine::WaitForSeconds{1.f};
    }
    if (ready) ready();
    if (!allowed) co_return;
    while (!ConsentGate::MayTrack()) co_await engine::WaitForSeconds{1.f};
    allowed();
}

}  // namespace analytics
