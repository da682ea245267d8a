// SPDX-License-Identifier: MIT
// Registers the component types of ui/ (the screens' own components: UIAnimator, which turns the shared transition values into its widget's placement, and the more-games promotion) with the
// registry, for scene files and lookups; app/Modules.cpp calls it with the other folders'.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterMenuComponents(engine::ComponentRegistry& registry);
