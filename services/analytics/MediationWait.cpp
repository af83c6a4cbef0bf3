#include "services/analytics/MediationWait.h"

#include "engine/core/Log.h"
#include "gamedata/Common.h"

namespace analytics {

engine::Routine WaitForMediation(std::string delayLine, std::function<void()> ready) {
    while (!Common::IsMaxSDKInitialized()) {
        engine::Debug::Log(delayLine);
        co_await engine::WaitForSeconds{1.f};
    }
    ready();
}

}  // namespace analytics
