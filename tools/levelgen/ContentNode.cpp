/*
 * Builds the JSON tree of one content object step by step: each setter writes into j_ and returns
 * the node, so calls chain, and Child or Take moves a finished tree into its parent or out to the
 * writer. Objects made from a template carry their differences under "overrides", which
 * ApplyOverrides can also merge straight into a full tree. The registered and the missing game
 * types are shared by the whole process: ScanGameSources fills the first set, and
 * GameTypeAvailable checks it and records what it lacks. The scan therefore has to run before
 * content is built, or game components are left out.
 */
#include "tools/levelgen/ContentNode.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace levelgen {

namespace {

// The game's component and timeline clip types found by ScanGameSources. A type the
// content names but the engine would refuse stays out of the files until it is registered.
std::set<std::string>& RegisteredGameTypes() {
    static std::set<std::string> types;
    return types;
}

// Holds each type once, in the order first asked for, because GameTypeAvailable looks before it
// adds.
std::vector<std::string>& Missing() {
    static std::vector<std::string> missing;
    return missing;
}

Json V3(double x, double y, double z) { return Json::array({x, y, z}); }

}  // namespace

ContentNode::ContentNode(std::string name) : name_(std::move(name)) { j_["name"] = name_; }

ContentNode ContentNode::Instance(const std::string& templatePath, std::string name) {
    ContentNode n(std::move(name));
    // Starts the object afresh so that "template" is written ahead of "name": ordered_json keeps
    // the order in which keys are added.
    n.j_ = Json::object();
    n.j_["template"] = templatePath;
    n.j_["name"] = n.name_;
    return n;
}

// The name is held twice and both copies must change: name() still answers from name_ after Take()
// has moved j_ away.
ContentNode& ContentNode::Rename(const std::string& name) {
    name_ = name;
    j_["name"] = name;
    return *this;
}

ContentNode& ContentNode::Tag(const std::string& tag) {
    j_["tag"] = tag;
    return *this;
}

ContentNode& ContentNode::Layer(int l) {
    j_["layer"] = l;
    return *this;
}

ContentNode& ContentNode::Active(bool active) {
    j_["active"] = active;
    return *this;
}

namespace {
// The key is created on first use, so a node whose transform is never set has no "transform", and
// a partly set one holds just the parts given.
Json& TransformOf(Json& j) { return j["transform"]; }
}  // namespace

ContentNode& ContentNode::Pos(double x, double y, double z) {
    TransformOf(j_)["position"] = V3(x, y, z);
    return *this;
}

ContentNode& ContentNode::Rot(double x, double y, double z) {
    TransformOf(j_)["rotation"] = V3(x, y, z);
    return *this;
}

// Shares the "rotation" key with Rot, four numbers here against three there, so the later call
// wins.
ContentNode& ContentNode::Quat(double x, double y, double z, double w) {
    TransformOf(j_)["rotation"] = Json::array({x, y, z, w});
    return *this;
}

ContentNode& ContentNode::Scale(double x, double y, double z) {
    TransformOf(j_)["scale"] = V3(x, y, z);
    return *this;
}

// Defaults stay out of the file: "enabled" appears only when false and "fields" only when there
// are some. Each call appends, so a type may occur more than once.
ContentNode& ContentNode::Component(const std::string& type, Json fields, bool enabled) {
    Json c = Json::object();
    c["type"] = type;
    if (!enabled) c["enabled"] = false;
    if (!fields.empty()) c["fields"] = std::move(fields);
    j_["components"].push_back(std::move(c));
    return *this;
}

// Finds registrations by matching source text, so a macro call inside a comment counts as well.
// The first pattern takes the bare type name, the other two the quoted name:
// ENGINE_REGISTER_COMPONENT(Foo, ...) gives Foo, while ENGINE_REGISTER_COMPONENT_AS(ns::Foo,
// ns::Base, "Bar") gives Bar. Absent folders are skipped, and repeated scans add to the set.
void ScanGameSources(const std::filesystem::path& sourceRoot) {
    static const std::regex component(R"re(ENGINE_REGISTER_COMPONENT\(\s*(\w+)\s*,)re");
    static const std::regex named(R"re(ENGINE_REGISTER_COMPONENT_AS\(\s*[\w:]+\s*,\s*[\w:]+\s*,\s*"([^"]+)")re");
    static const std::regex playable(R"re(ENGINE_REGISTER_PLAYABLE\(\s*[\w:]+\s*,\s*"([^"]+)")re");
    for (const char* folder : {"base", "native", "gamedata", "level", "ui", "services", "resources"}) {
        std::error_code ec;
        const std::filesystem::path dir = sourceRoot / folder;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (const std::regex* re : {&component, &named, &playable}) {
                for (std::sregex_iterator it(s.begin(), s.end(), *re), end; it != end; ++it) {
                    RegisteredGameTypes().insert((*it)[1].str());
                }
            }
        }
    }
}

bool GameTypeAvailable(const std::string& type) {
    if (RegisteredGameTypes().count(type)) return true;
    auto& missing = Missing();
    if (std::find(missing.begin(), missing.end(), type) == missing.end()) missing.push_back(type);
    return false;
}

ContentNode& ContentNode::GameComponent(const std::string& type, Json fields) {
    if (GameTypeAvailable(type)) return Component(type, std::move(fields));
    return *this;
}

// The number behind Shape goes into the file, so renumbering that enum changes the content.
ContentNode& ContentNode::Mesh(Shape shape, const Rgb& color, const std::string& shader) {
    Json material = Json::object();
    if (!shader.empty()) material["shader"] = shader;
    material["color"] = Json::array({color.r, color.g, color.b, color.a});
    return Component("MeshRenderer", Json{{"mesh", static_cast<int>(shape)}, {"material", material}});
}

ContentNode& ContentNode::Box(const Vec3& size, bool trigger, const Vec3& center) {
    Json f{{"isTrigger", trigger}, {"size", V3(size.x, size.y, size.z)}};
    // A centre at the origin is left out of the fields, here and in the two colliders below.
    if (center.x != 0 || center.y != 0 || center.z != 0) f["center"] = V3(center.x, center.y, center.z);
    return Component("BoxCollider", std::move(f));
}

ContentNode& ContentNode::Sphere(double radius, bool trigger, const Vec3& center) {
    Json f{{"isTrigger", trigger}, {"radius", radius}};
    if (center.x != 0 || center.y != 0 || center.z != 0) f["center"] = V3(center.x, center.y, center.z);
    return Component("SphereCollider", std::move(f));
}

ContentNode& ContentNode::Capsule(double radius, double height, bool trigger, const Vec3& center) {
    Json f{{"isTrigger", trigger}, {"radius", radius}, {"height", height}, {"direction", 1}};
    if (center.x != 0 || center.y != 0 || center.z != 0) f["center"] = V3(center.x, center.y, center.z);
    return Component("CapsuleCollider", std::move(f));
}

ContentNode& ContentNode::Body(bool kinematic, bool gravity, double mass, int constraints) {
    Json f{{"mass", mass}, {"useGravity", gravity}, {"isKinematic", kinematic}};
    if (constraints) f["constraints"] = constraints;
    return Component("Rigidbody", std::move(f));
}

ContentNode& ContentNode::Animator(const std::string& controller) {
    return Component("Animator", Json{{"controller", controller}});
}

ContentNode& ContentNode::Child(ContentNode child) {
    // The child arrives by value, so a change made to the caller's node afterwards does not reach
    // this tree.
    j_["children"].push_back(child.Take());
    return *this;
}

ContentNode& ContentNode::Override(const std::string& path, const Json& overrides) {
    // Merging lets several calls for one path add up. Objects combine, arrays are replaced whole
    // and a null removes its key: a second call with {"layer": 8} keeps an earlier "tag".
    j_["overrides"][path].merge_patch(overrides);
    return *this;
}

ContentNode& ContentNode::AddUnder(const std::string& path, ContentNode child) {
    j_["overrides"][path]["children"].push_back(child.Take());
    return *this;
}

namespace {

// The object at a path of child names below node ("" is node itself), or null.
Json* FindByPath(Json& node, const std::string& path) {
    Json* at = &node;
    // For "a/b" the first round takes "a" and moves start to 2, the second takes "b" and moves it
    // to 4, past the end. Among siblings of one name the first is taken.
    for (std::size_t start = 0; start < path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string name = path.substr(start, slash - start);
        Json* next = nullptr;
        if (auto children = at->find("children"); children != at->end()) {
            for (Json& c : *children) {
                if (c.value("name", std::string()) == name) {
                    next = &c;
                    break;
                }
            }
        }
        if (!next) return nullptr;
        at = next;
        start = slash + 1;
    }
    return at;
}

}  // namespace

// Stops at the first path or component it cannot find, and the changes made before that point stay
// in the tree.
bool ContentNode::ApplyOverrides(const Json& overrides, std::string& missing) {
    for (auto o = overrides.begin(); o != overrides.end(); ++o) {
        Json* target = FindByPath(j_, o.key());
        if (!target) {
            missing = o.key();
            return false;
        }
        for (auto it = o->begin(); it != o->end(); ++it) {
            const std::string& key = it.key();
            if (key == "children") continue;
            if (key == "name" || key == "tag" || key == "layer" || key == "active") {
                (*target)[key] = *it;
            } else if (key == "transform") {
                (*target)["transform"].merge_patch(*it);
            } else {
                // A key that is none of the above names a component type. With several of that
                // type the last one is taken, since the search runs on after a match.
                Json* component = nullptr;
                for (Json& c : (*target)["components"]) {
                    if (c.value("type", std::string()) == key) component = &c;
                }
                if (!component) {
                    missing = o.key() + " " + key;
                    return false;
                }
                (*component)["fields"].merge_patch(*it);
            }
        }
    }
    return true;
}

ContentNode Group(const std::string& name, std::vector<ContentNode> parts) {
    ContentNode n(name);
    for (ContentNode& p : parts) n.Child(std::move(p));
    return n;
}

ContentNode Part(const std::string& name, Shape shape, const Rgb& color, Vec3 pos, Vec3 scale, Vec3 rot) {
    ContentNode n(name);
    n.Pos(pos);
    if (rot.x != 0 || rot.y != 0 || rot.z != 0) n.Rot(rot.x, rot.y, rot.z);
    n.Scale(scale.x, scale.y, scale.z);
    n.Mesh(shape, color);
    return n;
}

Rgb Hex(unsigned rgb, double alpha) {
    // 0xff8000 gives r 255/255 = 1, g 128/255 = about 0.502 and b 0; bits above the lowest 24 are
    // masked off.
    return Rgb{static_cast<double>((rgb >> 16) & 0xff) / 255.f, static_cast<double>((rgb >> 8) & 0xff) / 255.f,
               static_cast<double>(rgb & 0xff) / 255.f, alpha};
}

const std::vector<std::string>& MissingGameTypes() { return Missing(); }

}  // namespace levelgen
