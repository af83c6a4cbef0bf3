#pragma once
// The China edition's bridge to the real-name (anti-addiction) check of the maker's China
// component on the platform side. The component answers by messages to the object
// "AntiAddictSystem". Only Create makes it, and the game does not call it. Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

class AntiAddictSystem : public engine::Component {
public:
    static constexpr const char* kObjectName = "AntiAddictSystem";
    // 1 once the real-name check passed.
    static constexpr const char* kAuthenticationKey = "IsAuthenticationName";

    static inline engine::Ref<AntiAddictSystem> Inst;
    static inline std::function<void()> DoAuthentication_Success;
    static inline std::function<void()> DoAuthentication_Failed;

    static void Create();
    static void ResetStatics();

    static bool IsAuthentication();
    // The check should open at start: not yet passed and the component allows it.
    static bool IsOpenAuthenticationUiStartApp();
    static bool IsOpenAuthentication();
    static bool IsOpenWriteOff();
    // name and idNum are the player's identity: sent to the component, never logged.
    static void DoAuthentication(const std::string& name, const std::string& idNum, std::function<void()> Success,
                                 std::function<void()> Failed);
    // The component's own real-name window.
    static void OpenAuthentication();
    static void ClearData();

    // --- from the platform side ---
    void IdAuthSuccess(const std::string& message);
    void IdAuthFailed(const std::string& message);
    // Deletes every stored preference and quits.
    void ClearDataFinish(const std::string& message);
    void PlayRestricted(const std::string&) {}
    void JuvenilesAntiAddictNotify(const std::string&) {}

    void Awake() override;
    void OnDestroy() override;

private:
    // A check this process asked for and that has not been answered. Answers without one
    // are ignored: the platform side may repeat or send them on its own.
    static inline bool checkPending_ = false;
};
