#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Shapes.h"

namespace engine {
namespace {

// Inverse transpose of the model's 3x3 part, so normals stay perpendicular under scaling.
void NormalMatrix(const Matrix4& m, float out[9]) {
    float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    float s = det != 0.f ? 1.f / det : 0.f;
    // Column-major inverse transpose = cofactor matrix / det.
    out[0] = A * s;
    out[1] = B * s;
    out[2] = C * s;
    out[3] = -(b * i - c * h) * s;
    out[4] = (a * i - c * g) * s;
    out[5] = -(a * h - b * g) * s;
    out[6] = (b * f - c * e) * s;
    out[7] = -(a * f - c * d) * s;
    out[8] = (a * e - b * d) * s;
}

void Uniform(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void Uniform3(GLint loc, Color c, float k = 1.f) { glUniform3f(loc, c.r * k, c.g * k, c.b * k); }

// Where the horizon (a far point level with the camera, straight ahead) is on screen, 0 bottom
// .. 1 top; clamped, and off the screen's edge when the camera looks straight up or down.
float HorizonHeight(const RenderCamera& cam) {
    Vector3 forward = Vector3::Cross(cam.right, cam.up);
    Vector3 flat{forward.x, 0, forward.z};
    if (flat.Length() < 1e-4f) return forward.y < 0 ? 1.f : 0.f;
    Vector3 far = cam.position + flat.Normalized() * 1000.f;
    Matrix4 vp = cam.projection * cam.view;
    float w = vp(3, 0) * far.x + vp(3, 1) * far.y + vp(3, 2) * far.z + vp(3, 3);
    if (w <= 0) return forward.y < 0 ? 1.f : 0.f;
    float ndcY = vp.ProjectPoint(far).y;
    return std::clamp(ndcY * 0.5f + 0.5f, -1.f, 2.f);
}

constexpr const char* kShapeNames[] = {"box", "sphere", "cylinder", "capsule", "plane", "cone"};

}  // namespace

RenderDevice::~RenderDevice() {
    GLuint vaos[3] = {emptyVao_, particleVao_, trailVao_};
    GLuint vbos[3] = {cornerVbo_, instanceVbo_, trailVbo_};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    for (GLuint b : vbos)
        if (b) glDeleteBuffers(1, &b);
}

bool RenderDevice::Init(int msaaSamples) {
    ready_ = false;
    msaaSamples_ = msaaSamples;
    bool ok = mesh_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment) &&
              sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) &&
              particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment) &&
              trail_.Build("trail", shaders::kTrailVertex, shaders::kTrailFragment) && post_.Init();
    if (!ok) return false;

    mu_.model = mesh_.Uniform("uModel");
    mu_.viewProj = mesh_.Uniform("uViewProj");
    mu_.normalMatrix = mesh_.Uniform("uNormalMatrix");
    mu_.tilingOffset = mesh_.Uniform("uTilingOffset");
    mu_.texture = mesh_.Uniform("uTexture");
    mu_.color = mesh_.Uniform("uColor");
    mu_.towardSun = mesh_.Uniform("uTowardSun");
    mu_.sunColor = mesh_.Uniform("uSunColor");
    mu_.ambientSky = mesh_.Uniform("uAmbientSky");
    mu_.ambientGround = mesh_.Uniform("uAmbientGround");
    mu_.cameraPos = mesh_.Uniform("uCameraPos");
    mu_.specular = mesh_.Uniform("uSpecular");
    mu_.unlit = mesh_.Uniform("uUnlit");
    skyTop_ = sky_.Uniform("uTop");
    skyBottom_ = sky_.Uniform("uBottom");
    skyHorizon_ = sky_.Uniform("uHorizon");
    pViewProj_ = particle_.Uniform("uViewProj");
    pRight_ = particle_.Uniform("uCameraRight");
    pUp_ = particle_.Uniform("uCameraUp");
    pTexture_ = particle_.Uniform("uTexture");
    pAdditive_ = particle_.Uniform("uAdditive");
    tViewProj_ = trail_.Uniform("uViewProj");

    for (const char* name : kShapeNames) {
        MeshData data;
        shapes::ByName(name, data);
        GpuMesh gpu;
        gpu.Upload(data);
        shapes_.emplace(name, std::move(gpu));
    }
    plane_ = Shape("plane");
    white_ = textures_.White();
    blob_ = textures_.Get("blob");

    glGenVertexArrays(1, &emptyVao_);

    // Particles: a static quad of corners, and per-instance position/size and colour.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &cornerVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    instanceCapacity_ = 256;
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(ParticleInstance), nullptr,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(4);
    glVertexAttribDivisor(4, 1);
    glEnableVertexAttribArray(5);
    glVertexAttribDivisor(5, 1);

    glGenVertexArrays(1, &trailVao_);
    glBindVertexArray(trailVao_);
    glGenBuffers(1, &trailVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    trailCapacity_ = 512;
    glBufferData(GL_ARRAY_BUFFER, trailCapacity_ * sizeof(TrailVertex), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          reinterpret_cast<const void*>(offsetof(TrailVertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("Renderer: GL error " + std::to_string(err) + " while setting up");
        return false;
    }
    if (!white_ || !blob_ || !plane_) return false;
    ready_ = true;
    return true;
}

const GpuMesh* RenderDevice::Shape(std::string_view name) const {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

void RenderDevice::UploadStreams(const RenderList& list) {
    if (!list.particles.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        if (list.particles.size() > instanceCapacity_) {
            while (instanceCapacity_ < list.particles.size()) instanceCapacity_ *= 2;
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(ParticleInstance), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, list.particles.size() * sizeof(ParticleInstance),
                        list.particles.data());
    }
    if (!list.trailVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
        if (list.trailVertices.size() > trailCapacity_) {
            while (trailCapacity_ < list.trailVertices.size()) trailCapacity_ *= 2;
            glBufferData(GL_ARRAY_BUFFER, trailCapacity_ * sizeof(TrailVertex), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, list.trailVertices.size() * sizeof(TrailVertex),
                        list.trailVertices.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void RenderDevice::SetMaterial(const Material& m) {
    Uniform(mu_.color, m.color);
    glUniform4f(mu_.tilingOffset, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
    glUniform2f(mu_.specular, m.specular, std::max(m.shininess, 1.f));
    glUniform1f(mu_.unlit, m.unlit ? 1.f : 0.f);
    (m.texture ? m.texture : white_)->Bind(0);
}

void RenderDevice::DrawMeshes(const DrawCommand* cmds, size_t count) {
    float normal[9];
    for (size_t i = 0; i < count; ++i) {
        const DrawCommand& c = cmds[i];
        if (!c.mesh || !c.material) continue;
        SetMaterial(*c.material);
        glUniformMatrix4fv(mu_.model, 1, GL_FALSE, c.model.Data());
        NormalMatrix(c.model, normal);
        glUniformMatrix3fv(mu_.normalMatrix, 1, GL_FALSE, normal);
        c.mesh->Draw();
    }
}

void RenderDevice::DrawCamera(const RenderCamera& cam, RenderList& list) {
    const Matrix4 viewProj = cam.projection * cam.view;
    if (cam.clear) {
        if (cam.skyGradient) {
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            sky_.Use();
            Uniform(skyTop_, cam.skyTop);
            Uniform(skyBottom_, cam.skyBottom);
            glUniform1f(skyHorizon_, HorizonHeight(cam));
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        } else {
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Opaque meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our triangles wind clockwise seen from their front (left-handed)
    glDisable(GL_BLEND);
    mesh_.Use();
    glUniform1i(mu_.texture, 0);
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, viewProj.Data());
    glUniform3f(mu_.cameraPos, cam.position.x, cam.position.y, cam.position.z);
    const RenderLight& L = list.light;
    glUniform3f(mu_.towardSun, L.towardSun.x, L.towardSun.y, L.towardSun.z);
    Uniform3(mu_.sunColor, L.color, L.intensity);
    Uniform3(mu_.ambientSky, L.ambientSky);
    Uniform3(mu_.ambientGround, L.ambientGround);
    DrawMeshes(list.opaque.data(), list.opaque.size());

    // Blob shadows: dark soft discs just above the ground, never writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!list.shadows.empty()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.f, -4.f);
        Material shadow;
        shadow.texture = blob_;
        shadow.unlit = true;
        for (const ShadowCommand& s : list.shadows) {
            shadow.color = {0.05f, 0.12f, 0.04f, s.alpha};
            SetMaterial(shadow);
            glUniformMatrix4fv(mu_.model, 1, GL_FALSE, s.model.Data());
            plane_->Draw();
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Transparent meshes, far to near from this camera.
    if (!list.transparent.empty()) {
        for (DrawCommand& c : list.transparent)
            c.depth = Vector3::Dot(c.model.GetPosition() - cam.position,
                                   Vector3::Cross(cam.right, cam.up));
        std::sort(list.transparent.begin(), list.transparent.end(),
                  [](const DrawCommand& a, const DrawCommand& b) { return a.depth > b.depth; });
        DrawMeshes(list.transparent.data(), list.transparent.size());
    }

    glDisable(GL_CULL_FACE);
    if (!list.trails.empty()) {
        trail_.Use();
        glUniformMatrix4fv(tViewProj_, 1, GL_FALSE, viewProj.Data());
        glBindVertexArray(trailVao_);
        for (const TrailBatch& t : list.trails) {
            if (t.count < 4) continue;
            if (t.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(t.first),
                         static_cast<GLsizei>(t.count));
        }
    }

    if (!list.particleBatches.empty()) {
        particle_.Use();
        glUniformMatrix4fv(pViewProj_, 1, GL_FALSE, viewProj.Data());
        glUniform3f(pRight_, cam.right.x, cam.right.y, cam.right.z);
        glUniform3f(pUp_, cam.up.x, cam.up.y, cam.up.z);
        glUniform1i(pTexture_, 0);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (const ParticleBatch& b : list.particleBatches) {
            if (b.count == 0) continue;
            size_t base = b.first * sizeof(ParticleInstance);
            glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                  reinterpret_cast<const void*>(base));
            glVertexAttribPointer(
                5, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
            glUniform1f(pAdditive_, b.additive ? 1.f : 0.f);
            if (b.additive)
                glBlendFunc(GL_ONE, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            (b.texture ? b.texture : blob_)->Bind(0);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glDepthMask(GL_TRUE);
}

void RenderDevice::DrawFrame(RenderList& list, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!ready_ || !targets_.Ensure(width, height, msaaSamples_)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    UploadStreams(list);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.SceneFramebuffer());
    glViewport(0, 0, width, height);
    if (list.cameras.empty()) {
        // No camera: an empty dark view, as a window with nothing to show.
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const RenderCamera& cam : list.cameras) DrawCamera(cam, list);
    targets_.Resolve();
    post_.Present(targets_, list.blur, width, height);

    // Ready for widgets on top.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
