/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers or bit masks.
 * Lookups scan the table from layer 0, so of two layers sharing a name the lower one is found.
 * ResetNames puts the built-in table back.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, LayerMask::Count> BuiltInNames() {
    std::array<std::string, LayerMask::Count> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::Count>& Names() {
    static std::array<std::string, LayerMask::Count> names = BuiltInNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings: without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[layer];
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= Count) {
        Debug::LogError("LayerMask: layer " + std::to_string(layer) + " is out of range 0..31");
        return false;
    }
    Names()[layer] = name;
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    return GetMask(std::vector<std::string>(names));
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    unsigned mask = 0;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        // Layer i is bit i: "Water" and "UI" give 16 | 32 = 48. The shift is unsigned because
        // layer 31 needs the top bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

}  // namespace engine
