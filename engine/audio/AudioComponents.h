// SPDX-License-Identifier: MIT
// Registers the audio components (AudioSource) with a component registry, so scene files can
// place them by type name. Called once at start-up by the program and by tests.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
