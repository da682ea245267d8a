// SPDX-License-Identifier: MIT
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/gpu/Rasteriser.h"
#include "engine/platform/FreedMemory.h"
#include "engine/platform/WindowPixelOrder.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Shapes.h"

namespace engine {
namespace {

Vector3 Lowest(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Highest(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Inverse transpose of the model's 3x3 part, so normals stay perpendicular to their surface
// under rotation and uneven scale: the cofactor matrix over the determinant, column-major.
void NormalMatrix(const Matrix4& m, float out[9]) {
    float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    float c10 = c * h - b * i, c11 = a * i - c * g, c12 = b * g - a * h;
    float c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
    float det = a * c00 + b * c01 + c * c02;
    float s = det != 0.f ? 1.f / det : 0.f;
    out[0] = c00 * s;
    out[1] = c10 * s;
    out[2] = c20 * s;
    out[3] = c01 * s;
    out[4] = c11 * s;
    out[5] = c21 * s;
    out[6] = c02 * s;
    out[7] = c12 * s;
    out[8] = c22 * s;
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

bool Shiny(const Material& m) { return m.specular > 0.f && !m.unlit; }

constexpr const char* kShapeNames[] = {"box", "sphere", "cylinder", "capsule", "plane", "cone"};
constexpr const char* kRoundShapeNames[] = {"sphere", "cylinder", "capsule", "cone"};

// Segments around of the coarser levels of a round shape (the full one has 32). A polygon of n
// sides strays r (1 - cos(pi / n)) inside a circle of radius r, so these keep the outline within
// half a pixel up to radii on screen of 6.6, 14.7, 26 and 58 pixels.
constexpr int kCoarseSegments[] = {8, 12, 16, 24};
constexpr float kOutlineTolerancePixels = 0.5f;

}  // namespace

RenderDevice::~RenderDevice() {
    GLuint vaos[3] = {emptyVao_, particleVao_, trailVao_};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    if (cornerVbo_) glDeleteBuffers(1, &cornerVbo_);
}

bool MeshProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                        const char* defines) {
    if (!program.Build(name, vertexSource, fragmentSource, defines)) return false;
    model = program.Uniform("uModel");
    viewProj = program.Uniform("uViewProj");
    normalMatrix = program.Uniform("uNormalMatrix");
    tilingOffset = program.Uniform("uTilingOffset");
    texture = program.Uniform("uTexture");
    color = program.Uniform("uColor");
    towardSun = program.Uniform("uTowardSun");
    sunColor = program.Uniform("uSunColor");
    ambientSky = program.Uniform("uAmbientSky");
    ambientGround = program.Uniform("uAmbientGround");
    cameraPos = program.Uniform("uCameraPos");
    specular = program.Uniform("uSpecular");
    unlit = program.Uniform("uUnlit");
    textureShows = program.Uniform("uTextureShows");
    return true;
}

bool RenderDevice::Init(int msaaSamples, bool offscreenWindow, bool deferPrograms) {
    ready_ = false;
    programsFailed_ = false;
    ownView_ = offscreenWindow;
    GLint windowSampleBuffers = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &windowSampleBuffers);
    singleSampleWindow_ = windowSampleBuffers == 0;
    targets_.SetViewBlueFirst(WindowKeepsBlueFirst());
    const bool software = SoftwareRasteriser();
    if (msaaSamples == kSamplesForThisGL) msaaSamples = software ? 0 : 4;
    msaaSamples_ = msaaSamples;
    textures_.SetMipFilter(software ? MipFilter::NearestLevel : MipFilter::Trilinear);

    for (const char* name : kShapeNames) {
        MeshData data;
        shapes::ByName(name, data);
        GpuMesh gpu;
        gpu.Upload(data);
        shapes_.emplace(name, std::move(gpu));
    }
    static_assert(std::size(kRoundShapeNames) == kRoundShapes);
    static_assert(std::size(kCoarseSegments) == kCoarseLevels);
    for (int i = 0; i < kRoundShapes; ++i) {
        round_[i].full = Shape(kRoundShapeNames[i]);
        for (int level = 0; level < kCoarseLevels; ++level) {
            MeshData data;
            shapes::RoundByName(kRoundShapeNames[i], kCoarseSegments[level], data);
            round_[i].coarser[level].Upload(data);
        }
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
    particleInstances_.Create(256 * sizeof(ParticleInstance));
    glEnableVertexAttribArray(4);
    glVertexAttribDivisor(4, 1);
    glEnableVertexAttribArray(5);
    glVertexAttribDivisor(5, 1);

    glGenVertexArrays(1, &trailVao_);
    glBindVertexArray(trailVao_);
    trailVertices_.Create(512 * sizeof(TrailVertex));
    glBindBuffer(GL_ARRAY_BUFFER, trailVertices_.Id());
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
    buildStep_ = 0;
    if (!deferPrograms) FinishBuilding();
    return !programsFailed_;
}

bool RenderDevice::BuildStep() {
    if (Built()) return true;
    Build(buildStep_++);
    if (programsFailed_) buildStep_ = kBuildSteps;
    // A headless run draws only the frames it reads, with no player to feel a first-frame hitch.
    if (buildStep_ == kProgramSteps && ownView_) buildStep_ = kLetGoStep;
    if (Built()) warmTargets_.reset();
    return Built();
}

// Every program the game draws with is built by now (the widgets' ones first). A driver holds its
// shading language's built-in functions, compiled, for as long as it expects more shaders (6.5 MB
// with Mesa); a later build, should one come, makes them again. What the building left freed goes
// back to the system too, before the scene that waited for it draws its first frames (about 1 MB
// of the peak). A few milliseconds, so not on a frame that also warms.
void RenderDevice::LetCompilerGo() {
    glReleaseShaderCompiler();
    ReturnFreedMemory();
}

void RenderDevice::FinishBuilding() {
    while (!BuildStep()) {}
}

void RenderDevice::Build(int i) {
    if (i == kLetGoStep) {
        LetCompilerGo();
        return;
    }
    bool ok = true;
    switch (i) {
        case kPlainMatte:
        case kTexturedMatte:
        case kShiny: {
            static constexpr const char* kNames[kMeshKinds] = {"plain matte mesh", "matte mesh",
                                                               "shiny mesh"};
            const bool shiny = i == kShiny;
            ok = meshPrograms_[i].Build(kNames[i],
                                        shiny ? shaders::kShinyVertex : shaders::kMatteVertex,
                                        shiny ? shaders::kShinyFragment : shaders::kMatteFragment,
                                        i == kTexturedMatte ? shaders::kTexturedDefine : "");
            break;
        }
        case kMeshKinds:
            ok = sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
            skyTop_ = sky_.Uniform("uTop");
            skyBottom_ = sky_.Uniform("uBottom");
            skyHorizon_ = sky_.Uniform("uHorizon");
            skyBands_ = sky_.Uniform("uBands");
            skyFlip_ = sky_.Uniform("uFlipY");
            break;
        case kMeshKinds + 1:
            ok = particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment);
            pViewProj_ = particle_.Uniform("uViewProj");
            pRight_ = particle_.Uniform("uCameraRight");
            pUp_ = particle_.Uniform("uCameraUp");
            pTexture_ = particle_.Uniform("uTexture");
            pAdditive_ = particle_.Uniform("uAdditive");
            break;
        case kMeshKinds + 2:
            ok = trail_.Build("trail", shaders::kTrailVertex, shaders::kTrailFragment);
            tViewProj_ = trail_.Uniform("uViewProj");
            break;
        case kMeshKinds + 3: ok = post_.Init(); break;
        default: WarmPass(i - kProgramSteps); break;
    }
    if (!ok) {
        Log::Error("Renderer: the 3D drawing's programs did not build; nothing will be drawn");
        programsFailed_ = true;
    }
}

const GpuMesh* RenderDevice::Shape(std::string_view name) const {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

void RenderDevice::UploadStreams(const RenderList& list) {
    if (!list.particles.empty())
        particleInstances_.Write(list.particles.data(),
                                 list.particles.size() * sizeof(ParticleInstance));
    if (!list.trailVertices.empty())
        trailVertices_.Write(list.trailVertices.data(),
                             list.trailVertices.size() * sizeof(TrailVertex));
}

void RenderDevice::SetMaterial(const Material& m, const MeshProgram& p) {
    Uniform(p.color, m.color);
    glUniform4f(p.tilingOffset, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
    glUniform2f(p.specular, m.specular, std::max(m.shininess, 1.f));
    glUniform1f(p.unlit, m.unlit ? 1.f : 0.f);
    if (&p == &meshPrograms_[kShiny]) {
        // A plain shiny surface reads the white texture and shows none of it.
        glUniform1f(p.textureShows, m.texture ? 1.f : 0.f);
        (m.texture ? m.texture : white_)->Bind(0);
    } else if (m.texture) {
        m.texture->Bind(0);
    }
}

const MeshProgram& RenderDevice::ProgramFor(const Material& m) const {
    return meshPrograms_[Shiny(m) ? kShiny : m.texture ? kTexturedMatte : kPlainMatte];
}

// A camera's uniforms go to every mesh program once, so a draw of another kind of surface only
// switches program.
void RenderDevice::PrepareMeshPrograms(const RenderCamera& cam, const RenderLight& light) {
    const Matrix4 viewProj = ViewProjection(cam);
    for (const MeshProgram& p : meshPrograms_) {
        p.program.Use();
        glUniform1i(p.texture, 0);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.Data());
        glUniform3f(p.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        glUniform3f(p.towardSun, light.towardSun.x, light.towardSun.y, light.towardSun.z);
        Uniform3(p.sunColor, light.color, light.intensity);
        Uniform3(p.ambientSky, light.ambientSky);
        Uniform3(p.ambientGround, light.ambientGround);
    }
    usedMeshProgram_ = nullptr;
}

void RenderDevice::DrawMeshes(const DrawCommand* cmds, size_t count) {
    float normal[9];
    for (size_t i = 0; i < count; ++i) {
        const DrawCommand& c = cmds[i];
        if (!c.mesh || !c.material) continue;
        const MeshProgram& program = ProgramFor(*c.material);
        if (&program != usedMeshProgram_) {
            program.program.Use();
            usedMeshProgram_ = &program;
        }
        SetMaterial(*c.material, program);
        glUniformMatrix4fv(program.model, 1, GL_FALSE, c.model.Data());
        NormalMatrix(c.model, normal);
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, normal);
        c.mesh->Draw();
    }
}

// The mesh a round shape is drawn with at its size on screen: the coarsest whose outline stays
// within the tolerance of the true one, else the full shape. Small round shapes are most of the
// triangles of a scene (a tree crown is 960 of them) and a software rasteriser pays for each.
const GpuMesh* RenderDevice::DetailFor(const DrawCommand& c, const RenderCamera& cam) const {
    const RoundShape* shape = nullptr;
    for (const RoundShape& r : round_)
        if (r.full == c.mesh) shape = &r;
    if (!shape) return c.mesh;
    const Matrix4& m = c.model;
    float scale = 0.f;
    for (int col = 0; col < 3; ++col)
        scale = std::max(scale, Vector3{m(0, col), m(1, col), m(2, col)}.Length());
    const float radius = 0.5f * scale;
    // Measured from the point of its bounding sphere nearest the camera, so it is never too few.
    const float distance = (m.GetPosition() - cam.position).Length() - radius;
    if (distance <= 1e-3f) return c.mesh;
    const float pixels =
        radius * cam.projection(1, 1) * 0.5f * static_cast<float>(viewHeight_) / distance;
    static const auto largestRadius = [] {
        std::array<float, kCoarseLevels> r{};
        for (int level = 0; level < kCoarseLevels; ++level)
            r[level] = kOutlineTolerancePixels /
                       (1.f - std::cos(Mathf::PI / static_cast<float>(kCoarseSegments[level])));
        return r;
    }();
    for (int level = 0; level < kCoarseLevels; ++level)
        if (pixels <= largestRadius[level] && shape->coarser[level].Valid())
            return &shape->coarser[level];
    return c.mesh;
}

// Opaque meshes go matte before shiny, each near to far, so the depth test turns away most of
// what lies behind before it is shaded; within each, plain and textured surfaces keep that order
// and switch programs as they come.
void RenderDevice::DrawOpaque(const RenderCamera& cam, RenderList& list, Opaque which) {
    const Vector3 forward = Vector3::Cross(cam.right, cam.up);
    const bool still = which == Opaque::Still;
    auto first = list.opaque.begin();
    auto last = std::partition(first, list.opaque.end(),
                               [still](const DrawCommand& c) { return c.still == still; });
    for (auto c = first; c != last; ++c) {
        c->depth = Vector3::Dot(c->model.GetPosition() - cam.position, forward);
        c->mesh = DetailFor(*c, cam);
    }
    auto firstShiny = std::partition(
        first, last, [](const DrawCommand& c) { return !c.material || !Shiny(*c.material); });
    auto nearFirst = [](const DrawCommand& a, const DrawCommand& b) { return a.depth < b.depth; };
    std::sort(first, firstShiny, nearFirst);
    std::sort(firstShiny, last, nearFirst);
    if (first != last) DrawMeshes(&*first, static_cast<size_t>(last - first));
}

// The sky gradient over the whole view, before anything else: bands of vertex colours, so a
// pixel costs no more than writing its colour, and no depth test, so a software rasteriser fills
// whole tiles at once. The meshes then draw over it as over a cleared view.
void RenderDevice::DrawSky(const RenderCamera& cam) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    Uniform(skyTop_, cam.skyTop);
    Uniform(skyBottom_, cam.skyBottom);
    glUniform1f(skyHorizon_, HorizonHeight(cam));
    glUniform1f(skyBands_, static_cast<float>(shaders::kSkyBands));
    glUniform1f(skyFlip_, flipView_ ? -1.f : 1.f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, shaders::kSkyVertexCount);
    glDepthMask(GL_TRUE);
}

Matrix4 RenderDevice::ViewProjection(const RenderCamera& cam) const {
    Matrix4 viewProj = cam.projection * cam.view;
    if (flipView_)
        for (int col = 0; col < 4; ++col) viewProj(1, col) = -viewProj(1, col);
    return viewProj;
}

bool RenderDevice::FlipsView(const ViewTargets& targets) const {
    return targets.Samples() == 0 && singleSampleWindow_;
}

void RenderDevice::BeginView(const RenderCamera& cam, const RenderLight& light) {
    glDepthMask(GL_TRUE);
    // The view's targets have a depth and no stencil to clear.
    if (cam.clear && !cam.skyGradient) {
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_BLEND);
    if (cam.clear && cam.skyGradient) DrawSky(cam);
    SetOpaqueState(cam, light);
}

void RenderDevice::SetOpaqueState(const RenderCamera& cam, const RenderLight& light) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our triangles wind clockwise seen from their front (left-handed); upside down, the other way.
    glFrontFace(flipView_ ? GL_CCW : GL_CW);
    PrepareMeshPrograms(cam, light);
}

// Drawn whole in the order of a frame through the kept view, so the two are the same pixels.
void RenderDevice::DrawCamera(const RenderCamera& cam, RenderList& list) {
    BeginView(cam, list.light);
    if (DrawStill(cam, list)) SetOpaqueState(cam, list.light);
    DrawOpaque(cam, list, Opaque::Moving);
    DrawOverOpaque(cam, list);
}

bool RenderDevice::DrawStill(const RenderCamera& cam, RenderList& list) {
    DrawOpaque(cam, list, Opaque::Still);
    return DrawShadows(list, true);
}

// When the kept view must be drawn again, the sky and the still meshes are drawn onto the view;
// otherwise the view's target still holds them from the frame before. What the moving parts will
// cover is set aside first (put back once the frame is shown, DrawFrame). The moving meshes then
// draw over the still ones exactly as they would have among them (the depth test decides each
// pixel the same), and the rest follows as in a whole frame. Drawn on the view, the still meshes
// are the same pixels as in a whole frame and the driver compiles no other variant of their
// programs for them.
bool RenderDevice::DrawThroughStillView(const RenderCamera& cam, RenderList& list, int width,
                                        int height) {
    const GLuint view = targets_.SceneFramebuffer();
    if (!still_.Ensure(width, height, view, targets_.ViewBlueFirst(), targets_.Generation())) {
        stillFailed_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, view);
        return false;
    }
    if (list.still == StillPlan::Redraw || !still_.Drawn()) {
        BeginView(cam, list.light);
        DrawStill(cam, list);
        still_.SetDrawn(true);
        ++stillDraws_;
    }
    BoundMovingParts(cam, list, width, height);
    still_.SetAside(view);
    SetOpaqueState(cam, list.light);
    DrawOpaque(cam, list, Opaque::Moving);
    DrawOverOpaque(cam, list);
    return true;
}

void RenderDevice::BoundMovingParts(const RenderCamera& cam, const RenderList& list, int width,
                                    int height) {
    MovingBounds& moving = still_.Moving();
    moving.Begin(ViewProjection(cam), width, height);
    // A round shape drawn with fewer segments stays inside its full shape's box.
    for (const DrawCommand& c : list.opaque)
        if (!c.still && c.mesh)
            moving.AddBox(c.model, c.mesh->BoundsMin(), c.mesh->BoundsMax(), true);
    for (const DrawCommand& c : list.transparent)
        if (c.mesh) moving.AddBox(c.model, c.mesh->BoundsMin(), c.mesh->BoundsMax());
    for (const ShadowCommand& s : list.shadows)
        if (!s.still) moving.AddBox(s.model, plane_->BoundsMin(), plane_->BoundsMax());
    for (const TrailBatch& t : list.trails) {
        if (t.count == 0) continue;
        Vector3 low = list.trailVertices[t.first].position, high = low;
        for (uint32_t i = t.first + 1; i < t.first + t.count; ++i) {
            low = Lowest(low, list.trailVertices[i].position);
            high = Highest(high, list.trailVertices[i].position);
        }
        moving.AddWorldBox(low, high);
    }
    // A particle is a square facing the camera, its corners half a diagonal from its centre.
    for (const ParticleBatch& b : list.particleBatches) {
        if (b.count == 0) continue;
        const ParticleInstance& first = list.particles[b.first];
        Vector3 low = first.position, high = low;
        float reach = 0;
        for (uint32_t i = b.first; i < b.first + b.count; ++i) {
            const ParticleInstance& p = list.particles[i];
            low = Lowest(low, p.position);
            high = Highest(high, p.position);
            reach = std::max(reach, 0.71f * std::fabs(p.size));
        }
        const Vector3 r{reach, reach, reach};
        moving.AddWorldBox(low - r, high + r);
    }
}

// Blob shadows: dark soft discs just above the ground, never writing depth. Those of the still
// meshes go with them into the kept view, before the moving meshes: a shadow lies on the ground,
// so a mesh in front of it covers it whichever is drawn first.
bool RenderDevice::DrawShadows(const RenderList& list, bool still) {
    bool any = false;
    Material shadow;
    shadow.texture = blob_;
    shadow.unlit = true;
    for (const ShadowCommand& s : list.shadows) {
        if (s.still != still) continue;
        if (!any) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.f, -4.f);
            any = true;
        }
        shadow.color = {0.05f, 0.12f, 0.04f, s.alpha};
        const DrawCommand blob{plane_, &shadow, s.model};
        DrawMeshes(&blob, 1);
    }
    if (any) glDisable(GL_POLYGON_OFFSET_FILL);
    return any;
}

void RenderDevice::DrawOverOpaque(const RenderCamera& cam, RenderList& list) {
    const Matrix4 viewProj = ViewProjection(cam);
    DrawShadows(list, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    // Transparent meshes, far to near from this camera.
    if (!list.transparent.empty()) {
        for (DrawCommand& c : list.transparent)
            c.depth = Vector3::Dot(c.model.GetPosition() - cam.position,
                                   Vector3::Cross(cam.right, cam.up));
        std::sort(list.transparent.begin(), list.transparent.end(),
                  [](const DrawCommand& a, const DrawCommand& b) { return a.depth > b.depth; });
        // Blending needs far to near across every kind, so each draw picks its program.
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
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances_.Id());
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
    // A view with no camera needs no program: a loading screen of widgets draws before the
    // programs are built.
    if (!list.cameras.empty()) FinishBuilding();
    // With no camera there is nothing to draw but the backdrop, straight onto the window (a
    // headless run's offscreen surface excepted, see Init).
    if (!ready_ || programsFailed_ || (list.cameras.empty() && (!Built() || !ownView_)) ||
        !targets_.Ensure(width, height, msaaSamples_)) {
        ClearWindow(width, height);
        return;
    }
    UploadStreams(list);
    const bool blur = list.blur.enabled && list.blur.strength > 0.f && targets_.EnsureBlur();
    // A blurred view is drawn into the blur's targets and drawn from them onto the window.
    flipView_ = !blur && FlipsView(targets_);
    if (blur) {
        // Nobody sees detail under the blur: the view is drawn at the blur's reduced size.
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.BlurFramebuffer(0));
        glViewport(0, 0, targets_.BlurWidth(), targets_.BlurHeight());
        viewHeight_ = targets_.BlurHeight();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.SceneFramebuffer());
        glViewport(0, 0, width, height);
        viewHeight_ = height;
    }
    if (list.cameras.empty()) {
        // No camera: an empty dark view, as a window with nothing to show.
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const bool throughStill = !blur && list.still != StillPlan::Off && KeepsStillView() &&
                              list.cameras.size() == 1 && targets_.Samples() == 0 &&
                              DrawThroughStillView(list.cameras.front(), list, width, height);
    if (!throughStill) {
        for (const RenderCamera& cam : list.cameras) DrawCamera(cam, list);
        // A whole view drawn over the kept one (a blurred one goes into the blur's targets).
        if (!blur) still_.SetDrawn(false);
    }
    if (blur) {
        post_.BlurOntoWindow(targets_, list.blur.strength, width, height);
    } else if (FlipsView(targets_)) {
        targets_.CopyOwnViewOntoWindow();
    } else {
        targets_.Resolve();
        post_.CopyOntoWindow(targets_.ResolvedTexture(), width, height);
    }
    if (throughStill) still_.PutBack(targets_.SceneFramebuffer());

    LeaveReadyForWidgets(width, height);
}

void RenderDevice::ClearWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LeaveReadyForWidgets(width, height);
}

void RenderDevice::LeaveReadyForWidgets(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

void RenderDevice::WarmPass(int pass) {
    // A driver compiles a program's machine code when it is first drawn with, and again for
    // each new combination of state; a tiny off-screen picture of each kind of drawing, with
    // the states a real frame uses, moves that work before the first frame that needs it, one
    // kind at a time so no frame of a loading screen takes it all.
    if (!warmTargets_) {
        warmTargets_ = std::make_unique<ViewTargets>();
        warmTargets_->SetViewBlueFirst(targets_.ViewBlueFirst());
        if (!warmTargets_->Ensure(16, 16, msaaSamples_) || !warmTargets_->EnsureBlur()) {
            buildStep_ = kLetGoStep;  // no target to warm in: the first frames compile instead
            return;
        }
    }
    ViewTargets& scratch = *warmTargets_;
    if (pass == kWarmPasses - 1) {
        // The view's copy onto the window (a corner of it, drawn over by the frame before it
        // shows).
        if (FlipsView(scratch)) scratch.CopyOwnViewOntoWindow();
    } else if (pass >= kWarmPasses - 5) {
        // The copies into and out of the kept still view's strip, on a view like the real one:
        // colour and depth, each way, one a step. The first copy of each has the driver compile its
        // copying code (llvmpipe: 40 ms for the four, more than two frames' share at once).
        const int copy = pass - (kWarmPasses - 5);
        const GLbitfield only = copy % 2 ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
        StillView still;
        const GLuint view = scratch.SceneFramebuffer();
        if (KeepsStillView() &&
            still.Ensure(16, 16, view, scratch.ViewBlueFirst(), scratch.Generation())) {
            still.Moving().Begin(Matrix4::Identity(), 16, 16);
            still.Moving().AddBox(Matrix4::Identity(), {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, true);
            // Set aside either way; put back only the one of this step.
            if (still.SetAside(view, copy < 2 ? only : 0u) && copy >= 2) still.PutBack(view, only);
        }
    } else if (pass == kWarmPasses - 6) {
        post_.Warm(scratch);
    } else {
        RenderList list;
        RenderCamera cam;
        cam.view = Matrix4::View({0, 0, -3}, Quaternion::Identity());
        cam.projection = Matrix4::Perspective(60, 1, 0.3f, 50);
        list.cameras.push_back(cam);
        // Each kind plain and textured.
        Material matte[2], shiny[2], glass[2];
        for (int textured = 0; textured < 2; ++textured) {
            const Texture* texture = textured ? white_ : nullptr;
            matte[textured].texture = shiny[textured].texture = glass[textured].texture = texture;
            shiny[textured].specular = 0.5f;
            glass[textured].transparent = true;
        }
        switch (pass % 6) {
            case 0:
                for (const Material& m : matte)
                    list.opaque.push_back({Shape("sphere"), &m, Matrix4::Identity()});
                break;
            case 1:
                for (const Material& m : shiny)
                    list.opaque.push_back({Shape("sphere"), &m, Matrix4::Identity()});
                break;
            case 2:
                for (const Material& m : glass)
                    list.transparent.push_back({Shape("box"), &m, Matrix4::Identity()});
                break;
            case 3: list.shadows.push_back({Matrix4::Identity(), 0.5f}); break;
            case 4:
                list.particles.push_back({{0, 0, 0}, 1, {1, 1, 1, 1}});
                list.particleBatches.push_back({0, 1, true, nullptr});
                list.particleBatches.push_back({0, 1, false, nullptr});
                break;
            default:
                for (int i = 0; i < 4; ++i)
                    list.trailVertices.push_back({{i * 0.1f, 0, 0}, float(i % 2), {1, 1, 1, 1}});
                list.trails.push_back({0, 4, false});
                list.trails.push_back({0, 4, true});
                break;
        }
        UploadStreams(list);
        const bool blur = pass >= 6;
        flipView_ = !blur && FlipsView(scratch);
        glBindFramebuffer(GL_FRAMEBUFFER,
                          blur ? scratch.BlurFramebuffer(0) : scratch.SceneFramebuffer());
        viewHeight_ = blur ? scratch.BlurHeight() : 16;
        glViewport(0, 0, blur ? scratch.BlurWidth() : 16, viewHeight_);
        DrawCamera(cam, list);
    }
    glFinish();
    LeaveReadyForWidgets(16, 16);
}

}  // namespace engine
