// SPDX-License-Identifier: MIT
// A binding on a text widget: each time the text is shown it takes the text form of a named
// value of a component (for the angle indicator, MainScript's angleTextVal). It does not follow
// later changes while it stays shown, and never writes the value back.
#pragma once

#include "data/BoundVariable.h"

class setTextFromVariable : public BindingWidget<setTextFromVariable> {
public:
    static void Describe(engine::ComponentType<setTextFromVariable>& t) { DescribeBinding(t); }
    void OnEnable() override;
};
