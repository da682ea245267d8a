// Draws a RenderList with OpenGL 3.3 core: each camera's view into the offscreen targets (sky,
// opaque, blob shadows, transparent far to near, trails, particles), then resolve, blur, window.
// Owns every GL resource of the 3D drawing, all made in Init or on first use of a name at load,
// so a steady frame makes nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/GL.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/ViewTargets.h"

namespace engine {

class RenderDevice {
public:
    RenderDevice() = default;
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Builds programs, shapes and buffers on the current GL context. `msaaSamples` is the
    // multisampling of the offscreen view (4 typical; 0 off; lowered to what the GL allows).
    // False, with the reason logged, when the GL cannot run the renderer.
    bool Init(int msaaSamples = 4);
    bool Ready() const { return ready_; }

    // Draws the frame onto the window's framebuffer (0), width x height pixels. Afterwards
    // framebuffer 0 is bound with a full viewport, depth test and culling off and alpha blending
    // on, ready for widgets. Sorts `list.transparent` in place.
    void DrawFrame(RenderList& list, int width, int height);

    // Built-in shape by name ("box", "sphere", "cylinder", "capsule", "plane", "cone");
    // nullptr when unknown.
    const GpuMesh* Shape(std::string_view name) const;
    TextureLibrary& Textures() { return textures_; }
    // Samples of the offscreen view after the last frame (0 when it is not multisampled).
    int MsaaSamples() const { return targets_.Samples(); }

private:
    void DrawCamera(const RenderCamera& cam, RenderList& list);
    void DrawMeshes(const DrawCommand* cmds, size_t count);
    void UploadStreams(const RenderList& list);
    void SetMaterial(const Material& m);

    bool ready_ = false;
    int msaaSamples_ = 4;
    ShaderProgram mesh_, sky_, particle_, trail_;
    PostEffects post_;
    ViewTargets targets_;
    TextureLibrary textures_;
    std::map<std::string, GpuMesh, std::less<>> shapes_;
    const GpuMesh* plane_ = nullptr;
    const Texture* white_ = nullptr;
    const Texture* blob_ = nullptr;

    struct MeshUniforms {
        GLint model, viewProj, normalMatrix, tilingOffset, texture, color, towardSun, sunColor,
            ambientSky, ambientGround, cameraPos, specular, unlit;
    } mu_{};
    GLint skyTop_ = -1, skyBottom_ = -1, skyHorizon_ = -1;
    GLint pViewProj_ = -1, pRight_ = -1, pUp_ = -1, pTexture_ = -1, pAdditive_ = -1;
    GLint tViewProj_ = -1;

    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint trailVao_ = 0, trailVbo_ = 0;
    size_t trailCapacity_ = 0;
};

}  // namespace engine
