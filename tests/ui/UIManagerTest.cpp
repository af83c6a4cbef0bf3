/*
 * Checks the window manager's life cycle with small probe windows whose templates are written to a
 * temporary resource folder, then the click relay, the cell refresh helper and the stacking
 * toasts. Probes record the calls they receive, so a test can tell whether a window was created,
 * initialised again or only returned. Destruction waits for the end of a frame, so tests look at
 * closed objects before a Step and at empty references after it. Static counters and the toast
 * layer are reset before each test.
 */
#include <fstream>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "tests/ui/ViewTest.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/IBaseItem.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ViewItemRefreshHelper.h"

namespace {

// A window that records what the manager does to it.
class ProbeView : public BaseView {
public:
    // Static, because it has to count objects across their destruction; SetUp puts it back to 0.
    static inline int awakes = 0;
    std::vector<int> inits;
    int closes = 0;
    BaseView* seenInInit = nullptr;

    void Awake() override { ++awakes; }
    void Init(const engine::Args& args) override {
        BaseView::Init(args);
        // Opening without arguments records -1, so every Init leaves an entry.
        inits.push_back(args.Get<int>(0, -1));
        // Looks itself up while Init is still running, to show at which point the manager
        // registers a window.
        seenInInit = UIManager::GetWindow<ProbeView>();
    }
    void Close() override {
        BaseView::Close();
        ++closes;
    }
};

// Kept alive by the IsForever field in its template, not by anything in the class.
class ForeverView : public BaseView {};
// Registered as a component but given no template file, so opening it must fail.
class NoTemplateView : public BaseView {};

class Cell : public engine::Component, public IBaseItem {
public:
    int datum = -1;
    bool hidden = false;
    void SetData(const engine::Args& a) override { Refresh(a); }
    void Refresh(const engine::Args& a) override {
        datum = a.Get<int>(0);
        // Refreshing also undoes an earlier Hide, which is how a spare cell comes back into use.
        hidden = false;
    }
    void Hide() override { hidden = true; }
};

// Registration lets the template loader create these classes from the type names in the JSON.
ENGINE_REGISTER_COMPONENT(ProbeView, BaseView) {}
ENGINE_REGISTER_COMPONENT(ForeverView, BaseView) {}
ENGINE_REGISTER_COMPONENT(NoTemplateView, BaseView) {}
ENGINE_REGISTER_COMPONENT(Cell, engine::Component) {}

class UIManagerTest : public uitest::ViewTest {
protected:
    void SetUp() override {
        // Runs first because the base fixture prepares the data directory used below.
        ViewTest::SetUp();
        ProbeView::awakes = 0;
        // Toasts take their sorting order from this static, so a test that leaves it raised would
        // shift the next one's numbers.
        MessageBox::DefaultLayer = 20;
        auto dir = dataDir / "Resources" / "UI" / "Prefab";
        std::filesystem::create_directories(dir);
        Write(dir / "ProbeView.json", "ProbeView", "");
        Write(dir / "ForeverView.json", "ForeverView", R"(, "fields": { "IsForever": true })");
        // With this root added, the name UI/Prefab/ProbeView leads to the file written above.
        engine::Resources::AddSearchRoot(dataDir / "Resources");
    }
    // Writes a template with a RectTransform and the given component. The extra fields are pasted
    // right after the type's closing quote, so non-empty text must begin with a comma.
    static void Write(const std::filesystem::path& file, const std::string& type, const std::string& fields) {
        std::ofstream(file) << R"({ "name": ")" << type << R"(", "components": [ { "type": "RectTransform" }, { "type": ")" << type
                            << "\"" << fields << " } ] }";
    }
};

TEST_F(UIManagerTest, OpenRegistersAfterInitAndKeepsTheFirstArguments) {
    auto* view = UIManager::OpenWindow<ProbeView>(-1, engine::Args::Of(7));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->seenInInit, nullptr);  // not yet registered during its own Init
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), view);
    EXPECT_TRUE(UIManager::IsActiveWindow<ProbeView>());
    EXPECT_EQ(view->transform()->parent(), UIManager::UiRoot());
    EXPECT_EQ(UIManager::UiRoot()->name(), "UiRoot");

    // The window is already open and active, so the same object comes back and the argument 8 is
    // dropped: no second Init and no second Awake.
    EXPECT_EQ(UIManager::OpenWindow<ProbeView>(-1, engine::Args::Of(8)), view);
    EXPECT_EQ(view->inits, std::vector<int>{7});
    EXPECT_EQ(ProbeView::awakes, 1);

    // An inactive registered window is shown again and runs Init with the new arguments.
    view->gameObject()->SetActive(false);
    // The first parameter places the window among the root's children; 0 puts it first, drawn
    // beneath its siblings.
    UIManager::OpenWindow<ProbeView>(0, engine::Args::Of(9));
    EXPECT_EQ(view->inits, (std::vector<int>{7, 9}));
    EXPECT_EQ(view->transform()->GetSiblingIndex(), 0);
}

TEST_F(UIManagerTest, CloseDestroysAndTheNextOpenMakesAFreshWindow) {
    // Held as a Ref because it turns null when the object is destroyed; a raw pointer would dangle
    // after the Step.
    engine::Ref<ProbeView> first = UIManager::OpenWindow<ProbeView>(-1, engine::Args::Of(1));
    UIManager::CloseWindow<ProbeView>(true);
    // Close has run and the window is unregistered, but the object still exists until the frame
    // ends, so its members can be read.
    EXPECT_EQ(first->closes, 1);
    EXPECT_FALSE(first->IsActive);
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), nullptr);
    Step();
    EXPECT_EQ(first, nullptr);
    auto* second = UIManager::OpenWindow<ProbeView>(-1, engine::Args::Of(2));
    EXPECT_EQ(ProbeView::awakes, 2);
    EXPECT_EQ(second->inits, std::vector<int>{2});
    // Closing what is not open does nothing.
    UIManager::CloseWindow("NothingOpen", true);
    // Names that were never registered must pass through both calls without effect.
    UIManager::RemoveView("NothingOpen");
}

TEST_F(UIManagerTest, ForeverWindowsSurviveCloseAndCloseAll) {
    auto* forever = UIManager::OpenWindow<ForeverView>();
    UIManager::OpenWindow<ProbeView>();
    // Neither the direct close nor the close-all may remove a forever window, so one window is
    // left in the count.
    UIManager::CloseWindow<ForeverView>(true);
    UIManager::CloseAllWindows(true);
    Step();
    EXPECT_EQ(UIManager::GetWindow<ForeverView>(), forever);
    EXPECT_TRUE(forever->IsActive);
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), nullptr);
    EXPECT_EQ(UIManager::OpenCount(), 1u);
}

TEST_F(UIManagerTest, AnOldWindowsTeardownLeavesANewWindowOfItsClassRegistered) {
    auto* old = UIManager::OpenWindow<ProbeView>(-1, engine::Args::Of(1));
    UIManager::CloseWindow<ProbeView>(true);
    // Reopened in the same frame: the old object is destroyed only at the frame's end.
    auto* fresh = UIManager::OpenWindow<ProbeView>(-1, engine::Args::Of(2));
    // Both objects exist at this point, so different addresses prove that a new window was made
    // and the closing one was not handed back.
    ASSERT_NE(old, fresh);
    Step();
    // The old window's destruction ran in that Step. If it unregistered by class alone, it would
    // remove the new window's entry too.
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), fresh);
    UIManager::CloseWindow<ProbeView>(true);
    Step();
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), nullptr);
}

TEST_F(UIManagerTest, AWindowWithoutATemplateLogsOnceAndOpensNothing) {
    EXPECT_EQ(UIManager::OpenWindow<NoTemplateView>(), nullptr);
    // The missing template is reported once, under the resource name that was looked up.
    EXPECT_EQ(logs.Count("UI/Prefab/NoTemplateView"), 1) << logs.Dump();
    EXPECT_EQ(UIManager::GetWindow<NoTemplateView>(), nullptr);
    Step();
}

TEST_F(UIManagerTest, RootSurvivesASceneLoadAndCarriesCameraAndEventSystem) {
    engine::Transform* root = UIManager::UiRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(UIManager::UiCamera(), nullptr);
    auto* view = UIManager::OpenWindow<ProbeView>();
    engine::SceneManager::LoadScene("Launch");
    Step(2);
    // The same pointers after the load show that the root and its windows were carried over, not
    // rebuilt.
    EXPECT_EQ(UIManager::UiRoot(), root);
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), view);
    UIManager::EventActive(false);
    EXPECT_FALSE(root->Find("EventSystem")->gameObject()->activeSelf());
    UIManager::EventActive(true);
    EXPECT_TRUE(root->Find("EventSystem")->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, ClickRelayCallsTheLatestCallbackWithItsObject) {
    auto* view = UIManager::OpenWindow<ProbeView>();
    auto* rt = dynamic_cast<engine::RectTransform*>(view->transform());
    // The template's rectangle gets a definite size and an Image, so the click has an area and a
    // graphic to hit.
    rt->SetSizeDelta({400, 200});
    view->gameObject()->AddComponent<engine::Image>();
    std::vector<std::string> calls;
    EventHandle::RegistEvent<EventHandle::Click>(view->transform(), [&](engine::GameObject*) { calls.push_back("old"); });
    EventHandle::RegistEvent<EventHandle::Click>(view->transform(), [&](engine::GameObject* go) { calls.push_back(go->name()); });
    // Registering again replaces the callback in the existing component; a second component would
    // let both callbacks run.
    EXPECT_EQ(view->gameObject()->GetComponents<EventHandle::Click>().size(), 1u);
    // The empty path stands for the window's own node.
    Click(view, "");
    EXPECT_EQ(calls, std::vector<std::string>{view->gameObject()->name()});
}

TEST_F(UIManagerTest, RefreshItemRefreshesHidesAndGenerates) {
    auto* holder = engine::GameObject::Create("Holder");
    std::vector<engine::Ref<Cell>> cells;
    int generated = 0;
    // Creates a cell and appends it to the same vector the helper is given, so growing the list is
    // the callback's job.
    std::function<void(const int&)> generate = [&](const int& d) {
        auto* c = engine::GameObject::Create("Cell")->AddComponent<Cell>();
        c->transform()->SetParent(holder->transform());
        c->SetData(engine::Args::Of(d));
        cells.emplace_back(c);
        ++generated;
    };
    std::function<void(Cell&, const int&)> refresh = [](Cell& c, const int& d) { c.Refresh(engine::Args::Of(d)); };
    for (int i = 0; i < 3; ++i) generate(i);
    // The three starting cells came from the same callback and must not count as made by the
    // helper.
    generated = 0;

    // Five data for three cells: the first three are refreshed with 10 to 12, and two new ones are
    // generated for 13 and 14.
    ViewItemRefreshHelper::RefreshItem(cells, std::vector<int>{10, 11, 12, 13, 14}, generate, refresh);
    EXPECT_EQ(generated, 2);
    ASSERT_EQ(cells.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cells[i]->datum, 10 + i);

    // Two data for five cells: cells 0 and 1 are refreshed, cells 2 to 4 are hidden but stay in
    // the list for later use.
    ViewItemRefreshHelper::RefreshItem(cells, std::vector<int>{20, 21}, generate, refresh);
    EXPECT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[1]->datum, 21);
    EXPECT_FALSE(cells[1]->hidden);
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(cells[i]->hidden);

    // Growing back to five only refreshes the hidden cells; the size would exceed 5 if new ones
    // were made.
    ViewItemRefreshHelper::RefreshItem(cells, std::vector<int>{1, 2, 3, 4, 5}, generate, refresh);
    EXPECT_EQ(cells.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(cells[i]->hidden);
}

TEST_F(UIManagerTest, ToastsStackTheirSortingOrdersAndRiseAway) {
    engine::Ref<MessageBox> a = MessageBox::Create("first");
    engine::Ref<MessageBox> b = MessageBox::Create("second");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<engine::Canvas>()->sortingOrder(), 20);
    // Each living toast raises the layer by one, so a later toast is drawn over an earlier one.
    EXPECT_EQ(b->GetComponent<engine::Canvas>()->sortingOrder(), 21);
    EXPECT_EQ(a->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>()->text(), "first");
    EXPECT_EQ(a->transform()->parent(), UIManager::UiRoot());
    EXPECT_EQ(a->transform()->localPosition().z, -800.f);
    const float startY = a->transform()->localPosition().y;
    StepSeconds(0.75f);
    EXPECT_GT(a->transform()->localPosition().y, startY + 50);
    // Brings the total to 1.6 seconds, by which time both toasts have destroyed themselves and
    // given their layers back: 22 returns to 20.
    StepSeconds(0.85f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(MessageBox::DefaultLayer, 20);
    engine::Ref<MessageBox> c = MessageBox::Create("third");
    EXPECT_EQ(c->GetComponent<engine::Canvas>()->sortingOrder(), 20);

    // The event removes a toast before its time is up, and this path has to give the layer back as
    // well.
    EventListenerManager::SendEvent(ConstantDefine::REMOVE_MESSAGE_BOX);
    Step();
    EXPECT_FALSE(c);
    EXPECT_EQ(MessageBox::DefaultLayer, 20);
}

}  // namespace
