// SPDX-License-Identifier: MIT
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Adds AudioSource under its own name, the key by which scene files ask for it.
void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource");
}

}  // namespace engine
