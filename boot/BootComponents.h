// SPDX-License-Identifier: MIT
// Registers the component types of boot/ (the loader scene's Logo) with the
// registry, for scene files and lookups; app/Modules.cpp calls it with the other folders'.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterBootComponents(engine::ComponentRegistry& registry);
