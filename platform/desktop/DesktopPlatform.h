#pragma once
// The platform side the game runs with on the desktop: a table of classes by name. The
// native bridge class is there from the start; the purchase helper, analytics,
// cross-promotion and China-edition stand-ins register their classes and activity methods
// when they are built. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/PlatformSide.h"
#include "platform/desktop/DesktopAnalytics.h"
#include "platform/desktop/DesktopBridge.h"
#include "platform/desktop/DesktopStore.h"
#include "platform/desktop/DesktopZant.h"

namespace platform {

class DesktopPlatform : public PlatformSide {
public:
    using StaticHandler = std::function<Value(const std::string& method, const Args& args)>;
    using ObjectFactory = std::function<NativeObjectPtr(const Args& args)>;
    using MethodHandler = std::function<Value(const Args& args)>;

    // Keeps its files (settings, reminders) in dataDir.
    explicit DesktopPlatform(const std::filesystem::path& dataDir);
    ~DesktopPlatform() override;

    void RegisterClass(const std::string& className, StaticHandler handler);
    void RegisterObjectClass(const std::string& className, ObjectFactory factory);
    // A method of the current activity ("getIabHelper" hands out the purchase helper).
    void RegisterActivityMethod(const std::string& method, MethodHandler handler);

    DesktopBridge& bridge() { return *bridge_; }
    DesktopStore& store() { return *store_; }
    DesktopAnalytics& analytics() { return *analytics_; }
    DesktopZant& zant() { return *zant_; }

    Value CallStatic(const std::string& className, const std::string& method, const Args& args) override;
    NativeObjectPtr NewObject(const std::string& className, const Args& args) override;
    NativeObjectPtr CurrentActivity() override;

private:
    class Activity;
    std::unique_ptr<DesktopBridge> bridge_;
    std::map<std::string, StaticHandler> classes_;
    std::map<std::string, ObjectFactory> objectClasses_;
    std::shared_ptr<Activity> activity_;
    std::shared_ptr<DesktopStore> store_;
    std::shared_ptr<DesktopAnalytics> analytics_;
    std::shared_ptr<DesktopZant> zant_;
};

}  // namespace platform
