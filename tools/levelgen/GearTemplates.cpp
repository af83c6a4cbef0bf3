#include "tools/levelgen/GearTemplates.h"

#include <cmath>

#include "tools/levelgen/AnimationAssets.h"
#include "tools/levelgen/ItemTemplates.h"

namespace levelgen {

namespace {

const Rgb kMetal = Hex(0xadb5bd);
const Rgb kDark = Hex(0x495057);

// Lamps that show the gear's state; lit is Green for a good state.
void AddLamps(ContentNode& gear, bool green, Vec3 at) {
    ContentNode g = Part("Green", Shape::Sphere, Hex(0x40c057), at, {0.35, 0.35, 0.35});
    g.Active(green);
    ContentNode r = Part("Red", Shape::Sphere, Hex(0xfa5252), at, {0.35, 0.35, 0.35});
    r.Active(!green);
    gear.Child(g);
    gear.Child(r);
}

// The gear object: the component and a solid collider on the gear layer, centred on the
// object, since the rival aims its throws at the gear object's position.
ContentNode GearObject(const std::string& type, Json fields, Vec3 colliderSize, Vec3 at) {
    ContentNode g("Gear");
    g.Layer(layer::Barrier).Pos(at);
    g.Box(colliderSize, false);
    g.GameComponent(type, std::move(fields));
    return g;
}

// The fields every side gear shares, plus the gear's own.
Json SideFields(const GearSpec& s, const Json& own = Json::object()) {
    Json f{{"State", s.state}, {"NpcIgnore", s.npcIgnore}, {"ForceHit", s.forceHit}, {"Stand", s.stand}};
    f.update(own);
    return f;
}

ContentNode Item(const std::string& path, const std::string& name, Vec3 at) {
    return ContentNode::Instance(path, name).Pos(at);
}

// A row of items along the lane.
void AddRow(ContentNode& parent, const std::string& path, int count, double x, double y, double z0, double dz) {
    for (int i = 0; i < count; ++i) parent.Child(Item(path, "Item" + std::to_string(i + 1), {x, y, z0 + dz * i}));
}

ContentNode Door(const GearSpec& s) {
    ContentNode root("Door");
    ContentNode hinge("DoorNode");
    hinge.Pos(-1.2, 0, 0);
    if (s.state == kBeneficial) hinge.Quat(0, -0.7071068, 0, 0.7071068);
    hinge.Child(Item(item::BrokenDoor, "Panel", {1.2, 0, 0}));
    root.Child(hinge);
    root.Child(Part("PostL", Shape::Cube, kDark, {-1.3, 1.5, 0}, {0.2, 3, 0.2}));
    root.Child(Part("PostR", Shape::Cube, kDark, {1.3, 1.5, 0}, {0.2, 3, 0.2}));
    ContentNode gear = GearObject("DoorController", SideFields(s), {2.8, 0.6, 0.5}, {0, 3.1, 0});
    gear.Child(Part("Beam", Shape::Cube, Hex(0x8d5524), {0, 0, 0}, {2.8, 0.5, 0.3}));
    AddLamps(gear, s.state == kBeneficial, {0, 0.5, 0});
    root.Child(gear);
    return root;
}

ContentNode Dryer(const GearSpec& s) {
    ContentNode root("Dryer");
    ContentNode trick("Trick");
    trick.Active(s.state == kBeneficial);
    trick.Child(Part("Blast", Shape::Cylinder, Hex(0xffc9c9, 0.35f), {0, 1.2, 1.5}, {1.2, 1.5, 1.2}, {90, 0, 0}));
    AddRow(trick, s.goodItem, 3, 0, 0, 0.5, 1.3);
    root.Child(trick);
    root.Child(Part("Stand", Shape::Cylinder, kMetal, {1.4, 1.4, 0}, {0.15, 1.4, 0.15}));
    ContentNode gear = GearObject("DryerController", SideFields(s), {1.2, 0.8, 1.2}, {1.1, 3.0, 0});
    gear.Child(Part("Head", Shape::Capsule, Hex(0xf783ac), {0, 0, 0}, {0.5, 0.6, 0.5}, {0, 0, 90}));
    AddLamps(gear, s.state == kBeneficial, {0.3, 0.6, 0});
    root.Child(gear);
    return root;
}

bool IsGood(const std::string& path) {
    for (const FoodKind& f : LoveFoods()) {
        if (f.path == path) return f.change >= 0;
    }
    for (const FoodKind& f : WeightFoods()) {
        if (f.path == path) return f.change >= 0;
    }
    return true;
}

ContentNode Lifter(const GearSpec& s) {
    ContentNode root("Lifter");
    const std::string food = s.state == kBeneficial || s.badItem.empty() ? s.goodItem : s.badItem;
    ContentNode up("UpPos");
    up.Pos(0, 4, 0);
    ContentNode down("DownPos");
    down.Pos(0, 0, 0);
    root.Child(up);
    root.Child(down);
    root.Child(Part("Mast", Shape::Cube, kMetal, {1.4, 2.8, 0}, {0.15, 5.6, 0.15}));
    ContentNode gear = GearObject("LifterController", SideFields(s, Json{{"FoodPrefab", food}}),
                                  {1.6, 6.0, 1.2}, {0, 0, 0});
    // The lifter moves this object itself, so the collider reaches from the food at its
    // origin (where the rival aims) up to the hook.
    const bool up0 = (s.state == kBeneficial) != IsGood(food);
    gear.Pos(0, up0 ? 4 : 0, 0);
    gear.Child(Item(food, "Food", {0, 0, 0}));
    gear.Child(Part("Hook", Shape::Cube, Hex(0xfab005), {0, 2.7, 0}, {1.6, 0.3, 1.0}));
    gear.Child(Part("Cable", Shape::Cylinder, kDark, {0, 1.9, 0}, {0.05, 0.7, 0.05}));
    AddLamps(gear, s.state == kBeneficial, {0, 3.2, 0});
    root.Child(gear);
    return root;
}

// The pole swings 180 degrees between the lanes; at rest it reaches over the player's lane.
ContentNode Handrail(const GearSpec& s) {
    ContentNode root("Handrail");
    ContentNode pole("Pole");
    if (s.stand == kStandNpc) pole.Quat(0, -1, 0, 0);
    pole.Child(Part("Arm", Shape::Cube, Hex(0xfcc419), {0.9, 2.4, 0}, {1.8, 0.2, 0.2}));
    if (s.state == kBeneficial) AddRow(pole, s.goodItem, 2, 1.5, 0, -0.6, 1.2);
    else pole.Child(Item(item::BrokenPole, "Bar", {1.5, 0, 0}));
    root.Child(pole);
    root.Child(Part("Post", Shape::Cylinder, kDark, {0, 1.3, 0}, {0.25, 1.3, 0.25}));
    ContentNode gear = GearObject("HandrailController", SideFields(s), {0.8, 0.8, 0.8}, {0, 2.9, 0});
    gear.Child(Part("Cap", Shape::Sphere, Hex(0xfab005), {0, 0, 0}, {0.7, 0.7, 0.7}));
    AddLamps(gear, s.stand == kStandNpc, {0, 0.6, 0});
    root.Child(gear);
    return root;
}

ContentNode Turntable(const GearSpec& s) {
    ContentNode root("Turntable");
    const std::string food = s.state == kBeneficial || s.badItem.empty() ? s.goodItem : s.badItem;
    ContentNode disc("Cylinder");
    if (s.stand == kStandNpc) disc.Quat(0, -1, 0, 0);
    disc.Child(Part("Plate", Shape::Cylinder, Hex(0x74c0fc), {0, 0.05, 0}, {4.2, 0.05, 4.2}));
    ContentNode foodNode("FoodNode");
    AddRow(foodNode, food, 2, 1.5, 0.1, -0.7, 1.4);
    disc.Child(foodNode);
    root.Child(disc);
    ContentNode gear = GearObject("TurntableController", SideFields(s, Json{{"FoodPrefab", food}}),
                                  {0.8, 0.8, 0.8}, {0, 2.6, 0});
    gear.Child(Part("Spindle", Shape::Cylinder, kMetal, {0, -1.3, 0}, {0.2, 1.2, 0.2}));
    gear.Child(Part("Top", Shape::Sphere, Hex(0x4dabf7), {0, 0, 0}, {0.7, 0.7, 0.7}));
    const bool green = s.state == kHarmful ? s.stand != kStandPlayer : s.stand == kStandPlayer;
    AddLamps(gear, green, {0, 0.6, 0});
    root.Child(gear);
    return root;
}

ContentNode Carpet(const GearSpec& s) {
    ContentNode root("Carpet");
    root.Child(Part("Carpet", Shape::Cube, Hex(0xc2255c), {0, 0.02, 2}, {2.2, 0.04, 5}));
    ContentNode foods("FoodNode");
    ContentNode good("BeneficialFood");
    good.Active(s.state == kBeneficial);
    AddRow(good, s.goodItem, 3, 0, 0.05, 0.5, 1.5);
    ContentNode bad("HarmfulFood");
    bad.Active(s.state == kHarmful);
    AddRow(bad, s.badItem, 3, 0, 0.05, 0.5, 1.5);
    foods.Child(good);
    foods.Child(bad);
    root.Child(foods);
    ContentNode blankets("BlanketNode");
    blankets.Child(ContentNode::Instance(s.state == kBeneficial ? "SceneObj/BeneficialBlanket" : "SceneObj/HarmfulBlanket",
                                         "Blanket")
                       .Pos(0, 0.03, 2));
    root.Child(blankets);
    root.Child(Part("Stand", Shape::Cylinder, kMetal, {1.4, 1.4, 0}, {0.12, 1.4, 0.12}));
    ContentNode gear = GearObject("GroupController", SideFields(s, Json{{"Count", 3},
                                                                        {"BeneficialFoodPrefab", s.goodItem},
                                                                        {"HarmfulFoodPrefab", s.badItem}}),
                                  {1, 0.8, 0.6}, {1.4, 3.0, 0});
    gear.Child(Part("Sign", Shape::Cube, Hex(0xf06595), {0, 0, 0}, {1, 0.7, 0.15}));
    AddLamps(gear, s.state == kBeneficial, {0, 0.6, 0});
    root.Child(gear);
    return root;
}

// One hand of the exchange gear: turned about y, holding its item under "ClothPoint".
ContentNode Hand(const std::string& name, double w, const std::string& item) {
    ContentNode hand(name);
    hand.Quat(0, 0.9063078, 0, w);
    ContentNode point("ClothPoint");
    point.Pos(0, 0, -2);
    point.Child(Item(item, name == "LeftNode" ? "LeftItem" : "RightItem", {0, 0, 0}));
    hand.Child(Part("Arm", Shape::Cube, kMetal, {0, 1.8, -1}, {0.15, 0.15, 2}));
    hand.Child(point);
    return hand;
}

// Two hands swing their items across the lanes. At rest the left hand's item is over the
// rival's lane and the right hand's over the player's.
ContentNode Exchange(const GearSpec& s) {
    ContentNode root("Exchange");
    ContentNode cylinder("Cylinder");
    const double w = 0.4226183;  // about 130 degrees around y
    const std::string playerItem = s.state == kBeneficial ? s.goodItem : s.badItem;
    const std::string npcItem = s.state == kBeneficial ? s.badItem : s.goodItem;
    ContentNode left = Hand("LeftNode", w, npcItem);
    ContentNode right = Hand("RightNode", -w, playerItem);
    cylinder.Child(left);
    cylinder.Child(right);
    cylinder.Child(Part("Hub", Shape::Cylinder, Hex(0x20c997), {0, 1.2, 0}, {0.5, 1.2, 0.5}));
    root.Child(cylinder);
    root.Child(ContentNode("Temp"));
    ContentNode gear = GearObject("ExchangeSideController", Json{{"State", s.state},
                                                                {"NpcIgnore", s.npcIgnore},
                                                                {"ForceHit", s.forceHit},
                                                                {"GoodObjPrefab", s.goodItem},
                                                                {"BadObjPrefab", s.badItem},
                                                                {"IsShowEffect", true},
                                                                {"IsTryOnSkin", s.tryOnSkin},
                                                                {"IsTryOnPet", s.tryOnPet}},
                                  {0.9, 0.9, 0.9}, {0, 2.9, 0});
    gear.Child(Part("Crown", Shape::Sphere, Hex(0x12b886), {0, 0, 0}, {0.8, 0.8, 0.8}));
    AddLamps(gear, s.state == kBeneficial, {0, 0.6, 0});
    root.Child(gear);
    return root;
}

ContentNode GlassBox(const GearSpec& s) {
    ContentNode root("GlassBox");
    const std::string food = s.state == kBeneficial || s.badItem.empty() ? s.goodItem : s.badItem;
    root.Child(Part("Stand", Shape::Cylinder, kMetal, {1.1, 1.5, 0}, {0.12, 1.5, 0.12}));
    ContentNode objects("ObjectNode");
    objects.Pos(0, 3.1, 0);
    root.Child(objects);
    ContentNode gear = GearObject("GlassBoxController",
                                  SideFields(s, Json{{"FoodPrefabList", Json::array({food})}}),
                                  {1.4, 1.4, 1.4}, {0, 3.3, 0});
    gear.Component("MeshRenderer", Json{{"mesh", static_cast<int>(Shape::Cube)},
                                        {"material", Json{{"color", Json::array({0.8, 0.93, 1.0, 0.35})}}}});
    gear.Scale(1.4);
    ContentNode floor("Floor");
    floor.Layer(layer::BoxFloor).Pos(0, -0.45, 0);
    floor.Box({0.95, 0.08, 0.95}, false);
    gear.Child(floor);
    AddLamps(gear, s.state == kBeneficial, {0, 0.75, 0});
    root.Child(gear);
    return root;
}

ContentNode GlassWall(const GearSpec&) {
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
ContentNode Valve(const GearSpec& s) {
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
    ContentNode objects("ObjectNode");
    objects.Pos(0, 3.6, 0);
    root.Child(objects);
    ContentNode pipe("Pipe");
    pipe.Pos(-1.4, 0, 0);
    pipe.Child(Part("Column", Shape::Cylinder, Hex(0x1c7ed6), {0, 2, 0}, {0.3, 2, 0.3}));
    ContentNode gear("Gear");
    gear.Layer(layer::Barrier).Pos(0, 4.2, 0);
    gear.Box({0.9, 0.9, 0.4}, false);
    gear.GameComponent("ValveController", Json{{"FoodPrefab", s.goodItem}, {"Count", 6}});
    gear.Child(Part("Wheel", Shape::Cylinder, Hex(0xe03131), {0, 0, 0}, {0.8, 0.08, 0.8}, {90, 0, 0}));
    pipe.Child(gear);
    root.Child(pipe);
    return root;
}

ContentNode ItemBalloon(const GearSpec& s) {
    ContentNode root("ItemBalloon");
    const std::string carried = s.state == kBeneficial || s.badItem.empty() ? s.goodItem : s.badItem;
    root.Child(Part("String", Shape::Cylinder, Hex(0xf8f9fa), {0, 2.7, 0}, {0.02, 0.5, 0.02}));
    ContentNode gear("Gear");
    gear.Layer(layer::Barrier).Pos(0, 3.8, 0);
    gear.Sphere(0.7, false);
    gear.GameComponent("BalloonItemController", SideFields(s, Json{{"Height", 3.8}, {"ItemPrefab", carried}}));
    gear.Child(Part("Balloon", Shape::Sphere, Hex(s.state == kBeneficial ? 0xff8787 : 0x7950f2), {0, 0, 0}, {1.3, 1.5, 1.3}));
    ContentNode point("ClothPoint");
    point.Pos(0, -1.6, 0);
    point.Child(Item(carried, "Carried", {0, 0, 0}));
    gear.Child(point);
    AddLamps(gear, s.state == kBeneficial, {0, 0.95, 0});
    root.Child(gear);
    return root;
}

ContentNode RewardBalloon(const GearSpec&) {
    ContentNode root("RewardBalloon");
    ContentNode gear("Gear");
    gear.Layer(layer::Barrier).Pos(0, 4, 0);
    gear.Sphere(0.8, false);
    gear.GameComponent("BalloonController", Json{{"Height", 4}});
    gear.Child(Part("Balloon", Shape::Sphere, Hex(0xffd43b), {0, 0, 0}, {1.5, 1.7, 1.5}));
    ContentNode point("ClothPoint");
    point.Pos(0, -1.7, 0);
    gear.Child(point);
    root.Child(gear);
    return root;
}

ContentNode Aircraft(const GearSpec&) {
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
    ContentNode drop("DargPoint");
    drop.Pos(0, -0.6, 0);
    gear.Child(drop);
    root.Child(gear);
    return root;
}

}  // namespace

const std::vector<GearKind>& AllGearKinds() {
    static const std::vector<GearKind> kinds = {
        GearKind::Door,     GearKind::Dryer,     GearKind::Lifter,      GearKind::Handrail,      GearKind::Turntable,
        GearKind::Carpet,   GearKind::Exchange,  GearKind::GlassBox,    GearKind::GlassWall,     GearKind::Valve,
        GearKind::ItemBalloon, GearKind::RewardBalloon, GearKind::Aircraft,
    };
    return kinds;
}

std::string GearName(GearKind kind) {
    switch (kind) {
        case GearKind::Door: return "Door";
        case GearKind::Dryer: return "Dryer";
        case GearKind::Lifter: return "Lifter";
        case GearKind::Handrail: return "Handrail";
        case GearKind::Turntable: return "Turntable";
        case GearKind::Carpet: return "Carpet";
        case GearKind::Exchange: return "Exchange";
        case GearKind::GlassBox: return "GlassBox";
        case GearKind::GlassWall: return "GlassWall";
        case GearKind::Valve: return "Valve";
        case GearKind::ItemBalloon: return "ItemBalloon";
        case GearKind::RewardBalloon: return "RewardBalloon";
        case GearKind::Aircraft: return "Aircraft";
    }
    return "Gear";
}

bool IsSideGear(GearKind kind) {
    switch (kind) {
        case GearKind::Door:
        case GearKind::Dryer:
        case GearKind::Lifter:
        case GearKind::Carpet:
        case GearKind::GlassBox:
        case GearKind::ItemBalloon:
            return true;
        default:
            return false;
    }
}

bool IsCentreGear(GearKind kind) {
    return kind == GearKind::Handrail || kind == GearKind::Turntable || kind == GearKind::Exchange ||
           kind == GearKind::GlassWall;
}

ContentNode BuildGear(const GearSpec& spec, const std::string& name) {
    GearSpec s = spec;
    if (s.goodItem.empty()) s.goodItem = LoveFoods().front().path;
    if (s.badItem.empty()) s.badItem = LoveFoods().back().path;
    ContentNode n("Gear");
    switch (s.kind) {
        case GearKind::Door: n = Door(s); break;
        case GearKind::Dryer: n = Dryer(s); break;
        case GearKind::Lifter: n = Lifter(s); break;
        case GearKind::Handrail: n = Handrail(s); break;
        case GearKind::Turntable: n = Turntable(s); break;
        case GearKind::Carpet: n = Carpet(s); break;
        case GearKind::Exchange: n = Exchange(s); break;
        case GearKind::GlassBox: n = GlassBox(s); break;
        case GearKind::GlassWall: n = GlassWall(s); break;
        case GearKind::Valve: n = Valve(s); break;
        case GearKind::ItemBalloon: n = ItemBalloon(s); break;
        case GearKind::RewardBalloon: n = RewardBalloon(s); break;
        case GearKind::Aircraft: n = Aircraft(s); break;
    }
    n.Rename(name);
    return n;
}

void WriteGearTemplates(ContentWriter& out) {
    for (GearKind kind : AllGearKinds()) {
        GearSpec spec;
        spec.kind = kind;
        out.WriteTemplate("Gears/" + GearName(kind), BuildGear(spec, GearName(kind)));
    }
}

}  // namespace levelgen
