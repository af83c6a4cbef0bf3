#pragma once
// Values a renderer's material carries for the renderer to read: a main colour and named
// floats and colours ("_CutY" of the heart's fill, for one). Plain data, main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Texture2D.h"

namespace engine {

struct MaterialFloat {
    std::string name;
    float value = 0;
};

struct MaterialColor {
    std::string name;
    Color value;
};

class Material {
public:
    std::string shader;
    Color color = Color::White();
    // Multiplied with the colour; none draws the colour alone.
    std::shared_ptr<Texture2D> mainTexture;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;

    void SetFloat(const std::string& name, float value);
    // 0 for a float that was never set.
    float GetFloat(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value);
    Color GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
};

}  // namespace engine
