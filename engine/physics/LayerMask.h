#pragma once
// The 32 object layers: a name table and bit masks over it. Layer numbers are what objects
// store; names are what game code and content use to build masks ("Barrier", "GlassWall").
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class LayerMask {
public:
    static constexpr int Count = 32;
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": the mask queries use when none is given.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }

    // -1 for an unknown or empty name.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer (0..31); an empty name clears it. Out-of-range layers are refused with a
    // logged line.
    static bool SetLayerName(int layer, const std::string& name);
    // Bits of every named layer; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    static int GetMask(const std::vector<std::string>& names);
    // Back to the built-in names (Default, TransparentFX, Ignore Raycast, Water, UI).
    static void ResetNames();

    int value = 0;
};

}  // namespace engine
