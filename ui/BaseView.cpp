/*
 * Keeps IsActive in step with Init and Close, and drops the window from UIManager when it is
 * destroyed.
 */
#include "ui/BaseView.h"

#include "engine/scene/TypeRegistry.h"
#include "ui/UIManager.h"

void BaseView::Init(const engine::Args&) { IsActive = true; }

void BaseView::Close() { IsActive = false; }

void BaseView::OnDestroy() { UIManager::RemoveView(this); }

ENGINE_REGISTER_COMPONENT(BaseView, engine::Component) { t.Field("IsForever", &BaseView::IsForever); }
