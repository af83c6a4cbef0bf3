/*
 * Turns a JSON description of a state machine into an AnimatorController whose transitions and
 * conditions refer to states and parameters by index. Parse makes the text into a JSON tree and
 * hands it to FromJson, which is also the function registered with JsonAsset. FromJson reads the
 * parameters first, then each layer's states and then its transitions, because the later steps
 * look up names stored by the earlier ones. The small readers throw Bad on a wrong value, and
 * FromJson turns that into an error line and a null result, so a half-built controller is not
 * handed out.
 */
#include "engine/anim/AnimatorController.h"


#include "engine/core/Log.h"
#include "engine/storage/JsonAsset.h"

namespace engine {

// The result is a position in states, so it holds only while that order is kept; -1 means the name
// is not there. FromJson uses it both to resolve names and to spot duplicates.
int AnimatorLayer::FindState(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Carries the reason for rejecting a file from any depth of the parse up to the catch in FromJson,
// where the source name is put in front.
struct Bad {
    std::string why;
};

// An absent key and an explicit null both give def, while a value of another type throws. An empty
// string is returned as it is, not replaced by def.
std::string Text(const Json& j, const char* key, const std::string& def = {}) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (!it->is_string()) throw Bad{std::string("\"") + key + "\" must be a text"};
    return it->get<std::string>();
}
double Number(const Json& j, const char* key, double def) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    // Booleans count as 1 and 0, so the default of a Bool parameter can be written as true or
    // false.
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (!it->is_number()) throw Bad{std::string("\"") + key + "\" must be a number"};
    return it->get<double>();
}
bool Flag(const Json& j, const char* key, bool def) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (!it->is_boolean()) throw Bad{std::string("\"") + key + "\" must be true or false"};
    return it->get<bool>();
}
const Json& List(const Json& j, const char* key) {
    // Static because a reference to it is returned: callers loop over the result without a copy,
    // and a missing list becomes a loop of no rounds.
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return empty;
    if (!it->is_array()) throw Bad{std::string("\"") + key + "\" must be a list"};
    return *it;
}

AnimatorParameterType ParameterType(const std::string& s) {
    if (s == "Trigger") return AnimatorParameterType::Trigger;
    if (s == "Bool") return AnimatorParameterType::Bool;
    if (s == "Float") return AnimatorParameterType::Float;
    if (s == "Int") return AnimatorParameterType::Int;
    throw Bad{"unknown parameter type \"" + s + "\""};
}

// The match is exact, including case: "Less" is accepted and "less" rejects the whole file.
AnimatorConditionMode Mode(const std::string& s) {
    if (s == "If") return AnimatorConditionMode::If;
    if (s == "IfNot") return AnimatorConditionMode::IfNot;
    if (s == "Greater") return AnimatorConditionMode::Greater;
    if (s == "Less") return AnimatorConditionMode::Less;
    if (s == "Equals") return AnimatorConditionMode::Equals;
    if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
    throw Bad{"unknown condition mode \"" + s + "\""};
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& source) {
    auto c = std::make_shared<AnimatorController>();
    try {
        if (!j.is_object()) throw Bad{"the file is not a JSON object"};
        for (const Json& p : List(j, "parameters")) {
            AnimatorParameter param;
            param.name = Text(p, "name");
            if (param.name.empty()) throw Bad{"a parameter has no name"};
            // Conditions find their parameter by name and FindParameter stops at the first match,
            // so a second one of the same name could not be reached.
            if (c->FindParameter(param.name) >= 0) throw Bad{"parameter \"" + param.name + "\" is listed twice"};
            param.type = ParameterType(Text(p, "type", "Trigger"));
            // One number fills all three default fields whatever the type is: 2.7 gives
            // defaultFloat 2.7, defaultInt 2 and defaultBool true.
            double def = Number(p, "default", 0);
            param.defaultFloat = static_cast<float>(def);
            param.defaultInt = static_cast<int>(def);
            param.defaultBool = def != 0;
            c->parameters.push_back(param);
        }
        for (const Json& l : List(j, "layers")) {
            AnimatorLayer layer;
            layer.name = Text(l, "name", "Base Layer");
            for (const Json& s : List(l, "states")) {
                AnimatorState st;
                st.name = Text(s, "name");
                if (st.name.empty()) throw Bad{"a state of layer \"" + layer.name + "\" has no name"};
                if (layer.FindState(st.name) >= 0) throw Bad{"state \"" + st.name + "\" is listed twice"};
                const std::string clipPath = Text(s, "clip");
                if (!clipPath.empty()) {
                    AnimationClip::RegisterLoader();
                    st.clip = Resources::Load<AnimationClip>(clipPath);
                    // Not a Bad: the controller still loads, and the state falls back to length 1
                    // and no looping unless the file gives its own values.
                    if (!st.clip) {
                        Debug::LogError("AnimatorController " + source + ": state \"" + st.name + "\" names the clip \"" +
                                        clipPath + "\", which cannot be loaded");
                    }
                }
                const bool clipLoops = st.clip && (st.clip->wrapMode == AnimationWrapMode::Loop ||
                                                   st.clip->wrapMode == AnimationWrapMode::PingPong);
                st.length = static_cast<float>(Number(s, "length", st.clip ? st.clip->length : 1));
                // Written as a negation so that NaN is caught along with zero and negative
                // lengths; a stored length is therefore above zero.
                if (!(st.length > 0)) st.length = 1;
                st.loop = Flag(s, "loop", clipLoops);
                st.speed = static_cast<float>(Number(s, "speed", 1));
                layer.states.push_back(st);
            }
            // Must come before the next step, which takes the first state as the default and needs
            // one to exist.
            if (layer.states.empty()) throw Bad{"layer \"" + layer.name + "\" has no states"};
            std::string def = Text(l, "defaultState", layer.states.front().name);
            layer.defaultState = layer.FindState(def);
            if (layer.defaultState < 0) throw Bad{"default state \"" + def + "\" does not exist"};
            std::vector<AnimatorTransition> any, own;
            for (const Json& t : List(l, "transitions")) {
                AnimatorTransition tr;
                std::string from = Text(t, "from", "Any");
                std::string to = Text(t, "to");
                // Here -1 can mean either "Any" or a name that was not found, which is why the
                // check below also looks at the text of from.
                tr.from = from == "Any" ? -1 : layer.FindState(from);
                tr.to = layer.FindState(to);
                if (from != "Any" && tr.from < 0) throw Bad{"transition from unknown state \"" + from + "\""};
                if (tr.to < 0) throw Bad{"transition to unknown state \"" + to + "\""};
                tr.hasExitTime = Flag(t, "hasExitTime", false);
                tr.exitTime = static_cast<float>(Number(t, "exitTime", 1));
                tr.duration = static_cast<float>(Number(t, "duration", 0));
                tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", true);
                for (const Json& cj : List(t, "conditions")) {
                    AnimatorCondition cond;
                    std::string pname = Text(cj, "parameter");
                    cond.parameter = c->FindParameter(pname);
                    if (cond.parameter < 0) throw Bad{"condition on unknown parameter \"" + pname + "\""};
                    cond.mode = Mode(Text(cj, "mode", "If"));
                    cond.threshold = static_cast<float>(Number(cj, "threshold", 0));
                    tr.conditions.push_back(cond);
                }
                // Such a transition would have nothing to say when it should happen. An exit time
                // alone is enough, and so are conditions alone.
                if (tr.conditions.empty() && !tr.hasExitTime) {
                    throw Bad{"transition " + from + " -> " + to + " has neither conditions nor an exit time"};
                }
                (tr.from < 0 ? any : own).push_back(std::move(tr));
            }
            // Joins the two lists with the any-state transitions in front, each group in file
            // order: A to B, Any to C, B to A becomes Any to C, A to B, B to A.
            layer.transitions = std::move(any);
            for (auto& t : own) layer.transitions.push_back(std::move(t));
            c->layers.push_back(std::move(layer));
        }
        if (c->layers.empty()) throw Bad{"the controller has no layers"};
    } catch (const Bad& bad) {
        Debug::LogError("AnimatorController " + source + ": " + bad.why);
        return nullptr;
    } catch (const std::exception& e) {
        Debug::LogError("AnimatorController " + source + ": " + e.what());
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& source) {
    // With the last argument false the parser does not throw on bad text but returns a discarded
    // value, which is tested next.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError("AnimatorController " + source + ": not valid JSON");
        return nullptr;
    }
    return FromJson(j, source);
}

void AnimatorController::RegisterLoader() {
    // A local static is initialised once, so repeated calls register nothing more. The comma
    // expression makes the call and then yields true.
    static const bool done = (JsonAsset::Register<AnimatorController>("AnimatorController", &AnimatorController::FromJson), true);
    (void)done;
}

// Loadable through Resources before any component that uses one exists.
[[maybe_unused]] const bool kAnimatorControllerLoaderRegistered = (AnimatorController::RegisterLoader(), true);

}  // namespace engine
