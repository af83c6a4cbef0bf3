/*
 * Runs the consent scene and answers questions about the stored choices. A static entry point
 * records the wanted page in pageNum and loads the scene; there Awake looks up the nodes and wires
 * the buttons, and Start calls Show, which fills the texts and opens that page. The page handlers
 * then move between pages, store the switches through SaveSetting and leave through JustStartGame.
 * The choices live in PlayerPrefs with inverted values, 0 for allowed and 1 for opted out, so they
 * outlast the scene.
 */
#include "services/consent/Gdpr.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gamedata/Common.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/GameLogic.h"
#include "native/QZNative.h"
#include "services/ads/AdsManager.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/GDPRTemplate.h"
#include "services/consent/TopGdprTips.h"
#include "services/tracking/CopperHearthHelper.h"

using engine::PlayerPrefs;

ENGINE_REGISTER_COMPONENT(Gdpr, engine::Component) {}
ENGINE_REGISTER_COMPONENT(GDPRButton, engine::Component) {}

bool Gdpr::IsEu() { return PlayerPrefs::GetInt(IsEUName, 0) == 1; }

bool Gdpr::IsUserChoose() { return PlayerPrefs::GetInt(UserChoose, 0) == 1; }

// True only while neither choice is opted out. Since a key never written reads as 0, it is also
// true before the user has chosen; callers that need a real choice must ask IsUserChoose as well.
bool Gdpr::ChartBoostHasCD() { return GetChoose(ANALYTICS) && GetChoose(ADVERTISING); }

bool Gdpr::VHIsOpen() { return GetChoose(ANALYTICS); }

// The default of 0 makes an unset key count as allowed. Example: after opting out of advertising
// the stored value is 1, and this returns false for that key.
bool Gdpr::GetChoose(const std::string& key) { return PlayerPrefs::GetInt(key, 0) == 0; }

// A user marked as EU who opted out of analytics gets the engine's device identifier; in the other
// cases the identifier comes from the native layer.
std::string Gdpr::GetEmailDeviceUID() {
    if (IsEu() && !GetChoose(ANALYTICS)) return engine::Application::deviceUniqueIdentifier();
    return TARVI::QZNative::Instance()->GetDeviceUID();
}

namespace {

bool InConsentScene() { return engine::SceneManager::GetActiveScene().name() == Gdpr::kSceneName; }

void LoadConsentScene() {
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadScene(Gdpr::kSceneName, false);
}

// A missing row is logged and gives an empty string, so one wrong node name blanks one label and
// the rest of the scene still fills.
std::string TemplateText(const std::string& key) {
    const GDPRTemplate* row = GDPRTemplate::Tem(key);
    if (!row) {
        engine::Debug::LogError("GDPR: no text " + key);
        return {};
    }
    return row->text;
}

void SetShown(const engine::Ref<engine::GameObject>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void Gdpr::ShowOnAppLaunch() {
    engine::Debug::Log("---------------:ShowOnAppLaunch");
    // While the consent scene is already active the call changes nothing: neither the EU mark nor
    // pageNum is written and no second load begins.
    if (InConsentScene()) return;
    PlayerPrefs::SetInt(IsEUName, 1);
    PlayerPrefs::Save();
    // Set before the load because the new scene's Show reads it to choose the page.
    pageNum = 1;
    LoadConsentScene();
}

void Gdpr::ChangeToThis(int page) {
    engine::Debug::Log("---------------:ChangeToThis");
    if (InConsentScene()) return;
    pageNum = page;
    LoadConsentScene();
}

// With nothing opted out the user lands on the explaining second page; with at least one opt-out,
// directly on the switches of page 3.
void Gdpr::GameSettingButtonGoDGPR() { ChangeToThis(ChartBoostHasCD() ? 2 : 3); }

void Gdpr::StartGame() {
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(PlayerData::CurrentLevelIndex());
}

void Gdpr::Awake() {
    engine::Transform* t = transform();
    // Looks up a node below this object, logging a missing one and returning an empty reference.
    // The code that uses these nodes tests for null, so a scene lacking a node loses only that
    // part.
    auto object = [t](const char* path) -> engine::Ref<engine::GameObject> {
        engine::Transform* n = t->Find(path);
        if (!n) engine::Debug::LogError(std::string("GDPR: no node ") + path);
        return n ? engine::Ref<engine::GameObject>(n->gameObject()) : engine::Ref<engine::GameObject>();
    };
    bg = object("bg");
    firstPage = object("bg/firstPage");
    secondPage = object("bg/secondPage");
    thirdPage = object("bg/thirdPage");
    fourthPage = object("bg/fourthPage");
    if (auto n = object("bg/firstPage/firsttitle")) firsttitle = n->transform();
    if (auto n = object("bg/secondPage/secondtitle")) secondtitle = n->transform();
    if (auto n = object("bg/thirdPage/thirdtitle")) thirdtitle = n->transform();
    if (auto n = object("bg/thirdPage/switchbutton1")) switchbutton1 = n->GetComponent<SwitchButton>();
    if (auto n = object("bg/thirdPage/switchbutton2")) switchbutton2 = n->GetComponent<SwitchButton>();
    LineText = object("bg/thirdPage/@1017");

    struct Binding {
        const char* path;
        void (Gdpr::*action)();
    };
    static const Binding kButtons[] = {
        {"bg/firstPage/Accept", &Gdpr::FirstPageAccept},   {"bg/firstPage/Next", &Gdpr::FirstPageNext},
        {"bg/secondPage/Accept", &Gdpr::SecondPageAccept}, {"bg/secondPage/Next", &Gdpr::SecondPageNext},
        {"bg/thirdPage/Accept", &Gdpr::ThirdPageAccept},   {"bg/thirdPage/Next", &Gdpr::ThirdPageNext},
        {"bg/fourthPage/Accept", &Gdpr::FourthPageAccept}, {"bg/fourthPage/Next", &Gdpr::FourthPageNext},
    };
    for (const Binding& b : kButtons) {
        auto node = object(b.path);
        if (!node) continue;
        auto* button = node->GetComponent<engine::Button>();
        if (!button) continue;
        // The member pointer is copied into the handler, while this is captured raw. That relies
        // on the buttons being found below this object's own transform, so a button placed
        // elsewhere would need another kind of reference.
        button->onClick().Add([this, action = b.action] { (this->*action)(); });
    }
}

void Gdpr::Start() {
    // From here on OnApplicationPause may report; a pause before the scene has started is not
    // tracked.
    IsStart = true;
    TopGdprTips::Close();
    Show();
}

void Gdpr::Show() {
    GameLogic::GameToResult = false;
    GameLogic::GameToStart = false;
    AdsManager::HideBanner();
    // The argument true takes in inactive children, so the texts of pages still hidden are filled
    // now and need no work when a page opens. Only nodes whose name begins with "@" are touched.
    for (engine::Text* text : gameObject()->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& name = text->gameObject()->name();
        if (name.empty() || name[0] != '@') continue;
        // The links node is the one text made of two rows, joined by a line break.
        if (LineText && text->gameObject() == LineText.get()) {
            text->SetText(TemplateText(name) + "\n" + TemplateText("@1025"));
        } else {
            text->SetText(TemplateText(name));
        }
    }
    SetShown(bg, true);
    // Switches one page on and hides none, so the pages are expected to be inactive when the scene
    // loads. A number outside 1 to 4 shows just the background.
    switch (pageNum) {
        case 1: SetShown(firstPage, true); break;
        case 2: SetShown(secondPage, true); break;
        case 3: OpenThridPage(); break;
        case 4: SetShown(fourthPage, true); break;
        default: break;
    }
}

// Loads both switches from the stored choices, so flips that were not accepted are dropped each
// time the page opens.
void Gdpr::OpenThridPage() {
    SetShown(thirdPage, true);
    if (switchbutton1) switchbutton1->SetIson(GetChoose(ANALYTICS));
    if (switchbutton2) switchbutton2->SetIson(GetChoose(ADVERTISING));
}

void Gdpr::FirstPageAccept() {
    // Accepting everything forces both switches on before they are stored. DoVH reads the same
    // switches, so it has to come after this call.
    SaveSetting(true, true);
    JustStartGame();
    DoVH();
}

void Gdpr::FirstPageNext() {
    SetShown(firstPage, false);
    SetShown(secondPage, true);
}

void Gdpr::SecondPageAccept() { FirstPageAccept(); }

void Gdpr::SecondPageNext() {
    SetShown(secondPage, false);
    OpenThridPage();
}

void Gdpr::ThirdPageAccept() {
    const bool allOn = switchbutton1 && switchbutton1->Ison && switchbutton2 && switchbutton2->Ison;
    if (allOn) {
        SaveSetting(true, false);
        JustStartGame();
        DoVH();
        return;
    }
    // With a switch off, the choices are stored but not yet passed to the native side. The fourth
    // page asks first: its Accept leads back to the switches, and its Next sends the stored choice
    // and starts the game.
    SaveSetting(false, false);
    SetShown(thirdPage, false);
    SetShown(fourthPage, true);
}

// "Back": the switches are not a choice yet, so nothing is stored.
void Gdpr::ThirdPageNext() {
    SetShown(secondPage, true);
    SetShown(thirdPage, false);
}

void Gdpr::FourthPageAccept() {
    OpenThridPage();
    SetShown(fourthPage, false);
}

void Gdpr::FourthPageNext() {
    PostGDPRCallback();
    JustStartGame();
    DoVH();
}

void Gdpr::SaveSetting(bool postCallback, bool isAllopen) {
    if (isAllopen) {
        if (switchbutton1) switchbutton1->SetIson(true);
        if (switchbutton2) switchbutton2->SetIson(true);
    }
    // A missing switch counts as on. Example: analytics on and advertising off store 0 and 1.
    const bool analyticsOn = !switchbutton1 || switchbutton1->Ison;
    const bool advertisingOn = !switchbutton2 || switchbutton2->Ison;
    PlayerPrefs::SetInt(ANALYTICS, analyticsOn ? 0 : 1);
    PlayerPrefs::SetInt(ADVERTISING, advertisingOn ? 0 : 1);
    PlayerPrefs::Save();
    // PostGDPRCallback reads the advertising choice back from the preferences, so the values must
    // be written before it runs.
    if (postCallback) PostGDPRCallback();
}

void Gdpr::PostGDPRCallback() { TARVI::QZNative::Instance()->SetGDPRAdsConsent(GetChoose(ADVERTISING)); }

void Gdpr::JustStartGame() {
    if (!Common::IsAdsRemoved()) AdsManager::ShowBanner();
    StartGame();
    PlayerPrefs::SetInt(UserChoose, 1);
    PlayerPrefs::Save();
    // Settled last, after the mark that the user has chosen is saved.
    ConsentGate::Settle();
}

void Gdpr::DoVH() {
    // Without analytics consent nothing is tracked. Otherwise the event carries 2 when advertising
    // is on too, and 1 when only analytics is.
    if (!switchbutton1 || !switchbutton1->Ison) return;
    const bool advertisingOn = switchbutton2 && switchbutton2->Ison;
    CopperHearthHelper::Track("gdpr", engine::Args::Of(advertisingOn ? 2 : 1));
}

void Gdpr::OnApplicationPause(bool paused) {
    if (paused && IsStart) CopperHearthHelper::Track("gdpr", engine::Args::Of(3));
}

// pageNum is static and outlives the scene, so it goes back to the first page here.
void Gdpr::OnDestroy() { pageNum = 1; }

void GDPRButton::Start() {
    img = gameObject()->GetComponent<engine::Image>();
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        engine::Ref<engine::Button> self(button);
        button->onClick().Add([self] {
            if (self) self->SetInteractable(false);
            // Clearing the flag lets the next TopGdprTips::Create build a tip; while it is set,
            // Create only turns the button on.
            TopGdprTips::isshow = false;
            Gdpr::ChangeToThis(4);
        });
    }
}

void GDPRButton::Update() {
    // Copies the flag that TopGdprTips::Create decides to the image each frame, so the button
    // follows it without being notified.
    if (img) img->SetEnabled(TopGdprTips::ButtonShow);
}
