#pragma once
// The persistent holder of the platform's cross-promotion view, on the object
// "CrossPromoObj". On the "GOOGLE_PLAY" channel it holds the Android implementation; on
// any other channel none, and the view stays hidden. Main thread only.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "platform/NativeObject.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class CrossPromoView : public engine::Component {
public:
    class CrossPromoInterface {
    public:
        virtual ~CrossPromoInterface() = default;
        virtual bool IsReady() = 0;
        // x, y: the view's place as fractions of the UI root; width, height in screen
        // pixels; angle in degrees.
        virtual void Show(float x, float y, float width, float height, float angle) = 0;
        virtual void Hide() = 0;
    };

    // Where the view goes over a window's rectangle.
    struct Geometry {
        float x = 0, y = 0, width = 0, height = 0, angle = 0;
    };

    static constexpr const char* kObjectName = "CrossPromoObj";
    static inline engine::Ref<CrossPromoView> Instance;

    std::unique_ptr<CrossPromoInterface> CrossPromoImpl;

    // Creates the persistent object once.
    static void Init();
    // The view's place for the rectangle tran with the corner children a, b and c, in the
    // UI root "UiRoot" seen through its child "Camera"; false (logged) when a piece is missing.
    static bool ComputeGeometry(engine::RectTransform* tran, engine::Transform* a, engine::Transform* b, engine::Transform* c,
                                Geometry& out);

    bool IsReady();
    void Show(float x, float y, float width, float height, float angle);
    void Hide();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// The Android implementation: one platform object of "com.tarvi.utils.AppLovinCrossPromo".
class CrossPromoViewAndroid : public CrossPromoView::CrossPromoInterface {
public:
    static constexpr const char* kClassName = "com.tarvi.utils.AppLovinCrossPromo";

    CrossPromoViewAndroid();
    bool IsReady() override;
    void Show(float x, float y, float width, float height, float angle) override;
    void Hide() override;

private:
    platform::NativeObjectPtr object_;
};
