// SPDX-License-Identifier: MIT
#include "boot/BootComponents.h"

#include "boot/Logo.h"
#include "engine/scene/ComponentRegistry.h"

// Scene files name the component by this string; keep them matching.
void RegisterBootComponents(engine::ComponentRegistry& registry) { registry.Add<Logo>("Logo"); }
