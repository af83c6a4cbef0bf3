#pragma once
// Builds one object of a template or scene file in the engine's content form (see
// engine/scene/Prefab.h): name, tag, layer, active flag, transform, components, children,
// or a template entry with overrides. Calls chain; Json() hands the finished object out.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

using Json = nlohmann::ordered_json;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Rgb {
    double r = 1, g = 1, b = 1, a = 1;
};

// The engine's built-in shapes (engine::MeshPrimitive).
enum class Shape { Cube = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Plane = 5, Quad = 6 };

// Physics layers of the level scenes, as assets/Resources/ProjectSettings.json names them.
namespace layer {
constexpr int Default = 0;
constexpr int Barrier = 8;          // gears: the rival's scan and the player's tap hit them
constexpr int NoLogicBarrier = 9;   // side barriers and glass marks a tap may hit
constexpr int GlassWall = 10;
constexpr int Runner = 11;
constexpr int DropItem = 12;        // items a balloon lets fall
constexpr int Ground = 13;          // the track's floor
constexpr int Pickup = 14;
constexpr int Bag = 15;
constexpr int GuideTarget = 17;
constexpr int BoxFood = 18;         // food freed from a glass box
constexpr int BoxFloor = 19;        // the floor inside a glass box
}  // namespace layer

class ContentNode {
public:
    explicit ContentNode(std::string name);
    // An entry that instantiates a template, renamed to name.
    static ContentNode Instance(const std::string& templatePath, std::string name);

    ContentNode& Tag(const std::string& tag);
    ContentNode& Layer(int layer);
    ContentNode& Active(bool active);
    ContentNode& Pos(double x, double y, double z);
    ContentNode& Pos(const Vec3& p) { return Pos(p.x, p.y, p.z); }
    // Euler degrees, applied z, x, then y.
    ContentNode& Rot(double x, double y, double z);
    ContentNode& Quat(double x, double y, double z, double w);
    ContentNode& Scale(double x, double y, double z);
    ContentNode& Scale(double s) { return Scale(s, s, s); }

    ContentNode& Component(const std::string& type, Json fields = Json::object(), bool enabled = true);
    // A component of the game's own code: left out (and listed by MissingGameComponents)
    // while that type is not registered yet.
    ContentNode& GameComponent(const std::string& type, Json fields = Json::object());
    ContentNode& Mesh(Shape shape, const Rgb& color, const std::string& shader = "");
    ContentNode& Box(const Vec3& size, bool trigger, const Vec3& center = {});
    ContentNode& Sphere(double radius, bool trigger, const Vec3& center = {});
    ContentNode& Capsule(double radius, double height, bool trigger, const Vec3& center = {});
    ContentNode& Body(bool kinematic, bool gravity, double mass = 1, int constraints = 0);
    ContentNode& Animator(const std::string& controller);

    ContentNode& Child(ContentNode child);
    // Overrides of a template entry for the object at path in the template ("" its root):
    // name, tag, layer, active, transform, or fields of a component by type name.
    ContentNode& Override(const std::string& path, const Json& overrides);
    // A child a template entry adds under the object at path in the template.
    ContentNode& AddUnder(const std::string& path, ContentNode child);
    // Sets this node's own tree as a template entry's overrides would (children they add
    // are left out), so a template can take its default values from the code that places
    // it. False, naming the path or component, when the tree has no such object.
    bool ApplyOverrides(const Json& overrides, std::string& missing);

    ContentNode& Rename(const std::string& name);

    const std::string& name() const { return name_; }
    const Json& json() const { return j_; }
    Json Take() { return std::move(j_); }

private:
    std::string name_;
    Json j_;
};

// An object made of parts.
ContentNode Group(const std::string& name, std::vector<ContentNode> parts);
// A shape on its own child object ("part"), so one object can carry several.
ContentNode Part(const std::string& name, Shape shape, const Rgb& color, Vec3 pos, Vec3 scale, Vec3 rot = {});

Rgb Hex(unsigned rgb, double alpha = 1);

// Reads which component and timeline clip types the game's sources register (the engine's
// registration macros), so content names only types the engine will accept.
void ScanGameSources(const std::filesystem::path& sourceRoot);
// Whether the game registers the component or timeline clip type; a false answer lists
// the type in MissingGameTypes.
bool GameTypeAvailable(const std::string& type);
// Game types the content would carry but the game does not register yet.
const std::vector<std::string>& MissingGameTypes();

}  // namespace levelgen
