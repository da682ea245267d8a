// SPDX-License-Identifier: MIT
// Registers the component types of game/ (the controller, the ball's contact forwarder, the
// tutorial's pages, the steering hint) with the registry, for scene files and lookups; each of
// the other folders registers its own (ui/MenuComponents.h and beside it).
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
