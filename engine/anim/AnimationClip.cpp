/*
 * Turns clip JSON into curves of timed keys, and later writes the values of those curves to live
 * objects. FromJson builds a clip or gives null. A player then calls Bind once to look up the
 * object of each curve, and on each frame passes its play time through WrapTime and the result to
 * Sample. Sample takes one value per curve from Evaluate. Curves and binding targets are matched
 * by index, so a binding fits just the clip that made it. The clip holds no play state, so several
 * players can share one.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/JsonAsset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// Thrown by the parse helpers below and caught in FromJson, which turns it into one log line and a
// null clip.
struct Bad {
    std::string why;
};

// "PingPong", "ping-pong" and "pingpong" are the same mode.
std::string Folded(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast to unsigned char first.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

AnimationWrapMode WrapModeOf(const std::string& s) {
    const std::string f = Folded(s);
    if (f == "once") return AnimationWrapMode::Once;
    if (f == "loop") return AnimationWrapMode::Loop;
    if (f == "pingpong") return AnimationWrapMode::PingPong;
    if (f == "clamp" || f == "clampforever") return AnimationWrapMode::Clamp;
    throw Bad{"unknown wrap mode \"" + s + "\""};
}

// Matches the exact spelling, case included, unlike the wrap modes, which are folded first.
AnimatedProperty PropertyOf(const std::string& s) {
    if (s == "localPosition") return AnimatedProperty::LocalPosition;
    if (s == "localRotation") return AnimatedProperty::LocalRotation;
    if (s == "localScale") return AnimatedProperty::LocalScale;
    if (s == "active") return AnimatedProperty::Active;
    if (s == "color") return AnimatedProperty::Color;
    if (s == "fillAmount") return AnimatedProperty::FillAmount;
    throw Bad{"unknown property \"" + s + "\""};
}

// Packs a key into the layout that Sample unpacks: x, y, z for the three vectors, r, g, b, a for a
// colour, and x alone for active and fillAmount. A new property needs a matching case in both
// places.
Vector4 KeyValue(AnimatedProperty p, const Json& v) {
    std::string err;
    switch (p) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalRotation:
        case AnimatedProperty::LocalScale: {
            Vector3 out{0, 0, 0};
            if (!v.is_array() || v.size() != 3 || !FieldCodec<Vector3>::Read(out, v, nullptr, err)) {
                throw Bad{"a key value must be 3 numbers"};
            }
            return Vector4(out, 0);
        }
        case AnimatedProperty::Active:
            if (v.is_boolean()) return Vector4(v.get<bool>() ? 1.f : 0.f, 0, 0, 0);
            // Numbers work as flags too: 0 is off and anything else, such as 0.5, becomes exactly
            // 1.
            if (v.is_number()) return Vector4(v.get<double>() != 0 ? 1.f : 0.f, 0, 0, 0);
            throw Bad{"an active key must be true or false"};
        case AnimatedProperty::Color: {
            Color c = Color::White();
            if (!FieldCodec<Color>::Read(c, v, nullptr, err)) throw Bad{"a colour key: " + err};
            return Vector4(c.r, c.g, c.b, c.a);
        }
        case AnimatedProperty::FillAmount:
            if (!v.is_number()) throw Bad{"a fillAmount key must be a number"};
            return Vector4(v.get<float>(), 0, 0, 0);
    }
    return Vector4(0);
}

}  // namespace

// Needs the keys sorted by time, as FromJson leaves them; the search below relies on it. A curve
// without keys gives zeros.
Vector4 AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return Vector4(0);
    // These two end tests also guard the search: past them t lies strictly between the first and
    // last key, so both next and prev exist.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t, so a key exactly at t becomes prev. With keys at 0, 1 and
    // 3 and t = 1.5, prev is 1, next is 3 and u is 0.5 / 2 = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimationKey& k) { return x < k.time; });
    auto prev = next - 1;
    // A blend from 0 to 1 would be nonzero right after the first key, and Sample would switch the
    // object on too early.
    if (property == AnimatedProperty::Active) return prev->value;  // held, not blended
    const float span = next->time - prev->time;
    const float u = span > 0 ? (t - prev->time) / span : 1.f;
    return prev->value + (next->value - prev->value) * u;
}

AnimationClip::Binding AnimationClip::Bind(GameObject& root) const {
    Binding b;
    b.targets.reserve(curves.size());
    for (const AnimationCurve& c : curves) {
        Transform* t = root.transform()->Find(c.path);
        if (!t) {
            Debug::LogWarning("AnimationClip " + (assetPath().empty() ? name() : assetPath()) + ": \"" + root.name() +
                              "\" has no child \"" + c.path + "\"");
        }
        // A missing child still takes a slot, as null, so that target i keeps belonging to curve
        // i.
        b.targets.emplace_back(t ? t->gameObject() : nullptr);
    }
    return b;
}

// Writes in curve order, so if two curves drive the same property of one object, the later one
// wins. Missing targets, and objects without the Graphic or Image a curve needs, are passed over
// without a log line.
void AnimationClip::Sample(const Binding& binding, float t) const {
    // A write may run hooks (an object activated or deactivated) that start another play
    // of the binding's owner and so replace the binding: its size is read on every turn.
    for (std::size_t i = 0; i < binding.targets.size() && i < curves.size(); ++i) {
        GameObject* go = binding.targets[i].get();
        if (!go) continue;
        const AnimationCurve& curve = curves[i];
        const Vector4 v = curve.Evaluate(t);
        Transform* tr = go->transform();
        switch (curve.property) {
            case AnimatedProperty::LocalPosition: tr->SetLocalPosition(Vector3(v)); break;
            case AnimatedProperty::LocalRotation: tr->SetLocalEulerAngles(Vector3(v)); break;
            case AnimatedProperty::LocalScale: tr->SetLocalScale(Vector3(v)); break;
            case AnimatedProperty::Active: go->SetActive(v.x != 0); break;
            case AnimatedProperty::Color:
                if (auto* g = go->GetComponent<Graphic>()) g->SetColor(Color{v.x, v.y, v.z, v.w});
                break;
            case AnimatedProperty::FillAmount:
                if (auto* img = go->GetComponent<Image>()) img->SetFillAmount(v.x);
                break;
        }
    }
}

// Maps play time to clip time without changing the clip; the caller keeps the running time and
// acts on ended.
float AnimationClip::WrapTime(double t, bool& ended) const {
    ended = false;
    if (t < 0) t = 0;
    // Leaves early because fmod by a zero length gives NaN. Such a clip shows time 0, and in Once
    // mode it ends on the first call.
    if (!(length > 0)) {
        ended = wrapMode == AnimationWrapMode::Once;
        return 0;
    }
    switch (wrapMode) {
        case AnimationWrapMode::Once:
            if (t >= length) {
                // The end time is returned together with ended, so the caller can still sample the
                // last frame before it stops.
                ended = true;
                return length;
            }
            return static_cast<float>(t);
        case AnimationWrapMode::Clamp: return static_cast<float>(std::min<double>(t, length));
        case AnimationWrapMode::Loop: {
            // A play that stops on a whole number of rounds shows the last frame.
            const double u = std::fmod(t, static_cast<double>(length));
            // With length 1.5, t = 3 gives a remainder of 0 and returns 1.5, while t = 0 stays 0,
            // so a fresh play begins on the first frame.
            return static_cast<float>(u == 0 && t > 0 ? length : u);
        }
        // With length 2 the period is 4: t = 1 gives 1 on the way forward, and t = 3 gives 4 - 3 =
        // 1 on the way back.
        case AnimationWrapMode::PingPong: {
            const double period = 2.0 * length;
            const double u = std::fmod(t, period);
            return static_cast<float>(u <= length ? u : period - u);
        }
    }
    return 0;
}

// The first fault rejects the whole clip, so callers get a complete clip or null. Fields not named
// here are ignored.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& source) {
    auto clip = std::make_shared<AnimationClip>();
    try {
        if (!j.is_object()) throw Bad{"the file is not a JSON object"};
        if (auto it = j.find("wrapMode"); it != j.end()) {
            if (!it->is_string()) throw Bad{"\"wrapMode\" must be a text"};
            clip->wrapMode = WrapModeOf(it->get<std::string>());
        }
        // Latest key time over all curves; it becomes the length when the file gives none.
        float last = 0;
        if (auto curves = j.find("curves"); curves != j.end()) {
            if (!curves->is_array()) throw Bad{"\"curves\" must be a list"};
            for (const Json& cj : *curves) {
                if (!cj.is_object()) throw Bad{"a curve is not an object"};
                AnimationCurve curve;
                if (auto p = cj.find("path"); p != cj.end()) {
                    if (!p->is_string()) throw Bad{"a curve's \"path\" must be a text"};
                    curve.path = p->get<std::string>();
                }
                auto prop = cj.find("property");
                if (prop == cj.end() || !prop->is_string()) throw Bad{"a curve has no \"property\""};
                // Must be known before the keys are read, as KeyValue checks and packs each value
                // by property.
                curve.property = PropertyOf(prop->get<std::string>());
                auto keys = cj.find("keys");
                if (keys == cj.end() || !keys->is_array() || keys->empty()) {
                    throw Bad{"curve \"" + curve.path + "\" " + prop->get<std::string>() + " has no keys"};
                }
                for (const Json& kj : *keys) {
                    if (!kj.is_object()) throw Bad{"a key is not an object"};
                    auto time = kj.find("time");
                    if (time == kj.end() || !time->is_number() || !(time->get<double>() >= 0)) {
                        throw Bad{"a key needs a \"time\" of 0 or more seconds"};
                    }
                    auto value = kj.find("value");
                    if (value == kj.end()) throw Bad{"a key has no \"value\""};
                    curve.keys.push_back(AnimationKey{time->get<float>(), KeyValue(curve.property, *value)});
                }
                // The file may list keys in any order. A stable sort keeps keys of equal time in
                // file order, which lets two keys at one time make a sudden jump: between the end
                // keys, Evaluate starts from the later of the two.
                std::stable_sort(curve.keys.begin(), curve.keys.end(),
                                 [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
                last = std::max(last, curve.keys.back().time);
                clip->curves.push_back(std::move(curve));
            }
        }
        clip->length = last;
        // A given length overrides the last key. A longer one holds the end values for the rest; a
        // shorter one cuts the curve off, so with keys at 0 and 1.5 and length 1 the blend stops
        // two thirds of the way.
        if (auto it = j.find("length"); it != j.end()) {
            if (!it->is_number() || !(it->get<double>() >= 0)) throw Bad{"\"length\" must be 0 or more seconds"};
            clip->length = it->get<float>();
        }
    } catch (const Bad& bad) {
        Debug::LogError("AnimationClip " + source + ": " + bad.why);
        return nullptr;
    } catch (const std::exception& e) {
        Debug::LogError("AnimationClip " + source + ": " + e.what());
        return nullptr;
    }
    return clip;
}

void AnimationClip::RegisterLoader() {
    // The local static makes the registration run once, however many callers there are and
    // whichever comes first.
    static const bool done = (JsonAsset::Register<AnimationClip>("AnimationClip", &AnimationClip::FromJson), true);
    (void)done;
}

// Fields of type shared_ptr<AnimationClip> load through Resources before any Animation
// exists, as templates name clips.
[[maybe_unused]] const bool kAnimationClipLoaderRegistered = (AnimationClip::RegisterLoader(), true);

}  // namespace engine
