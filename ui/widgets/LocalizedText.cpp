/*
 * Looks its key up once, in Awake; a key changed afterwards does not alter the Text.
 */
#include "ui/widgets/LocalizedText.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "gamedata/Common.h"

void LocalizedText::Awake() {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(Common::GetString(key));
}

ENGINE_REGISTER_COMPONENT(LocalizedText, engine::Component) { t.Field("key", &LocalizedText::key); }
