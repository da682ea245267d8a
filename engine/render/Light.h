// Light: the sun. Its object's forward axis (+Z) is the direction the light travels, so a sun
// high in the sky behind the camera is an object pitched down (rotation x about 50). Also holds
// the ambient light: sky colour for surfaces facing up, ground colour for surfaces facing down.
// Scene fields: color, intensity (0..2, typically 0.75), ambientSky, ambientGround.
// The first enabled Light lights the scene; without one the renderer uses a soft default sun.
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
    float intensity = 0.75f;
    Color ambientSky{0.42f, 0.46f, 0.54f, 1};
    Color ambientGround{0.26f, 0.25f, 0.22f, 1};

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    void Fill(RenderLight& out) const;

private:
    NotCopied<bool> registered_;
};

}  // namespace engine
