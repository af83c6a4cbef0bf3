/*
 * Builds the scene tree of each pickup, obstacle, bag, pet and effect the runner can meet, and
 * hands it to the ContentWriter under a fixed path. WriteItemTemplates is the driver: it walks the
 * food lists and the cloth and pet tables, calls a builder for each entry, and writes the
 * ContentNode the builder returns. Most pickups start from one shared body and add a game
 * component and a visual child, tied together by the node name "Model". The food lists also serve
 * as the lookup behind FoodChange, so a food's stored change and the answer to a query come from
 * one place.
 */
#include "tools/levelgen/ItemTemplates.h"

#include <array>

#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "tools/levelgen/ContentNames.h"

namespace levelgen {

namespace {

constexpr unsigned kSkin = 0xf2c9a0;
constexpr int kFreezePositionX = 2;  // a rigid body's constraint bit

const Rgb kGold = Hex(0xffc928);

// The common body of a pickup: a trigger on the pickup layer, a kinematic body so gears can
// drop it later, the model under "Model" (the part the runner's touch hides) and a spin that
// gears switch on for items they create.
ContentNode Pickup(const std::string& name, const std::string& tag, double radius, int constraints = 0) {
    // The sphere's centre is raised by its own radius, so the trigger stands on the node's origin:
    // radius 0.5 covers heights 0 to 1. The caller still has to add the child called "Model",
    // because the game components name that node in ContainNode.
    ContentNode n(name);
    n.Tag(tag).Layer(layer::Pickup);
    n.Sphere(radius, true, {0, radius, 0});
    n.Body(true, false, 1, constraints);
    // The last argument leaves the component disabled, so playAutomatically has no effect until
    // something enables it.
    n.Component("Animation", Json{{"clip", asset::ItemSpinClip}, {"playAutomatically", true}}, false);
    return n;
}

// The lit ring under an offered item.
ContentNode Effect(const Rgb& color, bool active) {
    // The colour's own alpha is dropped and 0.5 used instead, so each ring is half transparent
    // whatever colour the caller passes.
    ContentNode e("Effect");
    e.Active(active);
    e.Child(Part("Ring", Shape::Cylinder, Rgb{color.r, color.g, color.b, 0.5}, {0, 0.02, 0}, {1.1, 0.02, 1.1}));
    return e;
}

// Picks the shape by exact food name, which callers take from the last segment of the food's path.
// A name without a branch falls through to the salad, so a new food in the lists needs a branch
// here to get a look of its own. Part positions are relative to the model's 0.6 lift: the cherry
// at 0.25 ends up 0.85 above the root.
ContentNode FoodModel(const std::string& kind) {
    ContentNode m("Model");
    m.Pos(0, 0.6, 0);
    if (kind == "Cake") {
        m.Child(Part("Base", Shape::Cylinder, Hex(0xf7b7d2), {0, -0.1, 0}, {0.6, 0.2, 0.6}));
        m.Child(Part("Cream", Shape::Cylinder, Hex(0xffffff), {0, 0.12, 0}, {0.5, 0.06, 0.5}));
        m.Child(Part("Cherry", Shape::Sphere, Hex(0xe0203a), {0, 0.25, 0}, {0.16, 0.16, 0.16}));
    } else if (kind == "Candy") {
        m.Child(Part("Sweet", Shape::Sphere, Hex(0xff6fae), {0, 0, 0}, {0.4, 0.4, 0.4}));
        m.Child(Part("WrapL", Shape::Cube, Hex(0xffd1e6), {-0.3, 0, 0}, {0.2, 0.25, 0.05}, {0, 0, 45}));
        m.Child(Part("WrapR", Shape::Cube, Hex(0xffd1e6), {0.3, 0, 0}, {0.2, 0.25, 0.05}, {0, 0, 45}));
    } else if (kind == "Rose") {
        m.Child(Part("Stem", Shape::Cylinder, Hex(0x2f9e44), {0, -0.15, 0}, {0.06, 0.3, 0.06}));
        m.Child(Part("Bloom", Shape::Sphere, Hex(0xd6112f), {0, 0.2, 0}, {0.35, 0.3, 0.35}));
    } else if (kind == "IceCream") {
        m.Child(Part("Cone", Shape::Cylinder, Hex(0xd9a35b), {0, -0.15, 0}, {0.25, 0.3, 0.25}));
        m.Child(Part("Scoop", Shape::Sphere, Hex(0xfff0c2), {0, 0.15, 0}, {0.4, 0.4, 0.4}));
    } else if (kind == "Onion") {
        m.Child(Part("Bulb", Shape::Sphere, Hex(0x8a5a9e), {0, 0, 0}, {0.45, 0.4, 0.45}));
        m.Child(Part("Sprout", Shape::Cylinder, Hex(0x4d7c0f), {0, 0.25, 0}, {0.08, 0.15, 0.08}));
    } else if (kind == "Pepper") {
        m.Child(Part("Body", Shape::Capsule, Hex(0xc92a2a), {0, 0, 0}, {0.25, 0.35, 0.25}, {0, 0, 30}));
        m.Child(Part("Stalk", Shape::Cylinder, Hex(0x2b8a3e), {0.1, 0.3, 0}, {0.06, 0.1, 0.06}));
    } else if (kind == "Garlic") {
        m.Child(Part("Bulb", Shape::Sphere, Hex(0xe9e4d4), {0, 0, 0}, {0.45, 0.38, 0.45}));
        m.Child(Part("Tip", Shape::Cylinder, Hex(0xcfc6a8), {0, 0.22, 0}, {0.07, 0.1, 0.07}));
    } else if (kind == "Bomb") {
        m.Child(Part("Shell", Shape::Sphere, Hex(0x212529), {0, 0, 0}, {0.5, 0.5, 0.5}));
        m.Child(Part("Fuse", Shape::Cylinder, Hex(0xf08c00), {0, 0.3, 0}, {0.05, 0.12, 0.05}));
    } else if (kind == "Burger") {
        m.Child(Part("BunLow", Shape::Cylinder, Hex(0xd9a35b), {0, -0.12, 0}, {0.55, 0.1, 0.55}));
        m.Child(Part("Patty", Shape::Cylinder, Hex(0x6b3e26), {0, 0, 0}, {0.58, 0.08, 0.58}));
        m.Child(Part("BunTop", Shape::Sphere, Hex(0xe8b06a), {0, 0.12, 0}, {0.55, 0.25, 0.55}));
    } else {  // Salad
        m.Child(Part("Bowl", Shape::Cylinder, Hex(0xffffff), {0, -0.1, 0}, {0.6, 0.15, 0.6}));
        m.Child(Part("Leaves", Shape::Sphere, Hex(0x51cf66), {0, 0.05, 0}, {0.5, 0.25, 0.5}));
    }
    return m;
}

// laneBound: the body may not move across the track once it falls free, so it keeps to the
// lane it falls into.
ContentNode Food(const std::string& kind, double change, bool laneBound = false) {
    // The kind is used twice, as the root's name and as the key for FoodModel, so the two cannot
    // drift apart. The change is signed and stored as given.
    ContentNode n = Pickup(kind, "Food", 0.5, laneBound ? kFreezePositionX : 0);
    n.GameComponent("ImmediatelyChangeWeight", Json{{"ContainNode", "Model"}, {"ChangeWeightNumber", change}});
    n.Child(FoodModel(kind));
    return n;
}

// The body colour is a 0xRRGGBB number passed to Hex; car chooses between the four-wheeled shape
// and the two-wheeled one.
struct BuffLook {
    unsigned body;
    bool car;
};

ContentNode Vehicle(const std::string& name, const BuffLook& look) {
    ContentNode v(name);
    if (look.car) {
        v.Child(Part("Body", Shape::Cube, Hex(look.body), {0, 0.45, 0}, {1.1, 0.45, 1.8}));
        v.Child(Part("Cabin", Shape::Cube, Hex(0xffffff, 0.8f), {0, 0.85, -0.1}, {0.9, 0.35, 0.9}));
        // The low bit of i picks the side and i < 2 picks the front pair, with front towards
        // positive z as on the bike. So wheel 1 is at (-0.55, 0.6), wheel 2 at (0.55, 0.6), and
        // wheels 3 and 4 repeat the sides at z = -0.6.
        for (int i = 0; i < 4; ++i) {
            const double x = i % 2 ? 0.55 : -0.55, z = i < 2 ? 0.6 : -0.6;
            // The quarter turn about z lays the cylinder's axis across the car, so the wheel
            // stands upright and faces the way the car drives.
            v.Child(Part("Wheel" + std::to_string(i + 1), Shape::Cylinder, Hex(0x212529), {x, 0.22, z}, {0.4, 0.08, 0.4},
                         {0, 0, 90}));
        }
    } else {
        v.Child(Part("Frame", Shape::Cube, Hex(look.body), {0, 0.5, 0}, {0.12, 0.12, 1.2}));
        v.Child(Part("Bar", Shape::Cube, Hex(look.body), {0, 0.9, 0.5}, {0.6, 0.08, 0.08}));
        v.Child(Part("FrontWheel", Shape::Cylinder, Hex(0x212529), {0, 0.3, 0.55}, {0.6, 0.06, 0.6}, {0, 0, 90}));
        v.Child(Part("BackWheel", Shape::Cylinder, Hex(0x212529), {0, 0.3, -0.55}, {0.6, 0.06, 0.6}, {0, 0, 90}));
    }
    return v;
}

// Serves both directions of weight change; the sign of change decides the buff type, so callers
// pass a negative number for the harmful version instead of a separate flag.
ContentNode WeightBuff(const std::string& name, double change, const ContentNode& model) {
    ContentNode n = Pickup(name, "Buff", 0.6);
    // A positive change is type 0, anything else type 1, and 1 - type puts the opposite one in the
    // reject list. A change of 3 gives type 0 and the list [1]; a change of -3 gives type 1 and
    // the list [0]. The formula holds only for these two types, so a third weight type would need
    // its own list.
    const int type = change > 0 ? 0 : 1;
    n.GameComponent("GraduallyChangeWeight", Json{{"ContainNode", "Model"},
                                                  {"Duration", kBuffDuration},
                                                  {"Interval", kBuffInterval},
                                                  {"RejectBuffTypeList", Json::array({1 - type})},
                                                  {"BuffType", type},
                                                  {"ChangeWeightNumber", change}});
    // The passed model keeps its own root name, such as "Car" or "Rope", so it is wrapped in a
    // node called "Model" that ContainNode can name. The wrapper also shrinks it: a car body 1.8
    // long comes out 1.08 long.
    ContentNode holder("Model");
    holder.Pos(0, 0.1, 0).Scale(0.6);
    holder.Child(model);
    n.Child(holder);
    return n;
}

ContentNode ShootBuff() {
    ContentNode n = Pickup("ShootBuff", "Buff", 0.6);
    // Type 2 stands apart from the 0 and 1 of WeightBuff, and neither of those lists it as
    // rejected; this buff sets no reject list itself. Ten intervals of 0.25 fit into the duration
    // of 2.5.
    n.GameComponent("GraduallyShoot",
                    Json{{"ContainNode", "Model"}, {"Duration", 2.5}, {"Interval", 0.25}, {"BuffType", 2}});
    ContentNode m("Model");
    m.Pos(0, 0.8, 0);
    m.Child(Part("Bow", Shape::Cylinder, Hex(0xff8fab), {0, 0, 0}, {0.9, 0.06, 0.9}, {90, 0, 0}));
    m.Child(Part("Heart", Shape::Sphere, Hex(0xe64980), {0, 0, 0}, {0.4, 0.4, 0.4}));
    n.Child(m);
    return n;
}

// A boy's or girl's outfit on a hanger, in the outfit's colours.
ContentNode OutfitModel(int gender, int clothIndex) {
    // The test for gender 2 below must match the one in Outfit, or a skirt would be drawn in the
    // boys' colours. Any other gender value gets trousers in both places.
    const OutfitLook look = Outfit(gender, clothIndex);
    ContentNode m("Model");
    m.Pos(0, 0.9, 0);
    m.Child(Part("Hanger", Shape::Cylinder, Hex(0x868e96), {0, 0.45, 0}, {0.7, 0.02, 0.05}, {0, 0, 90}));
    m.Child(Part("Top", Shape::Cube, Hex(look.top), {0, 0.2, 0}, {0.7, 0.45, 0.2}));
    if (gender == 2) m.Child(Part("Skirt", Shape::Cylinder, Hex(look.bottom), {0, -0.2, 0}, {0.6, 0.35, 0.3}));
    else m.Child(Part("Trousers", Shape::Cube, Hex(look.bottom), {0, -0.25, 0}, {0.55, 0.45, 0.18}));
    return m;
}

// Finds the first suit whose comma-separated ClothIds holds this id and returns its key as a
// number, or 0 when no suit has it. The key must be numeric, since std::stoi throws otherwise.
int SuitOfCloth(const std::string& clothId) {
    for (const SuitClothTemplate& suit : SuitClothTemplate::Dic()) {
        // The added comma closes the last id, so the loop needs no special case for it. "3,14"
        // becomes "3,14," and yields "3", then "14", then the search from position 5 finds no
        // comma and ends. Whole pieces are compared, so "1" does not match "14"; spaces are not
        // trimmed and would prevent a match.
        std::string ids = suit.ClothIds + ",";
        for (std::size_t start = 0, comma; (comma = ids.find(',', start)) != std::string::npos; start = comma + 1) {
            if (ids.substr(start, comma - start) == clothId) return std::stoi(suit.key);
        }
    }
    return 0;
}

// The root takes the cloth's prefab name, so the caller must pass a cloth that has one. A cloth
// outside every suit is still written, with SuitId 0. The ring is a sibling of "Model", so hiding
// the model leaves the ring to be handled separately.
ContentNode ClothPickup(const ClothTemplate& cloth) {
    ContentNode n = Pickup(cloth.Prefab, "Cloth", 0.6);
    n.GameComponent("ClothController",
                    Json{{"ContainNode", "Model"}, {"SuitId", SuitOfCloth(cloth.key)}, {"ChangeWeightNumber", kClothChange}});
    n.Child(OutfitModel(cloth.Gender, cloth.ClothIndex));
    n.Child(Effect(Hex(0xfcc2d7), true));
    return n;
}

// The look of each body-level dress piece: hat, scarf, skirt, bow.
ContentNode RewardClothModel(int n) {
    // The array's size is tied to RewardClothCount: lowering the count below four stops the build,
    // while raising it without adding colours leaves the new entries at 0, which is black.
    static constexpr std::array<unsigned, RewardClothCount> colors = {0x9775fa, 0xff922b, 0x20c997, 0xf06595};
    ContentNode m("Model");
    m.Pos(0, 0.8, 0);
    // Pieces count from 1, hence n - 1 for the colour. Odd pieces are cylinders and even ones
    // spheres: n = 2 gives a sphere in the second colour, 0xff922b.
    m.Child(Part("Piece", n % 2 ? Shape::Cylinder : Shape::Sphere, Hex(colors[(n - 1) % RewardClothCount]), {0, 0, 0},
                 {0.7, 0.35, 0.7}));
    return m;
}

// Three 0xRRGGBB colours and the ear height, which together tell the pets apart; the body shape is
// the same for all. The ears colour also paints the tail.
struct PetLook {
    unsigned body, head, ears;
    double earHeight;
};

// Matches the prefab name exactly, including case. The last return is also the fallback, so a new
// pet without a line here takes the angel's look.
PetLook PetLookOf(const std::string& prefab) {
    if (prefab == "B01_Dog01") return {0xa0703c, 0xb98352, 0x5c3b1e, 0.1};
    if (prefab == "B01_Cat01") return {0xf08c00, 0xf59f00, 0xd9480f, 0.2};
    if (prefab == "canima01") return {0xf1f3f5, 0xffffff, 0xffc9c9, 0.4};
    if (prefab == "panda01") return {0xf8f9fa, 0xffffff, 0x212529, 0.12};
    if (prefab == "pig01") return {0xffa8c5, 0xffb3cc, 0xf783ac, 0.1};
    if (prefab == "KOTA_52_Design_Pet_06") return {0x4dabf7, 0x74c0fc, 0x1c7ed6, 0.2};
    if (prefab == "KOTA_52_Design_Pet_07") return {0x69db7c, 0x8ce99a, 0x2f9e44, 0.15};
    if (prefab == "KOTA_52_Design_Pet_08") return {0xb197fc, 0xd0bfff, 0x7048e8, 0.2};
    if (prefab == "KOTA_52_Design_Pet_09") return {0xc92a2a, 0xe03131, 0x212529, 0.35};  // the hell imp
    return {0xfff9db, 0xffffff, 0xffd43b, 0.3};                                           // the heaven angel
}

// Shared by the walking pet and its pickup, so both show the same animal. The parts go straight
// under the node given: the root for the walking pet, "Model" for the pickup.
void AddPetParts(ContentNode& n, const PetLook& look) {
    n.Child(Part("Body", Shape::Sphere, Hex(look.body), {0, 0.25, -0.05}, {0.35, 0.3, 0.45}));
    n.Child(Part("Head", Shape::Sphere, Hex(look.head), {0, 0.45, 0.2}, {0.3, 0.3, 0.3}));
    // Adding half the ear height to the centre lifts longer ears clear of the head: a height of
    // 0.4 puts the centre at 0.8, a height of 0.1 at 0.65. Both ears must use the same formula to
    // stay level.
    n.Child(Part("EarL", Shape::Capsule, Hex(look.ears), {-0.1, 0.6 + look.earHeight / 2, 0.2}, {0.06, look.earHeight, 0.06}));
    n.Child(Part("EarR", Shape::Capsule, Hex(look.ears), {0.1, 0.6 + look.earHeight / 2, 0.2}, {0.06, look.earHeight, 0.06}));
    n.Child(Part("Tail", Shape::Sphere, Hex(look.ears), {0, 0.3, -0.3}, {0.1, 0.1, 0.1}));
}

// "Pet/<Prefab>": the pet that walks beside a runner (and stands in the shop).
ContentNode PetModel(const PetTemplate& pet) {
    // No collider: the pet walks beside its runner, and a collider there would be part of
    // the runner's touch (an open door's panel beside the lane would break on the pet).
    ContentNode n(pet.Prefab);
    n.Animator(asset::PetController);
    AddPetParts(n, PetLookOf(pet.Prefab));
    // The walking pet carries its ring switched off, while the pickup below is written with the
    // ring on.
    n.Child(Effect(Hex(0xffe066), false));
    return n;
}

// The pet's key is used as text in the node name and as a number in PetId, so it must be numeric
// or std::stoi throws. The scale of 1.4 sits on "Model" alone and leaves the trigger and the ring
// at their normal size; the head's centre, for example, rises from 0.45 to 0.63.
ContentNode PetPickup(const PetTemplate& pet) {
    ContentNode n = Pickup("Pet_" + pet.key, "Pet", 0.6);
    n.GameComponent("PetController", Json{{"ContainNode", "Model"}, {"PetId", std::stoi(pet.key)}});
    ContentNode m("Model");
    m.Scale(1.4);
    AddPetParts(m, PetLookOf(pet.Prefab));
    n.Child(m);
    n.Child(Effect(Hex(0xffe066), true));
    return n;
}

ContentNode Coin() {
    ContentNode n = Pickup("Coin", "Coin", 0.45);
    n.GameComponent("CoinController", Json{{"ContainNode", "Model"}, {"CoinNumber", 10}});
    ContentNode m("Model");
    m.Pos(0, 0.7, 0);
    // The quarter turn about x stands the disc on its edge, with its flat face along the track
    // towards the runner.
    m.Child(Part("Face", Shape::Cylinder, kGold, {0, 0, 0}, {0.6, 0.05, 0.6}, {90, 0, 0}));
    n.Child(m);
    return n;
}

// A door or pole across a lane that a runner breaks through, losing love.
ContentNode Breakable(const std::string& name, const std::string& tag) {
    // Built without Pickup, so it has a box instead of a sphere, no spin, and no "Model" child.
    ContentNode n(name);
    n.Tag(tag).Layer(layer::Pickup);
    n.Animator(asset::BrokenController);
    n.Body(true, false);
    // Only the exact tag "Door" gives the full panel; any other tag gives the bar. The door's
    // trigger fills heights 0 to 2.4, while the pole's is 0.4 high around 1.2, so it covers just
    // 1.0 to 1.4.
    if (tag == "Door") {
        n.Box({2.2, 2.4, 0.3}, true, {0, 1.2, 0});
        n.Child(Part("Panel", Shape::Cube, Hex(0xa0522d), {0, 1.2, 0}, {2.2, 2.4, 0.15}));
        n.Child(Part("Knob", Shape::Sphere, kGold, {0.8, 1.1, 0.12}, {0.15, 0.15, 0.15}));
    } else {
        n.Box({2.4, 0.4, 0.4}, true, {0, 1.2, 0});
        n.Child(Part("Bar", Shape::Cylinder, Hex(0xe03131), {0, 1.2, 0}, {0.25, 1.2, 0.25}, {0, 0, 90}));
    }
    n.GameComponent("BrokenController", Json{{"Ani", ""}, {"LoveAddCount", kBreakChange}});
    return n;
}

// Something the runner passes through, standing on the track: a trigger of the given size
// on the pickup layer.
ContentNode PassThrough(const std::string& name, const std::string& tag, Vec3 size) {
    ContentNode n(name);
    n.Tag(tag).Layer(layer::Pickup);
    // The centre is raised by half the height so that the box stands on the node's origin: a
    // height of 2.6 gives a centre at 1.3. Callers therefore place these nodes at track level.
    n.Box(size, true, {0, size.y / 2, 0});
    return n;
}

// A gust that sets a runner's height. Its trigger reaches from the track up to the touch of a
// runner standing at reach, so a gust that lowers meets the runner a lift left up there.
ContentNode Wind(const std::string& name, double height, bool recover, double reach) {
    // A runner standing at reach is touched up to RunnerReach above it, so the sum is the
    // trigger's full height. With reach 0 the gust covers just a runner on the track. A gust that
    // lowers must be given the height the lift set, or it would end below a lifted runner.
    const double tall = reach + track::RunnerReach;
    ContentNode n = PassThrough(name, "Wind", {1.6, tall, 1});
    n.GameComponent("CharacterFlyController", Json{{"FlyLocalHeight", height}, {"ChangeNeedRecover", recover}});
    // The sign of height picks the tint only: a lifting gust is 0x99e9f2, and one that returns to
    // 0 is 0xa5d8ff.
    n.Child(Part("Gust", Shape::Cylinder, Hex(height > 0 ? 0x99e9f2 : 0xa5d8ff, 0.45f), {0, 0.05, 0}, {1.5, 0.05, 1.5}));
    n.Child(Part("Swirl", Shape::Cylinder, Hex(0xe3fafc, 0.3f), {0, tall / 2, 0}, {1, tall / 2, 1}));
    return n;
}

// Unlike the wind and the multiplier gate, this one carries no game component; it offers its tag,
// layer and trigger. The posts stand at the edges of the trigger, which is 2 wide, so passing
// between them means passing through it.
ContentNode ClearBuffGate() {
    ContentNode n = PassThrough("ClearBuff", "ClearBuff", {2, 2.6, 0.6});
    n.Child(Part("PostL", Shape::Cylinder, Hex(0x339af0), {-1, 1.3, 0}, {0.15, 1.3, 0.15}));
    n.Child(Part("PostR", Shape::Cylinder, Hex(0x339af0), {1, 1.3, 0}, {0.15, 1.3, 0.15}));
    n.Child(Part("Shower", Shape::Cube, Hex(0xa5d8ff, 0.4f), {0, 1.3, 0}, {2, 2.5, 0.1}));
    return n;
}

// A gate of the extend run across the whole track; its multiplier is set per scene.
ContentNode MultipleGate() {
    ContentNode n = PassThrough("Multiple", "Multiple", {6, 3, 0.5});
    // 2 is the value a gate keeps where a scene sets no other.
    n.GameComponent("MultipleController", Json{{"Multiple", 2}});
    n.Child(Part("Arch", Shape::Cube, Hex(0x845ef7, 0.5f), {0, 1.5, 0}, {6, 3, 0.1}));
    n.Child(Part("Top", Shape::Cube, Hex(0xffd43b), {0, 3.1, 0}, {6.2, 0.25, 0.3}));
    return n;
}

// The glass pane that ends the extend run: bags shatter it, a runner that reaches it stops.
ContentNode GlassMarkWall() {
    // The collider, the visible pane and the shards are three separate children, so the pane can
    // be swapped for the shards without touching the node that holds the component. The box is
    // solid, not a trigger like the gates, which is what lets it stop a runner.
    ContentNode n("GlassMarkWall");
    ContentNode mark("GlassMark");
    mark.Tag("GlassMark").Layer(layer::NoLogicBarrier);
    mark.Box({6, 3, 0.3}, false, {0, 1.5, 0});
    mark.GameComponent("GlassMarkController");
    n.Child(mark);
    n.Child(Part("Ting_daoju_12_01", Shape::Cube, Hex(0xd0ebff, 0.45f), {0, 1.5, 0}, {6, 3, 0.1}));
    ContentNode broken("GlassBreak");
    // Written inactive so that the shards stay hidden while the pane is whole.
    broken.Active(false);
    for (int i = 0; i < 6; ++i) {
        // Spreads the shards one unit apart from -2.5 to 2.5, inside the pane's width of 6, and
        // varies height, depth and turn by index so the result is the same on each run. Shard 5 (i
        // = 4) lies at x 1.5, height 0.3, depth 0, turned by 60 degrees.
        broken.Child(Part("Shard" + std::to_string(i + 1), Shape::Cube, Hex(0xd0ebff, 0.6f),
                          {-2.5 + i, 0.2 + (i % 3) * 0.1, 0.3 * (i % 2)}, {0.6, 0.05, 0.4}, {0, 15.0 * i, 0}));
    }
    n.Child(broken);
    return n;
}

// The heart flag is tested first; without it, only the exact name "HandBag" gives the purse, and
// any other name gives the flame. Renaming that bag would therefore change its look.
ContentNode Bag(const std::string& name, unsigned color, bool heart) {
    ContentNode n(name);
    n.Tag("Bag").Layer(layer::Bag);
    // A solid collider centred on the origin and a body that is not kinematic: a bag flies and
    // strikes things, whereas a pickup stands on the ground as a trigger. The models below are
    // centred on the origin for the same reason.
    n.Sphere(0.2, false);
    n.Body(false, false, 0.5);
    n.GameComponent("BagController");
    if (heart) {
        n.Child(Part("LobeL", Shape::Sphere, Hex(color), {-0.09, 0.06, 0}, {0.24, 0.24, 0.2}));
        n.Child(Part("LobeR", Shape::Sphere, Hex(color), {0.09, 0.06, 0}, {0.24, 0.24, 0.2}));
        // Turned by 45 degrees, the cube's lower corner makes the heart's point. Half its diagonal
        // is about 0.14, so the point lies near -0.20, right at the edge of the 0.2 collider.
        n.Child(Part("Tip", Shape::Cube, Hex(color), {0, -0.06, 0}, {0.2, 0.2, 0.18}, {0, 0, 45}));
    } else if (name == "HandBag") {
        n.Child(Part("Purse", Shape::Cube, Hex(color), {0, 0, 0}, {0.4, 0.3, 0.15}));
        n.Child(Part("Handle", Shape::Cylinder, Hex(0x212529), {0, 0.2, 0}, {0.25, 0.02, 0.25}, {90, 0, 0}));
    } else {
        n.Child(Part("Flame", Shape::Sphere, Hex(color), {0, 0, 0}, {0.4, 0.4, 0.4}));
        n.Child(Part("Core", Shape::Sphere, Hex(0xffe066), {0, 0, 0}, {0.25, 0.25, 0.25}));
    }
    return n;
}

// A short burst that removes itself.
ContentNode Particle(const std::string& name, unsigned color, double lifetime, double size) {
    // Emission and particle life both last for lifetime. At 40 particles a second a burst of 0.5
    // makes about 20, while one of 0.6 or longer reaches the cap of 24 and makes no more until the
    // first ones die.
    ContentNode n(name);
    const Rgb c = Hex(color);
    n.Component("ParticleSystem", Json{{"duration", lifetime},
                                       {"loop", false},
                                       {"playOnAwake", true},
                                       {"startLifetime", lifetime},
                                       {"startSpeed", 2.5},
                                       {"startSize", size},
                                       {"startColor", Json::array({c.r, c.g, c.b, c.a})},
                                       {"emissionRate", 40},
                                       {"maxParticles", 24}});
    // The removal time follows the lifetime with a margin of 0.5, so a longer effect needs no
    // second number: a lifetime of 0.8 gives 1.3.
    n.GameComponent("ParticleAutoRemove", Json{{"RemoveTime", lifetime + 0.5}});
    n.Child(Part("Flash", Shape::Sphere, Rgb{c.r, c.g, c.b, 0.5}, {0, 0, 0}, {size * 3, size * 3, size * 3}));
    return n;
}

// Has no particle system, just two shapes and a fixed removal time. The sign sits at z 0.25, the
// radius of the face, so it shows on the front instead of being buried inside.
ContentNode Emoji(const std::string& name, bool love) {
    ContentNode n(name);
    n.GameComponent("ParticleAutoRemove", Json{{"RemoveTime", 1.2}});
    n.Child(Part("Face", Shape::Sphere, Hex(love ? 0xffd43b : 0x868e96), {0, 0.3, 0}, {0.5, 0.5, 0.5}));
    n.Child(Part("Sign", Shape::Sphere, Hex(love ? 0xf03e3e : 0x5f3dc4), {0, 0.3, 0.25}, {0.2, 0.15, 0.05}));
    return n;
}

// Plain geometry with no tag or component. The cloth is 0.04 thick and centred at 0.02, so its
// underside rests on the ground without sinking in.
ContentNode Blanket(const std::string& name, unsigned color) {
    return Group(name, {Part("Cloth", Shape::Cube, Hex(color), {0, 0.02, 0}, {2, 0.04, 3})});
}

}  // namespace

// The list is built on the first call and the same one is returned afterwards, so references to it
// stay valid. Each path is the template's address and the key for FoodChange, and its last segment
// must be a name FoodModel knows. Negative changes mark the bad foods.
const std::vector<FoodKind>& LoveFoods() {
    static const std::vector<FoodKind> foods = {
        {"SceneObj/Food/Cake", 5},   {"SceneObj/Food/Candy", 3},   {"SceneObj/Food/Rose", 8},
        {"SceneObj/Food/IceCream", 4}, {"SceneObj/Food/Onion", -4}, {"SceneObj/Food/Pepper", -6},
        {"SceneObj/Food/Garlic", -3}, {"SceneObj/Food/Bomb", -8},
    };
    return foods;
}

const std::vector<FoodKind>& WeightFoods() {
    static const std::vector<FoodKind> foods = {{"SceneObj/Food/Burger", 6}, {"SceneObj/Food/Salad", -6}};
    return foods;
}


// Compares the full path, so it must be given the path as listed: "SceneObj/Food/Rose" gives 8,
// but its box version "SceneObj/BoxFood/Rose" gives 0. An item that is not a food also gives 0, so
// the result cannot tell the two cases apart.
double FoodChange(const std::string& foodPath) {
    for (const std::vector<FoodKind>* foods : {&LoveFoods(), &WeightFoods()}) {
        for (const FoodKind& f : *foods) {
            if (f.path == foodPath) return f.change;
        }
    }
    return 0;
}

// Keeps the last segment and swaps the folder: "SceneObj/Food/Cake" becomes
// "SceneObj/BoxFood/Cake". Without a slash, rfind returns npos, and npos + 1 wraps to 0, so the
// whole name is kept. Foods of both lists land in this one folder, so their last segments must
// differ.
std::string BoxFoodPath(const std::string& foodPath) { return "SceneObj/BoxFood/" + foodPath.substr(foodPath.rfind('/') + 1); }

OutfitLook Outfit(int gender, int clothIndex) {
    static constexpr std::array<OutfitLook, 14> boys = {{
        {0x4dabf7, 0x343a40, 0x3b2314}, {0xf76707, 0x495057, 0x1a1a1a}, {0x37b24d, 0x1864ab, 0x6f4e37},
        {0xffffff, 0x212529, 0x222222}, {0xe03131, 0x343a40, 0xc9a227}, {0x7048e8, 0xadb5bd, 0x3b2314},
        {0x1098ad, 0x5c940d, 0x111111}, {0xfab005, 0x364fc7, 0x5c3b1e}, {0x212529, 0x212529, 0xf1f3f5},
        {0x66a80f, 0x862e9c, 0x2b2b2b}, {0xc2255c, 0x0b7285, 0x7a4b28}, {0x5c0a0a, 0x1a1a1a, 0x212529},
        {0xf8f9fa, 0xe9ecef, 0xfcc419}, {0x0ca678, 0xf8f9fa, 0x3b2314},
    }};
    static constexpr std::array<OutfitLook, 14> girls = {{
        {0xf783ac, 0xffc9c9, 0x5c3b1e}, {0xffd43b, 0xff922b, 0x1a1a1a}, {0x96f2d7, 0x12b886, 0xc9a227},
        {0xe599f7, 0x9c36b5, 0x222222}, {0xff8787, 0xfa5252, 0x7a4b28}, {0x91a7ff, 0x4263eb, 0xf1f3f5},
        {0xffa94d, 0xe8590c, 0x3b2314}, {0xfcc2d7, 0xd6336c, 0x6f4e37}, {0x3bc9db, 0x0c8599, 0x111111},
        {0xd8f5a2, 0x74b816, 0xf08c00}, {0xb197fc, 0x6741d9, 0x5c3b1e}, {0x862e9c, 0x1a1a1a, 0x212529},
        {0xfff9db, 0xffec99, 0xfcc419}, {0xffdeeb, 0xf06595, 0x3b2314},
    }};
    // Cloth indexes run from 1 to 14; anything outside falls back to 1, so the array access stays
    // in bounds. Index 14 reads entry 13, while 0 and 15 both read entry 0. Adding an outfit means
    // growing both arrays and this limit together.
    const int i = (clothIndex < 1 || clothIndex > 14 ? 1 : clothIndex) - 1;
    return gender == 2 ? girls[i] : boys[i];
}

void WriteItemTemplates(ContentWriter& out) {
    for (const FoodKind& food : LoveFoods()) out.WriteTemplate(food.path, Food(food.path.substr(food.path.rfind('/') + 1), food.change));
    for (const FoodKind& food : WeightFoods()) out.WriteTemplate(food.path, Food(food.path.substr(food.path.rfind('/') + 1), food.change));
    // Each food is written a second time under its box path with laneBound set, so it differs from
    // the plain one only in the frozen x position.
    for (const std::vector<FoodKind>* foods : {&LoveFoods(), &WeightFoods()}) {
        for (const FoodKind& food : *foods) {
            out.WriteTemplate(BoxFoodPath(food.path), Food(food.path.substr(food.path.rfind('/') + 1), food.change, true));
        }
    }

    out.WriteTemplate(item::LoveBuff, WeightBuff("LoveCar", kBuffTick, Vehicle("Car", {0xff6fae, true})));
    out.WriteTemplate(item::HateBuff, WeightBuff("HateBike", -kBuffTick, Vehicle("Bike", {0x5f3dc4, false})));
    // Uses a change of 3 of its own in place of kBuffTick; being positive, it still counts as type
    // 0 and rejects type 1, like the ordinary car.
    out.WriteTemplate(item::SpecialCar, WeightBuff("SpecialCar", 3, Vehicle("Car", {0xffd43b, true})));
    out.WriteTemplate(item::ShootBuff, ShootBuff());
    {
        ContentNode rope("Rope");
        rope.Child(Part("Cord", Shape::Cylinder, Hex(0xff922b), {0, 1, 0}, {1.2, 0.03, 1.2}, {90, 0, 0}));
        out.WriteTemplate(item::RopeBuff, WeightBuff("SkipRope", kBuffTick, rope));
        ContentNode popcorn("Popcorn");
        popcorn.Child(Part("Tub", Shape::Cylinder, Hex(0xe03131), {0, 0.6, 0}, {0.7, 0.5, 0.7}));
        popcorn.Child(Part("Corn", Shape::Sphere, Hex(0xfff3bf), {0, 1.1, 0}, {0.75, 0.4, 0.75}));
        out.WriteTemplate(item::PopcornBuff, WeightBuff("Popcorn", -kBuffTick, popcorn));
    }
    out.WriteTemplate(item::Coin, Coin());
    out.WriteTemplate(item::BrokenDoor, Breakable("BrokenDoor", "Door"));
    out.WriteTemplate(item::BrokenPole, Breakable("BrokenPole", "Pole"));
    // The two gusts are a pair: the first lifts to WindLift from the track, the second returns to
    // 0 and takes the same WindLift as its reach. Both read the one constant, so changing the lift
    // keeps the lowering gust tall enough.
    out.WriteTemplate(item::WindUp, Wind("WindUp", track::WindLift, true, 0));
    out.WriteTemplate(item::WindDown, Wind("WindDown", 0, false, track::WindLift));
    out.WriteTemplate(item::ClearBuff, ClearBuffGate());
    out.WriteTemplate(item::Multiple, MultipleGate());
    out.WriteTemplate(item::GlassMark, GlassMarkWall());

    for (const ClothTemplate& cloth : ClothTemplate::Dic()) {
        // A cloth without a prefab has no name to write under; its path would be the bare folder,
        // so it is skipped.
        if (!cloth.Prefab.empty()) out.WriteTemplate("SceneObj/Clothes/" + cloth.Prefab, ClothPickup(cloth));
    }
    // Counts from 1 because RewardClothModel, RewardClothPath and the "Dress_" names all expect
    // that. Each piece stores its number as a list of one in ClothIndexs.
    for (int n = 1; n <= RewardClothCount; ++n) {
        ContentNode piece = Pickup("Dress_" + std::to_string(n), "RewardCloth", 0.6);
        piece.GameComponent("RewardClothController",
                            Json{{"ContainNode", "Model"}, {"ClothIndexs", Json::array({n})}, {"ChangeWeightNumber", 3}});
        piece.Child(RewardClothModel(n));
        out.WriteTemplate(RewardClothPath(n), piece);
    }
    for (const PetTemplate& pet : PetTemplate::Dic()) {
        out.WriteTemplate("Pet/" + pet.Prefab, PetModel(pet));
        // Every pet gets the walking model above, but only one with a nonzero GetWay also gets a
        // pickup for the course.
        if (pet.GetWay != 0) out.WriteTemplate(PetItemPath(std::stoi(pet.key)), PetPickup(pet));
    }

    // For the bags, blankets and effects the node's name is typed again as the last part of the
    // path, so a rename has to change both.
    out.WriteTemplate("SceneObj/Heart", Bag("Heart", 0xf03e3e, true));
    out.WriteTemplate("SceneObj/gold_heart", Bag("gold_heart", 0xfcc419, true));
    out.WriteTemplate("SceneObj/fire_ball", Bag("fire_ball", 0xf76707, false));
    out.WriteTemplate("SceneObj/HandBag", Bag("HandBag", 0xe64980, false));
    out.WriteTemplate("SceneObj/BeneficialBlanket", Blanket("BeneficialBlanket", 0xb2f2bb));
    out.WriteTemplate("SceneObj/HarmfulBlanket", Blanket("HarmfulBlanket", 0x495057));

    out.WriteTemplate("Particles/Effect_Hit", Particle("Effect_Hit", 0xfff3bf, 0.5, 0.25));
    out.WriteTemplate("Particles/Effect_Hit_2", Particle("Effect_Hit_2", 0xff8fab, 0.6, 0.2));
    out.WriteTemplate("Particles/Effect_Eat", Particle("Effect_Eat", 0xffe066, 0.6, 0.2));
    out.WriteTemplate("Particles/Effect_Trap_2", Particle("Effect_Trap_2", 0xd0ebff, 0.8, 0.3));
    out.WriteTemplate("Particles/Ting01_T04", Particle("Ting01_T04", 0xa5d8ff, 0.8, 0.35));
    out.WriteTemplate("Particles/Effect_Trap_10", Particle("Effect_Trap_10", 0xff6b6b, 0.6, 0.3));
    out.WriteTemplate("Particles/buff_aixin", Particle("buff_aixin", 0xf783ac, 2.5, 0.2));
    out.WriteTemplate("Particles/Emoji_Love", Emoji("Emoji_Love", true));
    out.WriteTemplate("Particles/Emoji_Hate", Emoji("Emoji_Hate", false));
}

}  // namespace levelgen
