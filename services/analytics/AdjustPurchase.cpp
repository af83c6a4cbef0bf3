/*
 * Pairs each purchase verification sent to the platform with the callback waiting for it.
 * VerifyPurchaseAndroid files the callback under a new id and sends that id along with the name of
 * the receiving object; VerificationInfo later takes the id from the answer, removes the entry and
 * runs the callback. The table and counter are static, so open requests survive the destruction of
 * the component.
 */
#include "services/analytics/AdjustPurchase.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "platform/NativeClass.h"
#include "platform/StoreProtocol.h"

ENGINE_REGISTER_COMPONENT(AdjustPurchase, engine::Component) {
    // Binds the message name used for answers to the method; without it an answer would not reach
    // the callback table.
    t.Message(platform::StoreProtocol::kVerifyAnswerMethod, &AdjustPurchase::VerificationInfo);
}

AdjustPurchase* AdjustPurchase::Start(const std::string&) {
    if (Instance) return Instance.get();
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    engine::GameObject::DontDestroyOnLoad(go);
    Instance = go->AddComponent<AdjustPurchase>();
    return Instance.get();
}

void AdjustPurchase::VerifyPurchaseAndroid(const std::string& itemSku, const std::string& itemToken, const std::string& developerPayload,
                                           Callback callback, const std::string& objectName) {
    if (!Instance) Start("");
    const std::string id = std::to_string(nextRequest_++);
    // Filed before the native call, so an answer that arrives during the call already finds its
    // request.
    requests_[id] = std::move(callback);
    platform::NativeClass(platform::StoreProtocol::kVerifierClass)
        .CallStatic(platform::StoreProtocol::kVerify, {itemSku, itemToken, developerPayload, objectName, id});
}

void AdjustPurchase::VerificationInfo(const std::string& json) {
    // Parsing without exceptions: malformed text gives a value that is not an object and is
    // dropped below.
    engine::Json j = engine::Json::parse(json, nullptr, false);
    if (!j.is_object()) {
        engine::Debug::LogWarning("AdjustPurchase: an answer that is not JSON, dropped");
        return;
    }
    std::string id;
    // A numeric id is accepted too: 7 is dumped as "7" and matches the stored key. A missing id
    // stays empty, which no key is.
    if (auto it = j.find("id"); it != j.end()) id = it->is_string() ? it->get<std::string>() : it->dump();
    auto request = requests_.find(id);
    if (request == requests_.end()) {
        engine::Debug::LogWarning("AdjustPurchase: an answer for no open request, dropped");
        return;
    }
    // Moved out and erased before it runs, so the callback may start another verification, and a
    // repeated answer finds no entry.
    Callback callback = std::move(request->second);
    requests_.erase(request);
    // Fields that are missing or of the wrong type keep their defaults, and the callback still
    // runs.
    ADJPVerificationInfo info;
    if (auto it = j.find("message"); it != j.end() && it->is_string()) info.message = it->get<std::string>();
    if (auto it = j.find("statusCode"); it != j.end() && it->is_number_integer()) info.statusCode = it->get<int>();
    if (auto it = j.find("verificationState"); it != j.end() && it->is_string()) info.verificationState = it->get<std::string>();
    if (callback) callback(info);
}

void AdjustPurchase::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void AdjustPurchase::Reset() {
    Instance = nullptr;
    requests_.clear();
    nextRequest_ = 1;
}
