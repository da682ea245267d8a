// Registers the game's own component types with the registry, for scene files and lookups.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
