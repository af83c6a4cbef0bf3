/*
 * Builds the four runner templates, player and npc for love and for body-weight levels, as trees
 * of nodes and hands them to the content writer. Runner makes the root and hangs the model, marker
 * points, effects and rides below it; Model adds the visible figures and then the two skeletons
 * that carry the limbs. Figures and skeletons are siblings that meet only through shared x offsets
 * and matching heights, so moving one means moving the other. LimbPath spells out by hand the node
 * names the skeleton builders use and must change with them.
 */
#include "tools/levelgen/RunnerTemplates.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/levelgen/ContentNames.h"
#include "tools/levelgen/ItemTemplates.h"

namespace levelgen {

namespace {

// Shared by heads, arms and the girl's legs, so figure and skeleton match in colour although they
// are built apart.
constexpr unsigned kSkin = 0xf2c9a0;
// The two stand 0.7 apart. Figures, skeletons, hand point and dialog points all take their x from
// these, so a change here moves them together.
constexpr double kBoyX = 0.35, kGirlX = -0.35;

// Pads with a zero, so 1 gives "01" and 14 stays "14". The buffer holds seven characters, and
// snprintf cuts a longer number instead of overrunning.
std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Filled by position in the same order as OutfitLook; the fields share one type, so swapped
// colours would still compile.
struct Look {
    unsigned top, bottom, hair;
};

// One figure's outfit standing at the origin of its node, 1.8 units tall, facing +z: the
// body in the top's colour, the skirt or shorts in the bottom's, head and hair. The limbs
// belong to the couple's skeleton (below), which every outfit shares, so they move alike
// whichever outfit is on.
void AddFigure(ContentNode& n, bool girl, const Look& look, bool weighted) {
    const Rgb top = Hex(look.top), bottom = Hex(look.bottom), hair = Hex(look.hair), skin = Hex(kSkin);
    // Skirt and shorts are centred just under the hip joints at 0.9, so they cover the place where
    // the separately built legs begin.
    if (girl) n.Child(Part("Skirt", Shape::Cylinder, bottom, {0, 0.82, 0}, {0.46, 0.2, 0.4}));
    else n.Child(Part("Shorts", Shape::Cylinder, bottom, {0, 0.84, 0}, {0.4, 0.14, 0.3}));
    ContentNode body("Body");
    body.Pos(0, 1.12, 0).Scale(0.4, 0.38, 0.3);
    // A body that swells needs a skinned renderer with the "Fat" blend shape, written out as a raw
    // component. Only the body gets one; head, hair and clothes keep their size.
    if (weighted) {
        const Json color = Json::array({top.r, top.g, top.b, top.a});
        body.Component("SkinnedMeshRenderer", Json{{"mesh", static_cast<int>(Shape::Capsule)},
                                                   {"material", Json{{"color", color}}},
                                                   {"blendShapeNames", Json::array({"Fat"})}});
    } else {
        body.Mesh(Shape::Capsule, top);
    }
    n.Child(body);
    n.Child(Part("Head", Shape::Sphere, skin, {0, 1.6, 0}, {0.34, 0.34, 0.34}));
    if (girl) {
        // Larger than the head but set back by 0.04, so the face stays uncovered: the hair ends at
        // 0.19 - 0.04 = 0.15 in front, the head at 0.17.
        n.Child(Part("Hair", Shape::Sphere, hair, {0, 1.66, -0.04}, {0.38, 0.36, 0.38}));
        n.Child(Part("Tail", Shape::Capsule, hair, {0, 1.4, -0.16}, {0.16, 0.25, 0.12}));
    } else {
        n.Child(Part("Hair", Shape::Sphere, hair, {0, 1.72, -0.02}, {0.36, 0.2, 0.36}));
    }
}

// A leg hanging from its hip joint (the node the clips turn), foot on the ground: the
// boy's in dark trousers, the girl's bare below the skirt.
ContentNode Leg(const std::string& name, double x, bool girl) {
    ContentNode hip(name);
    hip.Pos(x, 0, 0);
    // The mesh is centred 0.45 below the joint, halfway between the hip at 0.9 and the ground. The
    // joint node itself stays at the hip, so a clip's turn swings the whole leg.
    hip.Child(Part("Mesh", Shape::Capsule, Hex(girl ? kSkin : 0x343a40), {0, -0.45, 0}, {0.16, 0.45, 0.16}));
    return hip;
}

// An arm hanging from the shoulder joint it is added to, down to the hand below it; side
// is +1 for a right arm (at +x), -1 for a left one.
ContentNode ArmMesh(double side) {
    // Tilted to follow the arm bones: from upper arm to hand point they drop 0.25 + 0.22 + 0.05 =
    // 0.52 and come forward 0.05 + 0.05 + 0.03 = 0.13, a slope of about 14 degrees. The mesh
    // centre lies halfway down, at -0.26. One mesh covers the whole arm, so turning only the
    // forearm bone does not bend it.
    return Part("Mesh", Shape::Capsule, Hex(kSkin), {0.04 * side, -0.26, 0.06}, {0.1, 0.28, 0.1}, {-14, 0, 0});
}

// Gender 2 gives the girl and any other value the boy. The figure has no limbs of its own, so
// showing another outfit leaves the skeleton and its running clip alone.
ContentNode OutfitFigure(int gender, int index) {
    const bool girl = gender == 2;
    ContentNode n((girl ? "Role_Woman" : "Role_Man") + TwoDigits(index));
    n.Pos(girl ? kGirlX : kBoyX, 0, 0);
    // The dressed outfit is chosen when the level starts; number 1 shows until then.
    n.Active(index == 1);
    const OutfitLook o = Outfit(gender, index);
    AddFigure(n, girl, {o.top, o.bottom, o.hair}, false);
    return n;
}

// A chain of bone nodes ending in the leaves; a bone's own extra children come first.
struct Bone {
    std::string name;
    Vec3 at;
    std::vector<ContentNode> extra = {};
};

// Bones are listed from the root down and must not be empty, since the last one is taken first.
// Bones A, B, C with leaf x become C holding x, then B holding C, then A holding B, and A is
// returned.
ContentNode Chain(std::vector<Bone> bones, std::vector<ContentNode> leaves) {
    // Moves the extra children out of the bone, so it may run just once for each.
    auto make = [](Bone& b) {
        ContentNode n(b.name);
        n.Pos(b.at);
        for (ContentNode& e : b.extra) n.Child(std::move(e));
        return n;
    };
    ContentNode tip = make(bones.back());
    for (ContentNode& leaf : leaves) tip.Child(std::move(leaf));
    // Tests before it decrements, so the unsigned index never wraps below zero: three bones visit
    // 1 and 0, and a single bone skips the loop.
    for (std::size_t i = bones.size() - 1; i-- > 0;) {
        ContentNode parent = make(bones[i]);
        parent.Child(std::move(tip));
        tip = std::move(parent);
    }
    return tip;
}

// Props start hidden, so a hand looks empty until one of them is switched on.
ContentNode Prop(const std::string& name, std::vector<ContentNode> parts) {
    return Group(name, std::move(parts)).Active(false);
}

std::vector<ContentNode> Legs(bool girl) {
    std::vector<ContentNode> legs;
    legs.push_back(Leg("LegL", -0.1, girl));
    legs.push_back(Leg("LegR", 0.1, girl));
    return legs;
}

// Moves the node into the vector, where an initializer list would copy its whole subtree.
std::vector<ContentNode> One(ContentNode n) {
    std::vector<ContentNode> v;
    v.push_back(std::move(n));
    return v;
}

// The boy's skeleton: legs from the pelvis, arms from the upper spine; his right hand
// holds the closing props.
ContentNode BoyBones() {
    std::vector<ContentNode> props;
    props.push_back(Prop("Flower", {Part("Stem", Shape::Cylinder, Hex(0x2f9e44), {0, 0.1, 0.05}, {0.04, 0.15, 0.04}),
                                    Part("Bloom", Shape::Sphere, Hex(0xe03131), {0, 0.28, 0.05}, {0.18, 0.18, 0.18})}));
    props.push_back(Prop("Glass", {Part("Cup", Shape::Cylinder, Hex(0xe7f5ff, 0.6f), {0, 0.12, 0}, {0.1, 0.1, 0.1})}));
    props.push_back(Prop("Ring", {Part("Band", Shape::Cylinder, Hex(0xffd43b), {0, 0.08, 0.05}, {0.1, 0.02, 0.1}, {90, 0, 0}),
                                  Part("Gem", Shape::Sphere, Hex(0xe7f5ff), {0, 0.14, 0.05}, {0.05, 0.05, 0.05})}));
    // The left arm holds nothing, so it is a single joint with a mesh and no elbow or hand bones.
    // Its shoulder is at 0.9 + 0.15 + 0.2 + 0.15 = 1.40, close to the right one at 1.43.
    ContentNode leftArm("ArmL");
    leftArm.Pos(-0.2, 0.15, 0);
    leftArm.Child(ArmMesh(-1));
    return Chain({{"Bip002", {kBoyX, 0.9, 0}},
                  {"Bip001 Pelvis001", {0, 0, 0}, Legs(false)},
                  {"Bip001 Spine002", {0, 0.15, 0}},
                  {"Bip001 Spine003", {0, 0.2, 0}, One(std::move(leftArm))},
                  {"Bip001 R Clavicle001", {0.12, 0.18, 0}},
                  {"Bip001 R UpperArm001", {0.08, 0, 0}, One(ArmMesh(1))},
                  {"Bip001 R Forearm001", {0.04, -0.25, 0.05}},
                  {"Bip001 R Hand001", {0, -0.22, 0.05}},
                  {"Point_R Hand001", {0, -0.05, 0.03}}},
                 std::move(props));
}

// The girl's skeleton: legs from the pelvis, arms from the neck; a glass in the right
// hand, the popcorn and the hand bag in the left (the last two in body-weight levels).
ContentNode GirlBones(bool body, const std::string& handBagTag) {
    // The arms are built first, from the hand back to the shoulder, because Chain takes them as
    // finished leaves for the neck.
    std::vector<ContentNode> right;
    right.push_back(Prop("Glass", {Part("Cup", Shape::Cylinder, Hex(0xe7f5ff, 0.6f), {0, 0.12, 0}, {0.1, 0.1, 0.1})}));
    ContentNode rightArm = Chain({{"Bip001 R Clavicle", {0.1, -0.05, 0}},
                                  {"Bip001 R UpperArm", {0.08, 0, 0}, One(ArmMesh(1))},
                                  {"Bip001 R Forearm", {0.04, -0.25, 0.05}},
                                  {"Bip001 R Hand", {0, -0.22, 0.05}},
                                  {"Point_R Hand", {0, -0.05, 0.03}}},
                                 std::move(right));
    std::vector<ContentNode> left;
    // In love levels the left hand point stays without children, and the bag tag passed in is not
    // used.
    if (body) {
        left.push_back(Prop("Popcorn", {Part("Tub", Shape::Cylinder, Hex(0xe03131), {0, 0.1, 0}, {0.18, 0.12, 0.18}),
                                        Part("Corn", Shape::Sphere, Hex(0xfff3bf), {0, 0.22, 0}, {0.2, 0.12, 0.2})}));
        // Held, not thrown: a prop of its own, without the thrown bag's body.
        ContentNode bag("HandBag");
        bag.Tag(handBagTag).Pos(0, -0.05, 0.05);
        bag.Child(Part("Purse", Shape::Cube, Hex(0xe64980), {0, -0.1, 0}, {0.3, 0.22, 0.12}));
        bag.Child(Part("Strap", Shape::Cylinder, Hex(0x212529), {0, 0.05, 0}, {0.2, 0.02, 0.2}, {90, 0, 0}));
        left.push_back(std::move(bag));
    }
    // Mirrors the right arm by turning the sign of x. The hand point's name does not follow the
    // right one's pattern, so a lookup needs this exact spelling.
    ContentNode leftArm = Chain({{"Bip001 L Clavicle", {-0.1, -0.05, 0}},
                                 {"Bip001 L UpperArm", {-0.08, 0, 0}, One(ArmMesh(-1))},
                                 {"Bip001 L Forearm", {-0.04, -0.25, 0.05}},
                                 {"Bip001 L Hand", {0, -0.22, 0.05}},
                                 {"point_hand_l", {0, -0.05, 0.03}}},
                                std::move(left));
    std::vector<ContentNode> arms;
    arms.push_back(std::move(rightArm));
    arms.push_back(std::move(leftArm));
    // The heights add up to a neck at 0.9 + 0.15 + 0.2 + 0.2 = 1.45, and the clavicles drop 0.05
    // from it, which puts both shoulders at 1.40.
    return Chain({{"Bip001", {kGirlX, 0.9, 0}},
                  {"Bip001 Pelvis", {0, 0, 0}, Legs(true)},
                  {"Bip001 Spine", {0, 0.15, 0}},
                  {"Bip001 Spine1", {0, 0.2, 0}},
                  {"Bip001 Neck", {0, 0.2, 0}}},
                 std::move(arms));
}

// Two independent choices, which give the four templates. Both are bools filled by position, so
// swapped values compile and build the wrong runner.
struct RunnerKind {
    bool player;
    bool body;  // body weight instead of love
};

// The skeletons are added whatever the kind, directly below the model, which keeps the limb paths
// equal in all templates. Only the figures and their helper component differ.
ContentNode Model(const RunnerKind& k) {
    ContentNode m("Model");
    m.Layer(layer::Runner);
    m.Animator(asset::RunnerController);
    // The runner's touch sits on the model, which the extend run's pose walks forward; the
    // runner's body (on the root) still hears every contact.
    m.Capsule(0.5, track::RunnerReach, true, {0, track::RunnerReach / 2, 0});
    if (k.body) {
        Json skins = Json::array(), cloths = Json::array();
        const Look boyLook = k.player ? Look{0x4dabf7, 0x343a40, 0x3b2314} : Look{0xf76707, 0x495057, 0x1a1a1a};
        const Look girlLook = k.player ? Look{0xf783ac, 0xffc9c9, 0x5c3b1e} : Look{0xffd43b, 0xff922b, 0x1a1a1a};
        ContentNode boy("BoyFigure");
        boy.Pos(kBoyX, 0, 0);
        AddFigure(boy, false, boyLook, true);
        ContentNode girl("GirlFigure");
        girl.Pos(kGirlX, 0, 0);
        AddFigure(girl, true, girlLook, true);
        // These paths start at the runner's root, unlike LimbPath, which starts below the model.
        // They repeat the node names above as text, so a renamed figure or body must be changed
        // here too.
        skins.push_back("Model/BoyFigure/Body");
        skins.push_back("Model/GirlFigure/Body");
        // The three tables run in step, one entry per dress piece. If RewardClothCount grew, the
        // colours left out would silently become 0; if it shrank, the tables would no longer
        // compile.
        static constexpr unsigned dress[RewardClothCount] = {0x9775fa, 0xff922b, 0x20c997, 0xf06595};
        const Vec3 at[RewardClothCount] = {{0, 1.85, 0}, {0, 1.4, 0.05}, {0, 0.8, 0}, {0, 1.75, -0.18}};
        const Vec3 size[RewardClothCount] = {{0.4, 0.15, 0.4}, {0.36, 0.08, 0.3}, {0.55, 0.25, 0.5}, {0.2, 0.12, 0.08}};
        for (int i = 0; i < RewardClothCount; ++i) {
            // Names count from 1 while the tables count from 0, so entry 0 is Dress_1. Even
            // entries are cylinders and odd ones cubes. The pieces hang from the girl's figure and
            // so take over her x offset.
            ContentNode piece = Part("Dress_" + std::to_string(i + 1), i % 2 ? Shape::Cube : Shape::Cylinder, Hex(dress[i]),
                                     at[i], size[i]);
            piece.Active(false);
            girl.Child(std::move(piece));
            cloths.push_back("Model/GirlFigure/Dress_" + std::to_string(i + 1));
        }
        m.Child(std::move(boy));
        m.Child(std::move(girl));
        m.GameComponent("BodyChangeHelper", Json{{"ChangeSkinList", skins}, {"ClothNodeList", cloths}});
    } else {
        // All 28 figures are written into the template, but just number 1 of each gender starts
        // active, so one boy and one girl show.
        for (int i = 1; i <= 14; ++i) m.Child(OutfitFigure(1, i));
        for (int i = 1; i <= 14; ++i) m.Child(OutfitFigure(2, i));
        m.GameComponent("FigureChangeHelper", Json{{"Owner", ""}});
    }
    m.Child(BoyBones());
    m.Child(GirlBones(k.body, k.player ? "PlayerHandBag" : "NpcHandBag"));
    return m;
}

// A node with a place and nothing to draw, used as a marker.
ContentNode Empty(const std::string& name, Vec3 at) {
    ContentNode n(name);
    n.Pos(at);
    return n;
}

// Floats above the heads at 2.3. Both effects start hidden and sit in the same spot, so showing
// the two together would overlap them.
ContentNode EffectNode() {
    ContentNode n = Empty("EffectNode", {0, 2.3, 0});
    ContentNode hate("Hate");
    hate.Active(false);
    hate.Child(Part("Cloud", Shape::Sphere, Hex(0x5f3dc4, 0.6f), {0, 0.2, 0}, {0.8, 0.4, 0.8}));
    ContentNode love("Love");
    love.Active(false);
    love.Child(Part("HeartL", Shape::Sphere, Hex(0xff6fae, 0.8f), {-0.1, 0.25, 0}, {0.3, 0.3, 0.25}));
    love.Child(Part("HeartR", Shape::Sphere, Hex(0xff6fae, 0.8f), {0.1, 0.25, 0}, {0.3, 0.3, 0.25}));
    n.Child(hate);
    n.Child(love);
    return n;
}

// The vehicles of the love and hate buffs, carrying the couple.
ContentNode Ride(const std::string& name, unsigned color, bool car) {
    ContentNode n(name);
    n.Active(false);
    if (car) {
        n.Child(Part("Body", Shape::Cube, Hex(color), {0, 0.35, 0}, {1.5, 0.45, 2.2}));
        n.Child(Part("Hood", Shape::Cube, Hex(color), {0, 0.7, 0.7}, {1.4, 0.25, 0.6}));
        // Odd i goes to the right and the first two to the front: Wheel1 is front left, Wheel4
        // back right. The turn of 90 degrees about z lays the axle across the car.
        for (int i = 0; i < 4; ++i) {
            n.Child(Part("Wheel" + std::to_string(i + 1), Shape::Cylinder, Hex(0x212529),
                         {i % 2 ? 0.75 : -0.75, 0.25, i < 2 ? 0.75 : -0.75}, {0.45, 0.1, 0.45}, {0, 0, 90}));
        }
    } else {
        n.Child(Part("Frame", Shape::Cube, Hex(color), {0, 0.5, 0}, {0.15, 0.15, 1.6}));
        n.Child(Part("FrontWheel", Shape::Cylinder, Hex(0x212529), {0, 0.35, 0.7}, {0.7, 0.06, 0.7}, {0, 0, 90}));
        n.Child(Part("BackWheel", Shape::Cylinder, Hex(0x212529), {0, 0.35, -0.7}, {0.7, 0.06, 0.7}, {0, 0, 90}));
    }
    return n;
}

// What both runners need comes first, then the rope of body-weight levels, then the points that
// belong to the player or the npc alone.
ContentNode Runner(const RunnerKind& k) {
    ContentNode r(k.player ? "Player" : "Npc");
    r.Layer(layer::Runner);
    r.Body(true, false);
    r.GameComponent(k.player ? "PlayerController" : "NpcController");
    r.Child(Model(k));
    // On the girl's outer side, at x = -0.35 - 0.25 = -0.6, and a little ahead of her.
    r.Child(Empty("HandPoint", {kGirlX - 0.25, 1.1, 0.4}));
    r.Child(Empty("ProgressNode", {0, 2.6, 0}));
    r.Child(EffectNode());
    r.Child(Ride("Car", 0xff6fae, true));
    r.Child(Ride("Bike", 0x5f3dc4, false));
    // Pets go to opposite sides, right of the player and left of the npc.
    r.Child(Empty("PetPoint", {k.player ? 1.0 : -1.0, 0, 0.3}));
    if (k.body) {
        ContentNode rope("Rope");
        rope.Animator(asset::RopeController);
        // Turned about z so that the thin axis points sideways; the disc then stands upright along
        // the running direction, centred at height 1.
        rope.Child(Part("Cord", Shape::Cylinder, Hex(0xff922b), {0, 1, 0}, {1.6, 0.02, 2.0}, {0, 0, 90}));
        r.Child(rope);
    }
    if (k.player) {
        // The level's main camera: windows and the HUD place their marks through it.
        ContentNode camera("MainCamera");
        // As a child of the runner the camera follows it. Looking down 24 degrees from 5.5 up, its
        // centre line meets the ground 5.5 / tan 24 = 12.4 ahead of the camera, about 4.9 in front
        // of the runner.
        camera.Tag("MainCamera").Pos(0, 5.5, -7.5).Rot(24, 0, 0);
        camera.Component("Camera", Json{{"fieldOfView", 60}, {"farClipPlane", 600}});
        camera.Component("Animation", Json{{"clip", asset::ExtendCameraClip}, {"playAutomatically", false}});
        r.Child(camera);

        ContentNode heart("NormalHeartChange");
        heart.Pos(0, 2.6, 0).Scale(0.45);
        // Written as a raw component because the material carries a named float besides its
        // colour.
        heart.Component("MeshRenderer",
                        Json{{"mesh", static_cast<int>(Shape::Sphere)},
                             {"material", Json{{"color", Json::array({0.94, 0.24, 0.36, 1})},
                                               {"floats", Json::array({Json{{"name", "_CutY"}, {"value", 1}}})}}}});
        r.Child(heart);
        r.Child(Empty("ClickScreenShootPos", {0, 2.2, 0.6}));

        ContentNode parabola("ParabolaNode");
        ContentNode control = Empty("ParabolaControllerPoint", {0, 1.5, 9});
        parabola.Child(control);
        ContentNode hit = Part("HitTarget", Shape::Sphere, Hex(0xff8787, 0.7f), {0, 0, 0}, {0.4, 0.4, 0.4});
        hit.Active(false);
        parabola.Child(hit);
        ContentNode points("PointList");
        // Twenty hidden dots in a straight row, from z 0.5 to 10 in steps of 0.5. These are only
        // starting places.
        for (int i = 1; i <= 20; ++i) {
            ContentNode dot = Part("Point" + std::to_string(i), Shape::Sphere, Hex(0xffffff, 0.8f), {0, 2.4, 0.5 * i},
                                   {0.12, 0.12, 0.12});
            dot.Active(false);
            points.Child(dot);
        }
        parabola.Child(points);
        r.Child(parabola);

        ContentNode finish("Finish_Love");
        finish.Active(false);
        finish.Child(Part("HeartL", Shape::Sphere, Hex(0xf03e3e), {-0.25, 3.2, 0}, {0.7, 0.7, 0.5}));
        finish.Child(Part("HeartR", Shape::Sphere, Hex(0xf03e3e), {0.25, 3.2, 0}, {0.7, 0.7, 0.5}));
        r.Child(finish);
        // The four points of each speaker share one place, outside the couple at x = -0.75 for the
        // girl and 0.75 for the boy.
        for (int n = 1; n <= 4; ++n) {
            r.Child(Empty("GirlDialog_" + std::to_string(n), {kGirlX - 0.4, 2.3, 0}));
            r.Child(Empty("BoyDialog_" + std::to_string(n), {kBoyX + 0.4, 2.4, 0}));
        }
        ContentNode timeline("ExtendResultTimeline");
        timeline.Component("PlayableDirector", Json{{"playableAsset", asset::ExtendTimeline}, {"playOnAwake", false}});
        r.Child(timeline);
    } else {
        r.Child(Empty("ShootOrigin", {0, 2.2, 0.5}));
        r.Child(Empty("RandomDir", {3.0, 1.2, 10}));
    }
    return r;
}

}  // namespace

// Each path must match the names and nesting made by BoyBones and GirlBones; nothing checks this
// at compile time. Arms stop at the shoulder joint, not the hand, because turning that joint
// swings the whole arm.
std::string LimbPath(Limb limb) {
    const std::string boySpine = "Bip002/Bip001 Pelvis001/Bip001 Spine002/Bip001 Spine003/";
    const std::string girlNeck = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/";
    switch (limb) {
        case Limb::BoyLegL: return "Bip002/Bip001 Pelvis001/LegL";
        case Limb::BoyLegR: return "Bip002/Bip001 Pelvis001/LegR";
        case Limb::BoyArmL: return boySpine + "ArmL";
        case Limb::BoyArmR: return boySpine + "Bip001 R Clavicle001/Bip001 R UpperArm001";
        case Limb::GirlLegL: return "Bip001/Bip001 Pelvis/LegL";
        case Limb::GirlLegR: return "Bip001/Bip001 Pelvis/LegR";
        case Limb::GirlArmL: return girlNeck + "Bip001 L Clavicle/Bip001 L UpperArm";
        case Limb::GirlArmR: return girlNeck + "Bip001 R Clavicle/Bip001 R UpperArm";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new limb has no path.
    return {};
}

void WriteRunnerTemplates(ContentWriter& out) {
    // The braces give player first, then body.
    out.WriteTemplate(runner::Player, Runner({true, false}));
    out.WriteTemplate(runner::Npc, Runner({false, false}));
    out.WriteTemplate(runner::PlayerBody, Runner({true, true}));
    out.WriteTemplate(runner::NpcBody, Runner({false, true}));
}

}  // namespace levelgen
