// SPDX-License-Identifier: MIT
// Registers the component types of data/ (the binding widgets, which show a named value of a component) with the
// registry, for scene files and lookups; app/Modules.cpp calls it with the other folders'.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterDataComponents(engine::ComponentRegistry& registry);
