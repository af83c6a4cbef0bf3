/*
 * Keeps a material's named values in two short lists and registers the material types with their
 * field names. A setter overwrites the first entry of its name or appends one; a getter scans the
 * same list and falls back to a default.
 */
#include "engine/render/Material.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

void Material::SetFloat(const std::string& name, float value) {
    for (auto& f : floats) {
        if (f.name == name) {
            f.value = value;
            return;
        }
    }
    floats.push_back({name, value});
}

float Material::GetFloat(const std::string& name) const {
    for (const auto& f : floats) {
        if (f.name == name) return f.value;
    }
    return 0;
}

void Material::SetColor(const std::string& name, const Color& value) {
    // "_Color" is written twice, to the color field, which the renderer draws with, and to the
    // list below, which GetColor searches first.
    if (name == "_Color") color = value;
    for (auto& c : colors) {
        if (c.name == name) {
            c.value = value;
            return;
        }
    }
    colors.push_back({name, value});
}

Color Material::GetColor(const std::string& name) const {
    for (const auto& c : colors) {
        if (c.name == name) return c.value;
    }
    // Reached only without a list entry, so "_Color" still answers with the color field.
    return name == "_Color" ? color : Color::Clear();
}

// Tells a float set to 0 from one never set, which GetFloat cannot; "_Color" always exists.
bool Material::HasProperty(const std::string& name) const {
    for (const auto& f : floats) {
        if (f.name == name) return true;
    }
    for (const auto& c : colors) {
        if (c.name == name) return true;
    }
    return name == "_Color";
}

ENGINE_REGISTER_RECORD_AS(MaterialFloat, "MaterialFloat") {
    t.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}
ENGINE_REGISTER_RECORD_AS(MaterialColor, "MaterialColor") {
    t.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
}
ENGINE_REGISTER_RECORD_AS(Material, "Material") {
    t.Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("floats", &Material::floats)
        .Field("colors", &Material::colors);
}

}  // namespace engine
