// SPDX-License-Identifier: MIT
#include "data/DataComponents.h"

#include "data/setTextFromVariable.h"
#include "data/toggleOnEnabled.h"
#include "engine/scene/ComponentRegistry.h"

// Adds both binding widgets to the given registry, each under a string equal to its class name.
void RegisterDataComponents(engine::ComponentRegistry& registry) {
    registry.Add<toggleOnEnabled>("toggleOnEnabled");
    registry.Add<setTextFromVariable>("setTextFromVariable");
}
