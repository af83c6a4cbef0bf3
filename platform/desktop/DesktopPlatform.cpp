#include "platform/desktop/DesktopPlatform.h"

#include "engine/core/Log.h"
#include "platform/BridgeProtocol.h"

namespace platform {

// The activity has no behaviour of its own; what it can do is whatever was registered in its
// method table.
class DesktopPlatform::Activity : public NativeObject {
public:
    const std::string& ClassName() const override {
        static const std::string name = "android.app.Activity";
        return name;
    }
    Value Call(const std::string& method, const Args& args) override {
        auto it = methods.find(method);
        if (it == methods.end()) {
            engine::Debug::LogWarning("platform: the activity has no method " + method);
            return {};
        }
        return it->second(args);
    }
    std::map<std::string, MethodHandler> methods;
};

DesktopPlatform::DesktopPlatform(const std::filesystem::path& dataDir)
    : bridge_(std::make_unique<DesktopBridge>(dataDir)), activity_(std::make_shared<Activity>()) {
    // A plain pointer is enough: bridge_ is declared before the handler table and so is destroyed
    // after it. The bridge must be built before the Attach calls, since the analytics one reads
    // its settings.
    DesktopBridge* bridge = bridge_.get();
    RegisterClass(BridgeProtocol::kClassName, [bridge](const std::string& method, const Args& args) { return bridge->Call(method, args); });
    store_ = DesktopStore::Attach(*this, dataDir);
    analytics_ = DesktopAnalytics::Attach(*this);
    zant_ = DesktopZant::Attach(*this, dataDir);
}

DesktopPlatform::~DesktopPlatform() = default;

// Registering a name again replaces its earlier handler.
void DesktopPlatform::RegisterClass(const std::string& className, StaticHandler handler) { classes_[className] = std::move(handler); }

void DesktopPlatform::RegisterObjectClass(const std::string& className, ObjectFactory factory) {
    objectClasses_[className] = std::move(factory);
}

void DesktopPlatform::RegisterActivityMethod(const std::string& method, MethodHandler handler) {
    activity_->methods[method] = std::move(handler);
}

Value DesktopPlatform::CallStatic(const std::string& className, const std::string& method, const Args& args) {
    auto it = classes_.find(className);
    if (it == classes_.end()) {
        engine::Debug::LogWarning("platform: no class " + className + " (static " + method + ")");
        return {};
    }
    return it->second(method, args);
}

NativeObjectPtr DesktopPlatform::NewObject(const std::string& className, const Args& args) {
    // Separate from the static table: a class registered only with RegisterClass cannot be created
    // here.
    auto it = objectClasses_.find(className);
    if (it == objectClasses_.end()) {
        engine::Debug::LogWarning("platform: no class " + className);
        return nullptr;
    }
    return it->second(args);
}

// The same shared object each time, so methods registered later also appear on an activity the
// game already holds.
NativeObjectPtr DesktopPlatform::CurrentActivity() { return activity_; }

}  // namespace platform
