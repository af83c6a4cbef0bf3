/*
 * Registers the relay components with the engine's type registry, each under a dotted name and
 * with its callback base as parent. The relays themselves are complete in the header, so a new one
 * needs its class there and a line here.
 */
#include "ui/widgets/EventHandle.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT_AS(EventHandle::EventBase, engine::Component, "EventHandle.EventBase") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Event2Base, engine::Component, "EventHandle.Event2Base") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Click, EventHandle::EventBase, "EventHandle.Click") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Up, EventHandle::EventBase, "EventHandle.Up") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Down, EventHandle::EventBase, "EventHandle.Down") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Exit, EventHandle::EventBase, "EventHandle.Exit") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Submit, EventHandle::EventBase, "EventHandle.Submit") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Select, EventHandle::EventBase, "EventHandle.Select") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Deselect, EventHandle::EventBase, "EventHandle.Deselect") {}
// These relays also pass the pointer event on. PointerDown and Down handle the same engine event
// but are separate types with separate callbacks, so one node can carry both.
ENGINE_REGISTER_COMPONENT_AS(EventHandle::PointerDown, EventHandle::Event2Base, "EventHandle.PointerDown") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::PointerUp, EventHandle::Event2Base, "EventHandle.PointerUp") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Drag, EventHandle::Event2Base, "EventHandle.Drag") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::BeginDrag, EventHandle::Event2Base, "EventHandle.BeginDrag") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::EndDrag, EventHandle::Event2Base, "EventHandle.EndDrag") {}
ENGINE_REGISTER_COMPONENT_AS(EventHandle::Hover, EventHandle::Event2Base, "EventHandle.Hover") {}
