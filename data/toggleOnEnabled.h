// SPDX-License-Identifier: MIT
// A binding on a toggle: each time the toggle is shown it takes its state from a named truth
// value of a component (for the sound toggle, MainScript's soundEnabled), and it shows the
// "Background" child's picture only while the toggle is off. It never writes the value back.
#pragma once

#include "data/BoundVariable.h"

namespace engine {
class Graphic;
class Toggle;
}  // namespace engine

class toggleOnEnabled : public BindingWidget<toggleOnEnabled> {
public:
    static void Describe(engine::ComponentType<toggleOnEnabled>& t) { DescribeBinding(t); }
    void Awake() override;
    void OnEnable() override;

    engine::Graphic* graphic = nullptr;  // the "Background" child's picture; may be absent

private:
    engine::Toggle* toggle_ = nullptr;
};
