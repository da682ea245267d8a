// SPDX-License-Identifier: MIT
// Registers the component types of fx/ (the award text and the decorative animators) with the
// registry, for scene files and lookups; app/Modules.cpp calls it with the other folders'.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterFxComponents(engine::ComponentRegistry& registry);
