#pragma once
// A template ("prefab"): the content file "<path>.json" under the resource root holding one
// object entry in the form Content.h describes. Content instantiates it.
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/storage/Resources.h"

namespace engine {

class Prefab : public Asset {
public:
    Json root;  // the template's root object

    // The template a parsed file holds; null after one error line naming source when the
    // file is not one object.
    static std::shared_ptr<Prefab> FromJson(const Json& json, const std::string& source);
    // Installs the template loader in Resources (storage's JSON asset loader); safe to call
    // again.
    static void RegisterLoader();
};

}  // namespace engine

// Content, JsonMapper and JsonUtility have headers of their own; this one includes them for
// the code that reaches them through it.
#include "engine/scene/Content.h"
#include "engine/scene/JsonMapper.h"
#include "engine/scene/JsonUtility.h"
