/*
 * Decides at start-up whether consent has to be asked, either from stored choices or by polling
 * the native side. Both ways end by setting GDPRChecked and settling ConsentGate, so waiting code
 * sees one outcome. The probe object lives across scene loads and destroys itself in Finish.
 */
#include "services/consent/GdprInit.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZNative.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/Gdpr.h"

ENGINE_REGISTER_COMPONENT(GdprInit, engine::Component) {}

void GdprInit::Create() {
    if (engine::PlayerPrefs::GetInt("IsCheaked", 0) == 0) {
        if (Inst) return;
        engine::GameObject::Create(kObjectName)->AddComponent<GdprInit>();
        return;
    }
    GDPRChecked = true;
    // Example: an EU user with one opt-out is asked again, and so is one with none who never
    // confirmed; a user not marked as EU is not asked.
    IsConfirmToGDPR = Gdpr::IsEu() && !(Gdpr::ChartBoostHasCD() && Gdpr::IsUserChoose());
    ConsentGate::Settle();
}

void GdprInit::Start() {
    Inst = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    GetStata();
    // The first poll may already have finished the probe, in which case no coroutine is started.
    if (IsUpdate) StartCoroutine(Poll());
}

engine::Routine GdprInit::Poll() {
    while (IsUpdate) {
        co_await engine::WaitForSecondsRealtime{1.f};
        if (IsUpdate) GetStata();
    }
}

void GdprInit::GetStata() {
    switch (TARVI::QZNative::Instance()->GetGDPRAdsConsent()) {
        case TARVI::GDPRConsentStatus::NO_USER_CONSENT:
            engine::Debug::Log("--------------GDPR检测成功:NO_USER_CONSENT");
            // "IsCheaked" stays 0 here, so the next launch probes again.
            IsConfirmToGDPR = true;
            Finish();
            break;
        case TARVI::GDPRConsentStatus::HAS_USER_CONSENT:
            engine::Debug::Log("--------------GDPR检测成功:HAS_USER_CONSENT");
            engine::PlayerPrefs::SetInt("IsCheaked", 1);
            engine::PlayerPrefs::Save();
            Finish();
            break;
        case TARVI::GDPRConsentStatus::SDK_NOT_INITIALIZED:
            ++FirstFaildNum;
            engine::Debug::Log("--------------GDPR检测失败:" + std::to_string(FirstFaildNum));
            // Giving up leaves IsConfirmToGDPR as it was.
            if (FirstFaildNum >= kMaxFailures) Finish();
            break;
    }
}

void GdprInit::Finish() {
    GDPRChecked = true;
    IsUpdate = false;
    engine::Object::Destroy(gameObject());
    ConsentGate::Settle();
}

void GdprInit::OnDestroy() {
    if (Inst.get() == this) Inst = nullptr;
}

void GdprInit::Reset() {
    Inst = nullptr;
    IsConfirmToGDPR = false;
    GDPRChecked = false;
}
