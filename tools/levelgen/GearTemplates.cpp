#include "tools/levelgen/GearTemplates.h"

#include "tools/levelgen/ContentNames.h"
#include "tools/levelgen/ItemTemplates.h"

namespace levelgen {

namespace {

const Rgb kMetal = Hex(0xadb5bd);
const Rgb kDark = Hex(0x495057);

const Json kRest = Json::array({0, 0, 0, 1});
const Json kHalfTurn = Json::array({0, -1, 0, 0});  // 180 degrees about y

Json Color(const Rgb& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// Lamps that show the gear's state; the template lights the red one.
void AddLamps(ContentNode& gear, Vec3 at) {
    ContentNode g = Part("Green", Shape::Sphere, Hex(0x40c057), at, {0.35, 0.35, 0.35});
    g.Active(false);
    gear.Child(g);
    gear.Child(Part("Red", Shape::Sphere, Hex(0xfa5252), at, {0.35, 0.35, 0.35}));
}

// The gear object: its component and a solid collider on the gear layer, centred on the
// object, since the rival aims its throws at the gear object's position; then its parts
// and the lamps. The component's fields come from the placement.
ContentNode SideGear(const std::string& type, Vec3 colliderSize, Vec3 at, Vec3 lampsAt, std::vector<ContentNode> parts) {
    ContentNode g("Gear");
    g.Layer(layer::Barrier).Pos(at);
    g.Box(colliderSize, false);
    g.GameComponent(type);
    for (ContentNode& p : parts) g.Child(std::move(p));
    AddLamps(g, lampsAt);
    return g;
}

ContentNode Item(const std::string& path, const std::string& name, Vec3 at) {
    return ContentNode::Instance(path, name).Pos(at);
}

// What a placement sets on one gear's template.
class Placement {
public:
    Placement(ContentNode& entry, const GearSpec& spec) : e_(entry), s_(spec) {}

    const GearSpec& spec() const { return s_; }
    bool good() const { return s_.state == kBeneficial; }
    // The food a one-food gear carries: the good one in a good state.
    const std::string& Food() const { return good() || s_.badItem.empty() ? s_.goodItem : s_.badItem; }

    // The component's fields on the gear object; side gears share the first four.
    void Fields(const std::string& type, const Json& own = Json::object(), const std::string& at = "Gear") {
        Json f = sideFields_ ? Json{{"State", s_.state}, {"NpcIgnore", s_.npcIgnore}, {"ForceHit", s_.forceHit}, {"Stand", s_.stand}}
                             : Json::object();
        f.update(own);
        if (GameTypeAvailable(type)) e_.Override(at, Json{{type, f}});
    }
    void NoSideFields() { sideFields_ = false; }
    void Lamps(bool green) {
        e_.Override("Gear/Green", Json{{"active", green}});
        e_.Override("Gear/Red", Json{{"active", !green}});
    }
    void Active(const std::string& path, bool active) { e_.Override(path, Json{{"active", active}}); }
    void Turn(const std::string& path, const Json& rotation) { e_.Override(path, Json{{"transform", Json{{"rotation", rotation}}}}); }
    void Move(const std::string& path, Vec3 p) {
        e_.Override(path, Json{{"transform", Json{{"position", Json::array({p.x, p.y, p.z})}}}});
    }
    void Set(const std::string& path, const Json& overrides) { e_.Override(path, overrides); }
    void Add(const std::string& path, const std::string& item, const std::string& name, Vec3 at) {
        e_.AddUnder(path, Item(item, name, at));
    }
    // A row of items along the lane: "Item1", "Item2", ...
    void AddRow(const std::string& path, const std::string& item, int count, Vec3 first, double dz) {
        for (int i = 0; i < count; ++i) Add(path, item, "Item" + std::to_string(i + 1), {first.x, first.y, first.z + dz * i});
    }

private:
    ContentNode& e_;
    const GearSpec& s_;
    bool sideFields_ = true;
};

ContentNode DoorTemplate() {
    ContentNode root("Door");
    ContentNode hinge("DoorNode");
    hinge.Pos(-1.2, 0, 0);
    hinge.Child(Item(item::BrokenDoor, "Panel", {1.2, 0, 0}));
    root.Child(hinge);
    root.Child(Part("PostL", Shape::Cube, kDark, {-1.3, 1.5, 0}, {0.2, 3, 0.2}));
    root.Child(Part("PostR", Shape::Cube, kDark, {1.3, 1.5, 0}, {0.2, 3, 0.2}));
    root.Child(SideGear("DoorController", {2.8, 0.6, 0.5}, {0, 3.1, 0}, {0, 0.5, 0},
                        {Part("Beam", Shape::Cube, Hex(0x8d5524), {0, 0, 0}, {2.8, 0.5, 0.3})}));
    return root;
}

// An open door (turned a quarter about its hinge) lets the runner through.
void PlaceDoor(Placement& p) {
    p.Fields("DoorController");
    p.Lamps(p.good());
    p.Turn("DoorNode", p.good() ? Json::array({0, -0.7071068, 0, 0.7071068}) : kRest);
}

ContentNode DryerTemplate() {
    ContentNode root("Dryer");
    ContentNode trick("Trick");
    trick.Child(Part("Blast", Shape::Cylinder, Hex(0xffc9c9, 0.35f), {0, 1.2, 1.5}, {1.2, 1.5, 1.2}, {90, 0, 0}));
    root.Child(trick);
    // The head hangs over the middle of the lane, as every side gear's object does, so a
    // rival's-side gear stands no nearer the player's lane than the player's own.
    root.Child(Part("Stand", Shape::Cylinder, kMetal, {1.0, 1.4, 0}, {0.15, 1.4, 0.15}));
    root.Child(SideGear("DryerController", {1.2, 0.8, 1.2}, {0, 3.0, 0}, {0.3, 0.6, 0},
                        {Part("Head", Shape::Capsule, Hex(0xf783ac), {0, 0, 0}, {0.5, 0.6, 0.5}, {0, 0, 90})}));
    return root;
}

// The blast and its food show while the dryer is good.
void PlaceDryer(Placement& p) {
    p.Fields("DryerController");
    p.Lamps(p.good());
    p.Active("Trick", p.good());
    p.AddRow("Trick", p.spec().goodItem, 3, {0, 0, 0.5}, 1.3);
}

bool IsGood(const std::string& path) { return FoodChange(path) >= 0; }

ContentNode LifterTemplate() {
    ContentNode root("Lifter");
    root.Child(ContentNode("UpPos").Pos(0, 4, 0));
    root.Child(ContentNode("DownPos").Pos(0, 0, 0));
    root.Child(Part("Mast", Shape::Cube, kMetal, {1.4, 2.8, 0}, {0.15, 5.6, 0.15}));
    // The lifter moves this object itself. Its collider holds the food at its origin (where
    // the rival aims) and no more, so bags thrown at the gears behind it fly over it when it
    // is down and under it when it is up.
    root.Child(SideGear("LifterController", {1.6, 1.4, 1.2}, {0, 0, 0}, {0, 3.2, 0},
                        {Part("Hook", Shape::Cube, Hex(0xfab005), {0, 2.7, 0}, {1.6, 0.3, 1.0}),
                         Part("Cable", Shape::Cylinder, kDark, {0, 1.9, 0}, {0.05, 0.7, 0.05})}));
    return root;
}

// The food hangs up out of reach unless the gear's state and the food agree.
void PlaceLifter(Placement& p) {
    const std::string& food = p.Food();
    p.Fields("LifterController", Json{{"FoodPrefab", food}});
    p.Lamps(p.good());
    p.Move("Gear", {0, p.good() != IsGood(food) ? 4.0 : 0.0, 0});
    p.Add("Gear", food, "Food", {0, 0, 0});
}

// The pole swings 180 degrees between the lanes; at rest it reaches over the player's lane.
ContentNode HandrailTemplate() {
    ContentNode root("Handrail");
    ContentNode pole("Pole");
    pole.Child(Part("Arm", Shape::Cube, Hex(0xfcc419), {0.9, 2.4, 0}, {1.8, 0.2, 0.2}));
    root.Child(pole);
    root.Child(Part("Post", Shape::Cylinder, kDark, {0, 1.3, 0}, {0.25, 1.3, 0.25}));
    root.Child(SideGear("HandrailController", {0.8, 0.8, 0.8}, {0, 2.9, 0}, {0, 0.6, 0},
                        {Part("Cap", Shape::Sphere, Hex(0xfab005), {0, 0, 0}, {0.7, 0.7, 0.7})}));
    return root;
}

// A good pole carries food, a bad one a bar to break through.
void PlaceHandrail(Placement& p) {
    const bool npc = p.spec().stand == kStandNpc;
    p.Fields("HandrailController");
    p.Lamps(npc);
    p.Turn("Pole", npc ? kHalfTurn : kRest);
    if (p.good()) p.AddRow("Pole", p.spec().goodItem, 2, {1.5, 0, -0.6}, 1.2);
    else p.Add("Pole", item::BrokenPole, "Bar", {1.5, 0, 0});
}

ContentNode TurntableTemplate() {
    ContentNode root("Turntable");
    ContentNode disc("Cylinder");
    disc.Child(Part("Plate", Shape::Cylinder, Hex(0x74c0fc), {0, 0.05, 0}, {4.2, 0.05, 4.2}));
    disc.Child(ContentNode("FoodNode"));
    root.Child(disc);
    root.Child(SideGear("TurntableController", {0.8, 0.8, 0.8}, {0, 2.6, 0}, {0, 0.6, 0},
                        {Part("Spindle", Shape::Cylinder, kMetal, {0, -1.3, 0}, {0.2, 1.2, 0.2}),
                         Part("Top", Shape::Sphere, Hex(0x4dabf7), {0, 0, 0}, {0.7, 0.7, 0.7})}));
    return root;
}

// The disc turns its food to one lane; green means the player gains by it.
void PlaceTurntable(Placement& p) {
    const GearSpec& s = p.spec();
    p.Fields("TurntableController", Json{{"FoodPrefab", p.Food()}});
    p.Lamps(s.state == kHarmful ? s.stand != kStandPlayer : s.stand == kStandPlayer);
    p.Turn("Cylinder", s.stand == kStandNpc ? kHalfTurn : kRest);
    p.AddRow("Cylinder/FoodNode", p.Food(), 2, {1.5, 0.1, -0.7}, 1.4);
}

ContentNode CarpetTemplate() {
    ContentNode root("Carpet");
    root.Child(Part("Carpet", Shape::Cube, Hex(0xc2255c), {0, 0.02, 2}, {2.2, 0.04, 5}));
    ContentNode foods("FoodNode");
    foods.Child(ContentNode("BeneficialFood"));
    foods.Child(ContentNode("HarmfulFood"));
    root.Child(foods);
    root.Child(ContentNode("BlanketNode"));
    root.Child(Part("Stand", Shape::Cylinder, kMetal, {0.9, 1.4, 0}, {0.12, 1.4, 0.12}));
    root.Child(SideGear("GroupController", {1, 0.8, 0.6}, {0, 3.0, 0}, {0, 0.6, 0},
                        {Part("Sign", Shape::Cube, Hex(0xf06595), {0, 0, 0}, {1, 0.7, 0.15})}));
    return root;
}

// Good and bad food lie ready; the gear's state shows one row and its blanket.
void PlaceCarpet(Placement& p) {
    const GearSpec& s = p.spec();
    p.Fields("GroupController", Json{{"Count", 3}, {"BeneficialFoodPrefab", s.goodItem}, {"HarmfulFoodPrefab", s.badItem}});
    p.Lamps(p.good());
    p.Active("FoodNode/BeneficialFood", p.good());
    p.Active("FoodNode/HarmfulFood", !p.good());
    p.AddRow("FoodNode/BeneficialFood", s.goodItem, 3, {0, 0.05, 0.5}, 1.5);
    p.AddRow("FoodNode/HarmfulFood", s.badItem, 3, {0, 0.05, 0.5}, 1.5);
    p.Add("BlanketNode", p.good() ? "SceneObj/BeneficialBlanket" : "SceneObj/HarmfulBlanket", "Blanket", {0, 0.03, 2});
}

// One hand of the exchange gear: turned about y, holding its item under "ClothPoint".
ContentNode Hand(const std::string& name, double w) {
    ContentNode hand(name);
    hand.Quat(0, 0.9063078, 0, w);
    hand.Child(Part("Arm", Shape::Cube, kMetal, {0, 1.8, -1}, {0.15, 0.15, 2}));
    hand.Child(ContentNode("ClothPoint").Pos(0, 0, -2));
    return hand;
}

// Two hands swing their items across the lanes. At rest the left hand's item is over the
// rival's lane and the right hand's over the player's.
ContentNode ExchangeTemplate() {
    ContentNode root("Exchange");
    ContentNode cylinder("Cylinder");
    const double w = 0.4226183;  // about 130 degrees around y
    cylinder.Child(Hand("LeftNode", w));
    cylinder.Child(Hand("RightNode", -w));
    cylinder.Child(Part("Hub", Shape::Cylinder, Hex(0x20c997), {0, 1.2, 0}, {0.5, 1.2, 0.5}));
    root.Child(cylinder);
    root.Child(ContentNode("Temp"));
    root.Child(SideGear("ExchangeSideController", {0.9, 0.9, 0.9}, {0, 2.9, 0}, {0, 0.6, 0},
                        {Part("Crown", Shape::Sphere, Hex(0x12b886), {0, 0, 0}, {0.8, 0.8, 0.8})}));
    return root;
}

void PlaceExchange(Placement& p) {
    const GearSpec& s = p.spec();
    p.NoSideFields();
    p.Fields("ExchangeSideController", Json{{"State", s.state},
                                            {"NpcIgnore", s.npcIgnore},
                                            {"ForceHit", s.forceHit},
                                            {"GoodObjPrefab", s.goodItem},
                                            {"BadObjPrefab", s.badItem},
                                            {"IsShowEffect", true},
                                            {"IsTryOnSkin", s.tryOnSkin},
                                            {"IsTryOnPet", s.tryOnPet}});
    p.Lamps(p.good());
    p.Add("Cylinder/LeftNode/ClothPoint", p.good() ? s.badItem : s.goodItem, "LeftItem", {0, 0, 0});
    p.Add("Cylinder/RightNode/ClothPoint", p.good() ? s.goodItem : s.badItem, "RightItem", {0, 0, 0});
}

ContentNode GlassBoxTemplate() {
    ContentNode root("GlassBox");
    root.Child(Part("Stand", Shape::Cylinder, kMetal, {1.1, 1.5, 0}, {0.12, 1.5, 0.12}));
    root.Child(ContentNode("ObjectNode").Pos(0, 3.1, 0));
    ContentNode floor("Floor");
    floor.Layer(layer::BoxFloor).Pos(0, -0.45, 0);
    floor.Box({0.95, 0.08, 0.95}, false);
    ContentNode gear = SideGear("GlassBoxController", {1.4, 1.4, 1.4}, {0, 3.3, 0}, {0, 0.75, 0}, {floor});
    gear.Component("MeshRenderer", Json{{"mesh", static_cast<int>(Shape::Cube)},
                                        {"material", Json{{"color", Json::array({0.8, 0.93, 1.0, 0.35})}}}});
    gear.Scale(1.4);
    root.Child(gear);
    return root;
}

// The box makes its food when it breaks; the food falls into the lane below.
void PlaceGlassBox(Placement& p) {
    p.Fields("GlassBoxController", Json{{"FoodPrefabList", Json::array({BoxFoodPath(p.Food())})}});
    p.Lamps(p.good());
}

ContentNode GlassWallTemplate() {
    ContentNode root("GlassWall");
    ContentNode gear("Gear");
    gear.Layer(layer::GlassWall);
    gear.Box({0.3, 3.5, 8}, false, {0, 1.75, 0});
    gear.GameComponent("GlassWallController");
    gear.Child(Part("Pane", Shape::Cube, Hex(0xd0ebff, 0.4f), {0, 1.75, 0}, {0.12, 3.5, 8}));
    gear.Child(Part("Frame", Shape::Cube, kMetal, {0, 3.55, 0}, {0.2, 0.1, 8}));
    root.Child(gear);
    return root;
}

// Food lies on a rail over the lane; a hit tips the rail and pushes the food to the right.
ContentNode ValveTemplate() {
    ContentNode root("Valve");
    ContentNode rail("Rail");
    rail.Pos(0, 3, 0);
    ContentNode shelf("Model");
    shelf.Box({2.2, 0.1, 2.2}, false);
    shelf.Mesh(Shape::Cube, kMetal);
    shelf.Scale(2.2, 0.1, 2.2);
    ContentNode stopper("GameObject");
    stopper.Pos(1.15, 0.3, 0);
    stopper.Box({0.1, 0.6, 2.2}, false);
    rail.Child(shelf);
    rail.Child(stopper);
    root.Child(rail);
    root.Child(ContentNode("ObjectNode").Pos(0, 3.6, 0));
    ContentNode pipe("Pipe");
    pipe.Pos(-1.4, 0, 0);
    pipe.Child(Part("Column", Shape::Cylinder, Hex(0x1c7ed6), {0, 2, 0}, {0.3, 2, 0.3}));
    ContentNode gear("Gear");
    gear.Layer(layer::Barrier).Pos(0, 4.2, 0);
    gear.Box({0.9, 0.9, 0.4}, false);
    gear.GameComponent("ValveController");
    gear.Child(Part("Wheel", Shape::Cylinder, Hex(0xe03131), {0, 0, 0}, {0.8, 0.08, 0.8}, {90, 0, 0}));
    pipe.Child(gear);
    root.Child(pipe);
    return root;
}

void PlaceValve(Placement& p) {
    p.NoSideFields();
    p.Fields("ValveController", Json{{"FoodPrefab", p.spec().goodItem}, {"Count", 6}}, "Pipe/Gear");
}

const Rgb kGoodBalloon = Hex(0xff8787), kBadBalloon = Hex(0x7950f2);

ContentNode ItemBalloonTemplate() {
    ContentNode root("ItemBalloon");
    root.Child(Part("String", Shape::Cylinder, Hex(0xf8f9fa), {0, 2.7, 0}, {0.02, 0.5, 0.02}));
    ContentNode gear("Gear");
    gear.Layer(layer::Barrier).Pos(0, 3.8, 0);
    gear.Sphere(0.7, false);
    gear.GameComponent("BalloonItemController");
    gear.Child(Part("Balloon", Shape::Sphere, kBadBalloon, {0, 0, 0}, {1.3, 1.5, 1.3}));
    gear.Child(ContentNode("ClothPoint").Pos(0, -1.6, 0));
    AddLamps(gear, {0, 0.95, 0});
    root.Child(gear);
    return root;
}

// The balloon's colour tells a good load from a bad one before its lamp is in sight.
void PlaceItemBalloon(Placement& p) {
    p.Fields("BalloonItemController", Json{{"Height", 3.8}, {"ItemPrefab", p.Food()}});
    p.Lamps(p.good());
    p.Set("Gear/Balloon", Json{{"MeshRenderer", Json{{"material", Json{{"color", Color(p.good() ? kGoodBalloon : kBadBalloon)}}}}}});
    p.Add("Gear/ClothPoint", p.Food(), "Carried", {0, 0, 0});
}

ContentNode RewardBalloonTemplate() {
    ContentNode root("RewardBalloon");
    ContentNode gear("Gear");
    gear.Layer(layer::Barrier).Pos(0, 4, 0);
    gear.Sphere(0.8, false);
    gear.GameComponent("BalloonController", Json{{"Height", 4}});
    gear.Child(Part("Balloon", Shape::Sphere, Hex(0xffd43b), {0, 0, 0}, {1.5, 1.7, 1.5}));
    gear.Child(ContentNode("ClothPoint").Pos(0, -1.7, 0));
    root.Child(gear);
    return root;
}

ContentNode AircraftTemplate() {
    ContentNode root("Aircraft");
    ContentNode boxNode("BoxNode");
    boxNode.Pos(0, 4.2, 0);
    ContentNode box("Box");
    box.Animator(asset::GiftBoxController);
    box.Child(Part("Crate", Shape::Cube, Hex(0xe8590c), {0, 0, 0}, {0.8, 0.8, 0.8}));
    boxNode.Child(box);
    root.Child(boxNode);
    ContentNode gear("Gear");
    gear.Layer(layer::Barrier).Pos(0, 5, 0);
    gear.Box({2.4, 0.8, 2}, false);
    gear.GameComponent("AerocraftController", Json{{"DragPrefab", item::Coin}});
    gear.Child(Part("Fuselage", Shape::Capsule, Hex(0x4c6ef5), {0, 0, 0}, {0.6, 1.2, 0.6}, {90, 0, 0}));
    gear.Child(Part("Wings", Shape::Cube, Hex(0x748ffc), {0, 0, 0}, {3, 0.1, 0.6}));
    gear.Child(ContentNode("DargPoint").Pos(0, -0.6, 0));
    root.Child(gear);
    return root;
}

// The two video-reward gears leave the course as soon as it loads: nothing to set.
void PlaceNothing(Placement&) {}

struct GearKindInfo {
    GearKind kind;
    const char* name;
    ContentNode (*build)();
    void (*place)(Placement&);
};

const std::vector<GearKindInfo>& Kinds() {
    static const std::vector<GearKindInfo> kinds = {
        {GearKind::Door, "Door", DoorTemplate, PlaceDoor},
        {GearKind::Dryer, "Dryer", DryerTemplate, PlaceDryer},
        {GearKind::Lifter, "Lifter", LifterTemplate, PlaceLifter},
        {GearKind::Handrail, "Handrail", HandrailTemplate, PlaceHandrail},
        {GearKind::Turntable, "Turntable", TurntableTemplate, PlaceTurntable},
        {GearKind::Carpet, "Carpet", CarpetTemplate, PlaceCarpet},
        {GearKind::Exchange, "Exchange", ExchangeTemplate, PlaceExchange},
        {GearKind::GlassBox, "GlassBox", GlassBoxTemplate, PlaceGlassBox},
        {GearKind::GlassWall, "GlassWall", GlassWallTemplate, PlaceNothing},
        {GearKind::Valve, "Valve", ValveTemplate, PlaceValve},
        {GearKind::ItemBalloon, "ItemBalloon", ItemBalloonTemplate, PlaceItemBalloon},
        {GearKind::RewardBalloon, "RewardBalloon", RewardBalloonTemplate, PlaceNothing},
        {GearKind::Aircraft, "Aircraft", AircraftTemplate, PlaceNothing},
    };
    return kinds;
}

const GearKindInfo& InfoOf(GearKind kind) {
    for (const GearKindInfo& k : Kinds()) {
        if (k.kind == kind) return k;
    }
    return Kinds().front();
}

}  // namespace

std::string GearName(GearKind kind) { return InfoOf(kind).name; }

std::string GearTemplatePath(GearKind kind) { return std::string("Gears/") + InfoOf(kind).name; }

ContentNode PlaceGear(const GearSpec& spec, const std::string& name) {
    GearSpec s = spec;
    if (s.goodItem.empty()) s.goodItem = LoveFoods().front().path;
    if (s.badItem.empty()) s.badItem = LoveFoods().back().path;
    ContentNode entry = ContentNode::Instance(GearTemplatePath(s.kind), name);
    Placement placement(entry, s);
    InfoOf(s.kind).place(placement);
    return entry;
}

void WriteGearTemplates(ContentWriter& out) {
    for (const GearKindInfo& k : Kinds()) {
        // The template stands as a gear of the default GearSpec would be placed, without the
        // food it carries: each scene adds its own.
        ContentNode gear = k.build();
        GearSpec defaults;
        defaults.kind = k.kind;
        const ContentNode placed = PlaceGear(defaults, k.name);
        std::string missing;
        if (placed.json().contains("overrides") && !gear.ApplyOverrides(placed.json()["overrides"], missing)) {
            out.Fail(std::string("the gear template ") + k.name + " has no " + missing + " to place");
        }
        out.WriteTemplate(GearTemplatePath(k.kind), std::move(gear));
    }
}

}  // namespace levelgen
