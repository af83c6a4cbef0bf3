#pragma once
// Creating the level's effect and item objects from catalogue templates.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"

namespace level {

// An instance of the template at a world position; null (after one line naming what) when
// the template is missing.
engine::GameObject* SpawnAt(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position,
                            const char* what);
// An instance under parent at local position zero; null (after one line) when the template
// or the parent is missing.
engine::GameObject* SpawnUnder(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* parent,
                               const char* what);
// A packaged template by path; null (after one line naming the path) when missing.
std::shared_ptr<engine::Prefab> LoadTemplate(const std::string& path);
// Shows or hides an object when it exists.
void SetVisible(engine::GameObject* obj, bool visible);
void SetVisible(engine::Transform* t, bool visible);

// The cloth ids of a suit (its SuitClothTemplate row), in order; empty after one line for
// an unknown suit, who names the caller.
std::vector<int> SuitCloths(int suitId, const char* who);
// The cloth a try-on offer of a suit shows: the suit's second cloth (its first when it has
// one), -1 for none.
int SuitShownCloth(const std::vector<int>& clothIds);

}  // namespace level
