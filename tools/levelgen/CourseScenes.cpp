/*
 * Lays out the level scenes as content trees and writes one file per scene. LevelScenes turns the
 * level table into a list of distinct scenes with their kind and difficulty, and WriteLevelScenes
 * gives each a CourseBuilder and a feature to show. Build then places runners and road, lets
 * LayCourse fill the track slot by slot through Lay, and adds scenery, finish and tutorial. One
 * random sequence, seeded from the scene's name, drives the random choices, so an added or removed
 * draw changes what comes after it. shared_ follows the value both runners have in common and
 * steers later pickups.
 */
#include "tools/levelgen/CourseScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "gamedata/ConstantDefine.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/LevelTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "tools/levelgen/ContentNames.h"
#include "tools/levelgen/GearTemplates.h"
#include "tools/levelgen/ItemTemplates.h"

namespace levelgen {

namespace {

// A small seeded generator whose sequence is the same on every platform and library.
class Rng {
public:
    // A state of zero would stay zero under the shifts and xors of Next, so a zero seed is
    // replaced.
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    std::uint64_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    // lo..hi inclusive.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // Draws 0 to 9999 and compares: p = 0.75 is true for draws below 7500. It takes one draw
    // whatever p is.
    bool Chance(double p) { return static_cast<double>(Next() % 10000) < p * 10000; }
    // The list must not be empty: Int would be asked for 0..-1 and divide by zero.
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }

private:
    std::uint64_t s_;
};

// Hashes the name byte by byte, where std::hash could differ between libraries and so change the
// courses. Reading the bytes as unsigned gives the same result where char is signed. Renaming a
// scene gives it a different course.
std::uint64_t SeedOf(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// What a stretch of the course holds.
enum class Feature {
    FoodRow,
    CoinRow,
    Door,
    Dryer,
    Lifter,
    Carpet,
    GlassBox,
    ItemBalloon,
    Turntable,
    Handrail,
    Exchange,
    ExchangeTryOn,
    GlassWall,
    Valve,
    Buffs,
    ShootBuff,
    SpecialCar,
    Breakables,
    Wind,
    ClearBuff,
    Cloth,
    Pet,
    RewardCloth,
    Dormant,
};

// The order counts twice: WriteLevelScenes deals out the featured items by index, and LayCourse
// builds its pool in this order before picking by index. Moving an entry therefore changes
// existing scenes, and a new enum value has to be added here to enter the pool.
const std::vector<Feature>& AllFeatures() {
    static const std::vector<Feature> all = {
        Feature::FoodRow,   Feature::CoinRow,  Feature::Door,       Feature::Dryer,         Feature::Lifter,
        Feature::Carpet,    Feature::GlassBox, Feature::ItemBalloon, Feature::Turntable,    Feature::Handrail,
        Feature::Exchange,  Feature::ExchangeTryOn, Feature::GlassWall, Feature::Valve,     Feature::Buffs,
        Feature::ShootBuff, Feature::SpecialCar, Feature::Breakables, Feature::Wind,        Feature::ClearBuff,
        Feature::Cloth,     Feature::Pet,      Feature::RewardCloth, Feature::Dormant,
    };
    return all;
}

// The level from which a feature may appear, and whether it fits the scene's kind.
bool Fits(Feature f, const SceneInfo& s) {
    // Body scenes play on the weight value instead of love, so features made for love scenes
    // return false for them below.
    const bool body = s.reward || s.special;
    int from = 1;
    // A case that returns decides on the scene's kind alone; the others set the first level, which
    // is tested after the switch. Cloth, for example, fits a love scene from level 7 on, is
    // refused at level 6, and is refused in a body scene at any level.
    switch (f) {
        case Feature::FoodRow:
        case Feature::CoinRow:
        case Feature::Door: from = 1; break;
        case Feature::Carpet: from = 2; break;
        case Feature::Breakables: from = 3; break;
        case Feature::Lifter: from = 4; break;
        case Feature::Buffs: from = 5; break;
        case Feature::Dryer: from = 6; break;
        case Feature::Cloth: from = 7; if (body) return false; break;
        case Feature::GlassBox: from = 8; break;
        case Feature::Pet: from = 9; if (body) return false; break;
        case Feature::Turntable: from = 10; break;
        case Feature::Dormant: from = 11; break;
        case Feature::ItemBalloon: from = 12; break;
        case Feature::Handrail: from = 14; break;
        case Feature::Valve: from = 15; break;
        case Feature::Exchange: from = 16; break;
        case Feature::ExchangeTryOn: from = 17; if (body) return false; break;
        case Feature::ShootBuff: from = 18; break;
        case Feature::GlassWall: from = 20; break;
        case Feature::ClearBuff: from = 22; break;
        case Feature::Wind: from = 25; if (body || s.addition) return false; break;
        case Feature::SpecialCar: if (!s.addition) return false; break;
        case Feature::RewardCloth: return body;
    }
    // Bonus scenes are short and sweet, whatever level offers them.
    return s.reward || s.level >= from;
}

// Keeps two decimals, so that a sum such as 1.2 * 3 is written as 3.6 and not as
// 3.5999999999999996.
double Round(double v) { return std::round(v * 100) / 100; }

// A wind stretch: the gust that lowers the runners stands this far after the one that lifts
// them, and the course stays clear until they are back on the track (a lift or a descent
// takes a second, six metres at the runners' speed).
constexpr double kWindDownAt = 6.5;
// 6.5 + 7 = 13.5: after a gust at z 100 the second gust stands at 106.5, the runners are down six
// metres later at 112.5, and slots before 113.5 stay empty.
constexpr double kWindStretch = kWindDownAt + 7;

// Builds one scene. The random sequence, the shared value and the gear count run on from step to
// step, so a builder serves for a single call of Build.
class CourseBuilder {
public:
    CourseBuilder(const SceneInfo& s, Feature featured) : s_(s), rng_(SeedOf(s.name)), featured_(featured) {
        body_ = s.reward || s.special;
        // Rounded to whole tens, so road pieces and stripes of length 10 meet the finish line
        // exactly. Difficulty 0 gives 130, 0.5 gives 165 and so 170, 1 gives 200; a reward scene
        // has 110.
        length_ = 10 * std::round((s.reward ? 110 : 130 + 70 * s.difficulty) / 10);
        top_ = body_ ? ConstantDefine::MaxWeight : ConstantDefine::MaxLove;
        shared_ = body_ ? ConstantDefine::OriginalWeight : ConstantDefine::OriginalLove;
        const std::vector<FoodKind>& foods = body_ ? WeightFoods() : LoveFoods();
        // A food that changes nothing counts as good. Both lists need at least one entry, because
        // Good and Bad pick from them without a check.
        for (const FoodKind& f : foods) (f.change >= 0 ? good_ : bad_).push_back(f.path);
    }

    Json Build() {
        Json objects = Json::array();
        // Takes the node by value: passing a named node stores a copy, so it must be complete
        // before it is added.
        auto add = [&](ContentNode n) { objects.push_back(n.Take()); };

        ContentNode logic("GameLogic");
        logic.GameComponent("GameLogic");
        add(logic);
        add(ContentNode::Instance(body_ ? runner::PlayerBody : runner::Player, "Player").Pos(track::PlayerLane, 0, 0));
        add(ContentNode::Instance(body_ ? runner::NpcBody : runner::Npc, "Npc").Pos(track::NpcLane, 0, 0));

        // The road has to reach past the last object Finish places: the camera point at length_ +
        // 16 in a body scene, the last glass mark at length_ + 42.5 in a love scene.
        const double end = body_ ? length_ + 20 : length_ + 46;
        ContentNode road("Road");
        for (double z = -20; z < end; z += track::PieceLength) {
            road.Child(ContentNode::Instance(track::Road, "Road").Pos(0, 0, z));
        }
        add(road);

        ContentNode course("Course");
        // Collects the player's gears in an addition scene, where they hang under PlayerMark
        // instead of Course. In other scenes Lay puts nothing into it and it is dropped.
        ContentNode hideMarks("HideMarks");
        LayCourse(course, hideMarks);
        add(course);

        if (s_.addition) {
            ContentNode playerRoad("PlayerRoad");
            for (double z = 0; z < length_; z += track::PieceLength) {
                playerRoad.Child(ContentNode::Instance(track::LaneStripe, "Stripe").Tag("HideRoad").Pos(track::PlayerLane, 0, z));
            }
            add(playerRoad);
            // Comes after LayCourse, as does the plain scenery below, so its random draws cannot
            // disturb the layout of the course.
            add(ChangeNode());
            ContentNode mark("PlayerMark");
            ContentNode display("DisplayMarks");
            display.Active(false);
            for (double z = 20; z < length_; z += 30) {
                display.Child(ContentNode::Instance(track::Gate, "Gate").Pos(track::PlayerLane, 0, z));
            }
            mark.Child(display);
            mark.Child(hideMarks);
            add(mark);
            ContentNode change("BackgroundChange");
            change.GameComponent("BackgroundChangeController");
            add(change);
        } else {
            ContentNode scenery("Scenery");
            AddScenery(scenery, 0);
            add(scenery);
        }

        Finish(add);
        if (s_.tutorial) Tutorial(add);
        return Json{{"objects", objects}};
    }

private:
    std::string Good() { return rng_.Pick(good_); }
    std::string Bad() { return rng_.Pick(bad_); }

    // What both lanes hold alike moves both runners' values alike. Kept well inside the
    // value's bounds, it never pins both runners at 0 or at the top together: the gears the
    // player throws at (or leaves to the rival) then decide the race both ways.
    void Share(double change) { shared_ = std::clamp(shared_ + change, 0.0, top_); }
    // Whether a pickup both lanes share is the good kind: by chance p, unless the shared value
    // runs low or high.
    bool SharedGood(double p) {
        // With a top of 100, a value below 30 forces a good pickup and one above 60 a bad one. The
        // forced cases make no draw, so a change to what Share adds up can shift the random
        // sequence for the rest of the scene.
        if (shared_ < 0.3 * top_) return true;
        if (shared_ > 0.6 * top_) return false;
        return rng_.Chance(p);
    }

    // Names the object after the last part of its path, "SceneObj/Coin" becoming "Coin". A path
    // without a slash is used whole, since npos + 1 wraps to 0.
    ContentNode Item(const std::string& path, double x, double z, double y = 0) {
        return ContentNode::Instance(path, path.substr(path.rfind('/') + 1)).Pos(x, y, Round(z));
    }

    // Divides the track into evenly spaced slots from z 16 on and chooses one feature for each.
    // The other features reach at most 4.8 past their start and fit the smallest spacing of 9;
    // only a wind needs neighbouring slots kept empty.
    void LayCourse(ContentNode& course, ContentNode& hideMarks) {
        std::vector<Feature> pool;
        for (Feature f : AllFeatures()) {
            if (Fits(f, s_)) pool.push_back(f);
        }
        const double spacing = 12 - 3 * s_.difficulty;
        // At length 130 and spacing 12 this is 106 / 12, so 8 slots from 16 to 100. At length 200
        // and spacing 9 it is 19 slots, the last at 178. The last slot keeps at least 8 plus one
        // spacing before the finish line, enough for a 13.5 wind stretch.
        const int slots = static_cast<int>((length_ - 24) / spacing);
        // Early levels hold more food, later ones more gears.
        const double gearShare = s_.reward ? 0.35 : 0.4 + 0.4 * s_.difficulty;
        // A featured item that does not fit gets slot -1, which matches no slot.
        int featuredSlot = Fits(featured_, s_) ? rng_.Int(0, std::max(0, slots - 1)) : -1;
        int sideGears = 0;
        double clearUntil = 0;
        for (int i = 0; i < slots; ++i) {
            const double z = Round(16 + i * spacing);
            // The last slot is laid even inside a wind stretch, so that the side gear check below
            // still takes place.
            if (z < clearUntil && i != slots - 1) {
                // The featured item moves on with each skipped slot until it meets one that is
                // laid.
                if (i == featuredSlot) ++featuredSlot;
                continue;
            }
            // The featured item comes first, then the pool with chance gearShare, then a plain
            // row. At difficulty 0 that leaves 0.6 for plain rows, 0.36 food and 0.24 coins; at
            // difficulty 1 it leaves 0.2, split 0.12 and 0.08. The pool holds both kinds of row
            // too, so they turn up a little more often than this.
            Feature f;
            if (i == featuredSlot) f = featured_;
            else if (rng_.Chance(gearShare)) f = rng_.Pick(pool);
            else f = rng_.Chance(0.6) ? Feature::FoodRow : Feature::CoinRow;
            // Every course has side gears on both sides, so the throws decide the race.
            if (i == slots - 1 && sideGears < 2) f = Feature::Door;
            // Counts slots, not gears: each such slot puts one gear in either lane.
            if (IsSide(f)) ++sideGears;
            if (f == Feature::Wind) clearUntil = z + kWindStretch;
            Lay(f, z, course, hideMarks);
        }
    }

    // Features that Lay sets up as a matching pair. One added here also needs its case in KindOf.
    static bool IsSide(Feature f) {
        return f == Feature::Door || f == Feature::Dryer || f == Feature::Lifter || f == Feature::Carpet ||
               f == Feature::GlassBox || f == Feature::ItemBalloon;
    }

    static GearKind KindOf(Feature f) {
        switch (f) {
            case Feature::Door: return GearKind::Door;
            case Feature::Dryer: return GearKind::Dryer;
            case Feature::Lifter: return GearKind::Lifter;
            case Feature::Carpet: return GearKind::Carpet;
            case Feature::GlassBox: return GearKind::GlassBox;
            case Feature::ItemBalloon: return GearKind::ItemBalloon;
            case Feature::Turntable: return GearKind::Turntable;
            case Feature::Handrail: return GearKind::Handrail;
            case Feature::Exchange:
            case Feature::ExchangeTryOn: return GearKind::Exchange;
            case Feature::GlassWall: return GearKind::GlassWall;
            case Feature::Valve: return GearKind::Valve;
            // A gear feature without a case of its own would quietly become a door.
            default: return GearKind::Door;
        }
    }

    // One count runs across all kinds, so no two gears of a scene share a name. The qualifier is
    // needed because this member hides the free function of the same name.
    std::string GearName(GearKind kind) { return levelgen::GearName(kind) + "_" + std::to_string(++gearCount_); }

    // The item a balloon carries: mostly food, now and then an outfit or a pet.
    std::string BalloonItem(bool good) {
        if (!good) return Bad();
        // Body scenes stop at the first test and make no draw. The table's rows qualify here
        // whatever their GetWay, unlike in the Cloth feature, which leaves out those with 0.
        if (!body_ && rng_.Chance(0.3)) {
            std::vector<std::string> clothes;
            for (const ClothTemplate& c : ClothTemplate::Dic()) {
                if (!c.Prefab.empty()) clothes.push_back("SceneObj/Clothes/" + c.Prefab);
            }
            return rng_.Pick(clothes);
        }
        return Good();
    }

    // Places one feature starting at z. Side gears are dealt with first and return; the rest go
    // through the switch. A case whose pickups move both runners' values alike must report that
    // through Share, or the later choice between good and bad works from a stale value.
    void Lay(Feature f, double z, ContentNode& course, ContentNode& hideMarks) {
        // Both sides start alike, so the race is even until somebody throws: the rival turns
        // the player's good gears bad and its own bad gears good, and a player who never
        // throws loses. They carry the same items, so what a lane gets is up to the throws.
        if (IsSide(f)) {
            // State, kind and items are settled before the loop, so both lanes get the same;
            // drawing them inside it would make the sides uneven.
            const int state = rng_.Chance(0.75) ? kBeneficial : kHarmful;
            const GearKind kind = KindOf(f);
            const std::string goodItem = kind == GearKind::ItemBalloon ? BalloonItem(true) : Good();
            const std::string badItem = Bad();
            for (int side = 0; side < 2; ++side) {
                const bool player = side == 0;
                GearSpec spec;
                spec.kind = kind;
                spec.stand = player ? kStandPlayer : kStandNpc;
                spec.state = state;
                spec.goodItem = goodItem;
                spec.badItem = badItem;
                // The conditions stand before the draws, so this one is made for the rival's gear
                // only and the next for the player's only above difficulty 0.6. Moving that
                // threshold also changes the rest of the course in the levels it touches.
                spec.npcIgnore = !player && rng_.Chance(0.1);
                spec.forceHit = player && s_.difficulty > 0.6 && rng_.Chance(0.15);
                ContentNode gear = PlaceGear(spec, GearName(spec.kind));
                gear.Pos(player ? track::PlayerLane : track::NpcLane, 0, z);
                (player && s_.addition ? hideMarks : course).Child(gear);
            }
            return;
        }
        switch (f) {
            case Feature::FoodRow: {
                // More good rows than bad, so love seldom runs out for both.
                const bool good = SharedGood(0.7 - 0.15 * s_.difficulty);
                const std::string food = good ? Good() : Bad();
                // Two to four pieces, 1.5 apart, with the same food in both lanes at each step.
                const int count = rng_.Int(2, 4);
                for (int i = 0; i < count; ++i) {
                    course.Child(Item(food, track::PlayerLane, z + 1.5 * i));
                    course.Child(Item(food, track::NpcLane, z + 1.5 * i));
                    // Called once per step and not once per piece, because each runner gets only
                    // the piece in its own lane.
                    Share(FoodChange(food));
                }
                break;
            }
            case Feature::CoinRow: {
                // The coins lie in one lane only and leave shared_ alone.
                const double x = rng_.Chance(0.5) ? track::PlayerLane : track::NpcLane;
                for (int i = 0; i < 5; ++i) course.Child(Item(item::Coin, x, z + 1.2 * i));
                break;
            }
            case Feature::Turntable:
            case Feature::Handrail:
            case Feature::Exchange:
            case Feature::ExchangeTryOn: {
                GearSpec spec;
                spec.kind = KindOf(f);
                // This draw is made for exchanges too, although their state is replaced just
                // below; taking it out would shift what follows.
                spec.state = rng_.Chance(0.5) ? kBeneficial : kHarmful;
                spec.stand = f == Feature::Exchange || f == Feature::ExchangeTryOn ? kStandNeutral
                             : rng_.Chance(0.5)                                   ? kStandPlayer
                                                                                  : kStandNpc;
                if (spec.kind == GearKind::Exchange) spec.state = kHarmful;
                spec.goodItem = Good();
                spec.badItem = Bad();
                // A try-on exchange offers either a skin or a pet: one of the two flags is set,
                // never both. A plain exchange sets neither.
                spec.tryOnSkin = f == Feature::ExchangeTryOn && rng_.Chance(0.5);
                spec.tryOnPet = f == Feature::ExchangeTryOn && !spec.tryOnSkin;
                ContentNode gear = PlaceGear(spec, GearName(spec.kind));
                gear.Pos(0, 0, z);
                course.Child(gear);
                break;
            }
            case Feature::GlassWall: {
                // A wall down the middle shields a good gear on the player's side.
                GearSpec wall;
                // The wall stands on the middle line at z + 2 and the gear one metre behind its
                // start, in the player's lane.
                wall.kind = GearKind::GlassWall;
                course.Child(PlaceGear(wall, GearName(wall.kind)).Pos(0, 0, z + 2));
                GearSpec door;
                door.kind = GearKind::Lifter;
                door.stand = kStandPlayer;
                door.state = kBeneficial;
                door.goodItem = Good();
                door.badItem = Bad();
                ContentNode gear = PlaceGear(door, GearName(door.kind));
                gear.Pos(track::PlayerLane, 0, z + 3);
                (s_.addition ? hideMarks : course).Child(gear);
                break;
            }
            case Feature::Valve: {
                GearSpec spec;
                spec.kind = GearKind::Valve;
                // Only the good item is given; the remaining fields keep the defaults of GearSpec.
                spec.goodItem = Good();
                course.Child(PlaceGear(spec, GearName(spec.kind)).Pos(-0.3, 0, z));
                break;
            }
            case Feature::Buffs: {
                const bool love = SharedGood(0.5);
                // Moves the shared value up for the love or rope buff and down for the hate or
                // popcorn buff, by the same amount.
                Share((love ? 1 : -1) * kBuffChange);
                const char* mine = body_ ? (love ? item::RopeBuff : item::PopcornBuff) : (love ? item::LoveBuff : item::HateBuff);
                course.Child(Item(mine, track::PlayerLane, z));
                course.Child(Item(mine, track::NpcLane, z));
                break;
            }
            case Feature::ShootBuff:
                course.Child(Item(item::ShootBuff, track::PlayerLane, z));
                course.Child(Item(item::ShootBuff, track::NpcLane, z));
                break;
            case Feature::SpecialCar:
                // Only until the heaven/hell mode is chosen: then it drives off.
                course.Child(ContentNode::Instance(item::SpecialCar, "SpecialCar").Pos(track::PlayerLane, 0, z));
                // The lanes hold different things here, so nothing is passed to Share.
                course.Child(Item(item::LoveBuff, track::NpcLane, z));
                break;
            case Feature::Breakables: {
                Share(kBreakChange);
                const char* which = rng_.Chance(0.5) ? item::BrokenDoor : item::BrokenPole;
                course.Child(Item(which, track::PlayerLane, z));
                course.Child(Item(which, track::NpcLane, z));
                break;
            }
            case Feature::Wind: {
                // Coins up where the lift carries the runners, then a gust back down.
                course.Child(Item(item::WindUp, track::PlayerLane, z));
                course.Child(Item(item::WindUp, track::NpcLane, z));
                // Four coins per lane from z + 2 to z + 5.6, all before the second gust at z +
                // 6.5.
                for (int i = 0; i < 4; ++i) {
                    course.Child(Item(item::Coin, track::PlayerLane, z + 2 + 1.2 * i, track::WindLift));
                    course.Child(Item(item::Coin, track::NpcLane, z + 2 + 1.2 * i, track::WindLift));
                }
                course.Child(Item(item::WindDown, track::PlayerLane, z + kWindDownAt));
                course.Child(Item(item::WindDown, track::NpcLane, z + kWindDownAt));
                break;
            }
            case Feature::ClearBuff:
                course.Child(Item(item::ClearBuff, track::PlayerLane, z));
                course.Child(Item(item::ClearBuff, track::NpcLane, z));
                break;
            case Feature::Cloth: {
                // Try-on outfits change love too: one for each runner.
                std::vector<std::string> clothes;
                for (const ClothTemplate& c : ClothTemplate::Dic()) {
                    if (!c.Prefab.empty() && c.GetWay != 0) clothes.push_back("SceneObj/Clothes/" + c.Prefab);
                }
                // Each lane draws its own outfit, and the two may differ; the single Share below
                // stands for both.
                course.Child(Item(rng_.Pick(clothes), track::PlayerLane, z));
                course.Child(Item(rng_.Pick(clothes), track::NpcLane, z));
                Share(kClothChange);
                break;
            }
            case Feature::Pet: {
                std::vector<std::string> pets;
                for (const PetTemplate& p : PetTemplate::Dic()) {
                    // The table's keys must be numbers, as std::stoi throws on other text.
                    if (p.GetWay != 0) pets.push_back(PetItemPath(std::stoi(p.key)));
                }
                course.Child(Item(rng_.Pick(pets), track::PlayerLane, z));
                course.Child(Item(rng_.Pick(pets), track::NpcLane, z));
                break;
            }
            case Feature::RewardCloth:
                // Draws 1 to 4 for each lane, giving Dress_1 to Dress_4.
                course.Child(Item(RewardClothPath(rng_.Int(1, RewardClothCount)), track::PlayerLane, z));
                course.Child(Item(RewardClothPath(rng_.Int(1, RewardClothCount)), track::NpcLane, z));
                break;
            case Feature::Dormant: {
                // Offers of a video reward: they leave the course as soon as it loads.
                GearSpec spec;
                // The gear and its three coins stand in the player's lane only; the rival has no
                // counterpart.
                spec.kind = rng_.Chance(0.5) ? GearKind::RewardBalloon : GearKind::Aircraft;
                course.Child(PlaceGear(spec, GearName(spec.kind)).Pos(track::PlayerLane, 0, z));
                for (int i = 0; i < 3; ++i) course.Child(Item(item::Coin, track::PlayerLane, z + 1.2 * i));
                break;
            }
            default:
                break;
        }
    }

    // Trees, houses and lamps beyond the barriers.
    void AddScenery(ContentNode& parent, int look) {
        // Sets one object on either side every 8 metres. The distance from the middle is 3.6 + 2.5
        // plus 0 to 3 in tenths, so 6.1 to 9.1.
        for (double z = -10; z < length_ + 40; z += 8) {
            for (int side = 0; side < 2; ++side) {
                const double x = (side ? 1 : -1) * (track::HalfWidth + 2.5 + rng_.Int(0, 30) / 10.0);
                std::string what;
                if (look == 1) what = rng_.Chance(0.7) ? track::Cloud : track::Gate;
                else if (look == 2) what = rng_.Chance(0.6) ? track::LavaRock : track::Flame;
                else {
                    // Of ten equal draws, 0 to 3 give a tree, 4 and 5 a bush, 6 and 7 a lamp, 8
                    // and 9 a house.
                    const int r = rng_.Int(0, 9);
                    what = r < 4 ? track::Tree : r < 6 ? track::Bush : r < 8 ? track::Lamp : track::House;
                }
                if (what == track::House) {
                    // A house stands 3 metres further out than the other scenery, and the two
                    // sides are turned opposite ways.
                    parent.Child(ContentNode::Instance(what, "House").Pos(x + (side ? 3 : -3), 0, z).Rot(0, side ? -90 : 90, 0));
                } else {
                    parent.Child(Item(what, x, z));
                }
            }
        }
    }

    // Holds three sets of surroundings over the same stretch, of which only the normal one starts
    // active. Child copies its argument, so each set has to be filled and switched off before it
    // is attached.
    ContentNode ChangeNode() {
        ContentNode change("ChangeNode");
        ContentNode heaven("HeavenNode");
        heaven.Active(false);
        AddScenery(heaven, 1);
        for (double z = 0; z < length_; z += track::PieceLength) {
            heaven.Child(ContentNode::Instance(track::HeavenStripe, "Stripe").Pos(track::PlayerLane, 0, z));
        }
        ContentNode hell("HellNode");
        hell.Active(false);
        AddScenery(hell, 2);
        for (double z = 0; z < length_; z += track::PieceLength) {
            hell.Child(ContentNode::Instance(track::HellStripe, "Stripe").Pos(track::PlayerLane, 0, z));
        }
        ContentNode normal("NormalNode");
        AddScenery(normal, 0);
        change.Child(heaven);
        change.Child(hell);
        change.Child(normal);
        return change;
    }

    // Places everything from the finish line on, measured from the course length L. The result
    // objects are the same in all scenes; the extend run follows in love scenes only.
    template <class Add>
    void Finish(Add& add) {
        const double L = length_;
        add(ContentNode("DestinationPos").Pos(0, 0, L));
        add(ContentNode::Instance(track::DestinationArch, "DestinationArch").Pos(0, 0, L));
        add(ContentNode::Instance(track::FinishStage, "FinishStage").Pos(0, 0, L + 8));
        add(ContentNode("PlayerOverPos").Pos(1.4, 0.2, L + 8));
        add(ContentNode("NpcOverPos").Pos(-1.4, 0.2, L + 8));
        // Eight metres beyond the two places where the runners end up, and turned half round.
        add(ContentNode("OverCameraPos").Pos(0, 3.2, L + 16).Rot(12, 180, 0));
        ContentNode onlookers("Onlookers");
        for (int i = 0; i < 4; ++i) {
            // The remainder chooses the side and the whole-number division the row: two stand at L
            // + 5 and two at L + 8.
            onlookers.Child(ContentNode::Instance(track::Spectator, "Spectator")
                                .Pos(i % 2 ? 4.6 : -4.6, 0, L + 5 + 3 * (i / 2)));
        }
        add(onlookers);
        ContentNode root("TimeLineRoot");
        // The root carries the offset, so both timelines below it sit at the finish line without
        // positions of their own.
        root.Pos(0, 0, L);
        ContentNode victory("VictoryOverTimeLine");
        victory.Component("PlayableDirector", Json{{"playableAsset", asset::VictoryTimeline}});
        ContentNode failed("FailedOverTimeLine");
        failed.Component("PlayableDirector", Json{{"playableAsset", asset::FailedTimeline}});
        root.Child(victory);
        root.Child(failed);
        add(root);
        if (body_) return;

        // The extend run after a won love level: multiplier gates between glass panes.
        add(ContentNode("ExtendStartPoint").Pos(track::PlayerLane, 0, L + 14));
        ContentNode extend("ExtendRun");
        for (int k = 2; k <= 5; ++k) {
            // Gates x2 to x5 stand at L + 18, 25, 32 and 39, each followed 3.5 later by a glass
            // mark. A further gate would reach past the L + 46 that Build lays road for.
            const double z = L + 18 + 7 * (k - 2);
            ContentNode gate = ContentNode::Instance(item::Multiple, "Multiple_x" + std::to_string(k)).Pos(0, 0, z);
            // The gate is placed either way; only its number depends on the component being
            // registered, and an unregistered type is listed by MissingGameTypes.
            if (GameTypeAvailable("MultipleController")) gate.Override("", Json{{"MultipleController", Json{{"Multiple", k}}}});
            extend.Child(gate);
            extend.Child(ContentNode::Instance(item::GlassMark, "GlassMark_" + std::to_string(k)).Pos(0, 0, z + 3.5));
        }
        add(extend);
    }

    // Adds the guide objects of the first level. The target hangs over the rival's lane at z 16,
    // which is also where LayCourse puts its first slot.
    template <class Add>
    void Tutorial(Add& add) {
        add(ContentNode("GuideStart").Pos(0, 0, 6));
        add(ContentNode::Instance(track::GuideTarget, "GuideTarget").Pos(track::NpcLane, 2.6, 16));
        ContentNode guide("GuideController");
        // The fields refer to objects by name, so the names given here, in Build and just above
        // have to change together.
        guide.GameComponent("GuideController",
                            Json{{"Player", "Player"}, {"Npc", "Npc"}, {"StartNode", "GuideStart"}, {"TargetNode", "GuideTarget"}});
        add(guide);
    }

    // Only a reference is kept, so the scene description must outlive the builder.
    const SceneInfo& s_;
    Rng rng_;
    double top_ = 0;     // the value's upper bound
    double shared_ = 0;  // the value of a runner that got only what both lanes share
    Feature featured_;
    bool body_ = false;
    double length_ = 130;
    std::vector<std::string> good_, bad_;
    int gearCount_ = 0;
};

}  // namespace

// Lists each scene name once, in table order, with the plain names ahead of the AB ones. The first
// row to use a name decides the scene's level and kind, so a scene named in both columns is
// treated as a plain one.
std::vector<SceneInfo> LevelScenes() {
    std::vector<SceneInfo> scenes;
    std::set<std::string> seen;
    auto add = [&](const std::string& name, const LevelTemplate& row, bool ab) {
        if (name.empty() || !seen.insert(name).second) return;
        SceneInfo s;
        s.name = name;
        s.level = std::stoi(row.key);
        // At most one of reward, special and addition is true: each later test rules out the
        // earlier kinds. Special scenes come from the AB column only, and the addition flag is
        // read from the column that belongs to the pass.
        s.reward = s.level >= 2000;
        s.special = ab && row.LevelType == 3 && !s.reward;
        s.addition = !s.reward && !s.special && (ab ? row.IsAdditionLevel_92 : row.IsAdditionLevel) == 1;
        s.tutorial = s.level == 1;
        scenes.push_back(s);
    };
    for (const LevelTemplate& row : LevelTemplate::Dic()) add(row.SceneName, row, false);
    for (const LevelTemplate& row : LevelTemplate::Dic()) add(row.SceneName_AB, row, true);
    int bonus = 0;
    for (SceneInfo& s : scenes) {
        // Reward scenes step through ten difficulties from 0 to 1 in ninths, and the eleventh
        // starts again at 0. Other scenes rise with the level: level 1 gives 0, level 30 gives
        // 29/59, about 0.49, and from level 60 on it stays at 1.
        if (s.reward) s.difficulty = (bonus++ % 10) / 9.0;
        else s.difficulty = std::min(1.0, (s.level - 1) / 59.0);
    }
    return scenes;
}

// Needs ScanGameSources to have run, since the builders leave out game components they do not find
// registered. A failed write does not stop the loop; the writer remembers it in ok().
void WriteLevelScenes(ContentWriter& out) {
    const std::vector<SceneInfo> scenes = LevelScenes();
    const std::vector<Feature>& features = AllFeatures();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // The list of 24 features is dealt out in turn, so scene 24 gets the same one as scene 0.
        // It goes by position, so a new row in the table shifts the featured item of the scenes
        // after it.
        CourseBuilder builder(scenes[i], features[i % features.size()]);
        out.Write("Scenes/" + scenes[i].name, builder.Build());
    }
}

}  // namespace levelgen
