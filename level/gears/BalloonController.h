#pragma once
#include "level/gears/FlyBaseController.h"

// A flying balloon offering a try-on outfit for a rewarded video (removed at creation).
class BalloonController : public FlyBaseController {
public:
    float Height = 0;
    engine::Ref<engine::Transform> ClothPoint;
    engine::Ref<engine::GameObject> ClothObj;
    int CurrentId = -1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    void CreateOffer();
};
