// SPDX-License-Identifier: MIT
// Light: the sun, and the ambient light of sky and ground. Its object's forward axis (+Z) is the
// way the light travels (a sun high behind the camera: rotation x about 50). The first enabled
// Light lights the scene; without one the renderer uses a soft default sun.
#pragma once

#include "engine/core/Vector.h"
#include "engine/render/NotCopied.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

struct RenderLight;

class Light : public ComponentBase<Light> {
public:
    static void Describe(ComponentType<Light>& t);

    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 0.75f;                      // multiplies color; 0..2
    Color ambientSky{0.42f, 0.46f, 0.54f, 1};     // reaches surfaces facing up
    Color ambientGround{0.26f, 0.25f, 0.22f, 1};  // reaches surfaces facing down

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    void Fill(RenderLight& out) const;

private:
    NotCopied<bool> registered_;
};

}  // namespace engine
