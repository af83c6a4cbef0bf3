#include "level/character/CharacterBaseController.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(CharacterBaseController, engine::Component) { t.Field("ProgressNode", &CharacterBaseController::ProgressNode); }
