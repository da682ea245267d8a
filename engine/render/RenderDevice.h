// SPDX-License-Identifier: MIT
// Draws a RenderList with OpenGL 3.3 core: each camera's view (the sky, then opaque meshes near
// to far, the still ones first with their blob shadows, then the moving ones and theirs,
// transparent far to near, trails, particles). A round built-in shape that is small on screen
// is drawn with fewer segments, as many as keep its outline within half a pixel. Into a
// multisampled target then resolved where the GL draws in hardware; into a single-sample target
// of ours elsewhere, upside down and copied onto the window (FlipsView), where the still part
// is kept between frames (StillView.h); at half size, then blurred, when the blur is on. Never
// onto the window itself, which has no depth. Owns every GL resource of the 3D drawing, all
// made and warmed in Init (or its programs a step at a time while a scene loads, BuildStep) or
// on first use of a name at load, so a steady frame makes and compiles nothing (the kept view's
// strip grows, now and then, to what moves).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gpu/ShaderProgram.h"
#include "engine/gpu/StreamBuffer.h"
#include "engine/platform/GL.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderList.h"
#include "engine/render/StillView.h"
#include "engine/render/Texture.h"
#include "engine/render/ViewTargets.h"

namespace engine {

// One of the mesh programs (matte or shiny, plain or textured) and where its uniforms are (-1:
// it has none).
struct MeshProgram {
    ShaderProgram program;
    GLint model = -1, viewProj = -1, normalMatrix = -1, tilingOffset = -1, texture = -1, color = -1,
          towardSun = -1, sunColor = -1, ambientSky = -1, ambientGround = -1, cameraPos = -1,
          specular = -1, unlit = -1, textureShows = -1;
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               const char* defines);
};

class RenderDevice {
public:
    RenderDevice() = default;
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Multisampling chosen by the GL: none on a software rasteriser (llvmpipe, softpipe), where
    // it multiplies the cost of every pixel, else 4.
    static constexpr int kSamplesForThisGL = -1;
    // Builds programs, shapes and buffers on the current GL context and, for a window, runs each
    // program once, so the driver has compiled them before the first frame. `msaaSamples` is the multisampling
    // of the view (4 typical; 0 off; lowered to what the GL allows). False, with the reason
    // logged, when the GL cannot run the renderer. `offscreenWindow`: the window is the
    // offscreen surface of a headless run, which grows in memory frame after frame when drawn on
    // directly (Mesa 22's llvmpipe under SDL's offscreen driver), so even a frame with no camera
    // goes through a target of ours, and only the frames read are drawn. `deferPrograms`: the
    // programs are left for BuildStep (a first scene that draws no 3D view, such as a loader,
    // opens sooner).
    bool Init(int msaaSamples = kSamplesForThisGL, bool offscreenWindow = false,
              bool deferPrograms = false);
    // Textures and meshes can be made (the programs may still be on their way).
    bool Ready() const { return ready_; }
    // One step of the programs' building and warming: a program linked, or one kind of drawing
    // run once off screen. True once nothing is left (also when a program failed: logged, and
    // the device then draws nothing). Leaves the GL state as DrawFrame leaves it.
    bool BuildStep();
    // Every step that is left, now. DrawFrame calls it before it draws a camera's view.
    void FinishBuilding();
    bool Built() const { return buildStep_ >= kBuildSteps; }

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
    // Whether a frame's list may ask for the kept still view (StillView.h): the view is not
    // multisampled, the view's depth can be matched, and it is not switched off.
    bool KeepsStillView() const { return keepStillView_ && msaaSamples_ < 2 && !stillFailed_; }
    // Switches the kept still view off (every frame drawn whole) or back on; for comparisons.
    void SetKeepStillView(bool keep) { keepStillView_ = keep; }
    // For measuring the kept view: the times its still part was drawn, the rows of the strip it
    // sets the moving parts' ground aside in, and whether the last frame's rectangles were cut
    // into more pieces than there were rectangles.
    uint64_t StillDraws() const { return stillDraws_; }
    int KeptStripRows() const { return still_.StripRows(); }
    bool KeptStripCut() const { return still_.Moving().PieceCount() > still_.Moving().Count(); }

private:
    void DrawCamera(const RenderCamera& cam, RenderList& list);
    // The camera's view through the kept still view (list.still not Off); false, drawing
    // nothing, when there is no such view to be had.
    bool DrawThroughStillView(const RenderCamera& cam, RenderList& list, int width, int height);
    // Where on the view the frame's moving parts can draw, into the kept view's bounds.
    void BoundMovingParts(const RenderCamera& cam, const RenderList& list, int width, int height);
    // The view cleared (or the sky drawn) and the state and programs for opaque meshes.
    void BeginView(const RenderCamera& cam, const RenderLight& light);
    void SetOpaqueState(const RenderCamera& cam, const RenderLight& light);
    // Which of the opaque meshes to draw.
    enum class Opaque { Still, Moving };
    void DrawOpaque(const RenderCamera& cam, RenderList& list, Opaque which);
    // The still meshes and their shadows (none in a frame that keeps no view); true when
    // shadows were drawn, which leave the opaque state to be set again.
    bool DrawStill(const RenderCamera& cam, RenderList& list);
    // The still meshes' shadows or the others; false when there were none (the opaque state is
    // then as it was).
    bool DrawShadows(const RenderList& list, bool still);
    // The moving meshes' shadows, transparent meshes, trails and particles, over the opaque ones.
    void DrawOverOpaque(const RenderCamera& cam, RenderList& list);
    void DrawSky(const RenderCamera& cam);
    // The camera's projection times its view, turned upside down when the view is (flipView_).
    Matrix4 ViewProjection(const RenderCamera& cam) const;
    // Whether a view drawn into `targets` goes onto the window by CopyOwnViewOntoWindow (it is
    // single-sample, and so is the window), and so is drawn upside down for it. A software
    // rasteriser copies between two targets of one format and one way up as a block; it stores
    // the window upside down to our targets, so a view drawn into ours upside down goes onto the
    // window as a block copy too. A window's pictures then match a headless replay's, which is
    // drawn alike.
    bool FlipsView(const ViewTargets& targets) const;
    // Each command with the program of its material's kind.
    void DrawMeshes(const DrawCommand* cmds, size_t count);
    const GpuMesh* DetailFor(const DrawCommand& c, const RenderCamera& cam) const;
    void PrepareMeshPrograms(const RenderCamera& cam, const RenderLight& light);
    const MeshProgram& ProgramFor(const Material& m) const;
    // Step i of the building: the programs first, then (for a window) the warming passes.
    void Build(int i);
    void LetCompilerGo();
    void WarmPass(int pass);
    // The window cleared to the backdrop of a frame with no 3D view (or one that cannot be drawn).
    void ClearWindow(int width, int height);
    // Framebuffer 0, full viewport, no depth test or culling, alpha blending: what widgets
    // drawn after the 3D view expect.
    void LeaveReadyForWidgets(int width, int height);
    void UploadStreams(const RenderList& list);
    void SetMaterial(const Material& m, const MeshProgram& p);

    // The mesh programs (ProgramFor): matte surfaces plain and textured, and shiny ones. A plain
    // shiny surface is drawn as a textured one that shows none of the white texture, the same
    // pixels: each linked program costs a software rasteriser's driver about a megabyte, and
    // shiny surfaces cover few pixels. Matte ones are most of the screen, so a plain one keeps a
    // program that fetches no texel.
    enum MeshKind { kPlainMatte, kTexturedMatte, kShiny, kMeshKinds };

    bool ready_ = false;
    bool programsFailed_ = false;
    // Six kinds of drawing into each of two targets, the blur's own pass, then the kept still
    // view's copies (colour and depth, into its strip and out) and the view's copy onto the window; last, a
    // step of its own that lets the driver's compiler go.
    static constexpr int kProgramSteps = kMeshKinds + 4, kWarmPasses = 18;
    static constexpr int kLetGoStep = kProgramSteps + kWarmPasses;
    static constexpr int kBuildSteps = kLetGoStep + 1;
    int buildStep_ = kBuildSteps;
    std::unique_ptr<ViewTargets> warmTargets_;  // the warming's small targets, while it runs
    int msaaSamples_ = 4;
    bool ownView_ = false;            // the window is a headless run's offscreen surface
    bool singleSampleWindow_ = true;  // a view of our own can be blitted onto it
    ShaderProgram sky_, particle_, trail_;
    PostEffects post_;
    ViewTargets targets_;
    StillView still_;
    bool keepStillView_ = true, stillFailed_ = false;
    uint64_t stillDraws_ = 0;
    TextureLibrary textures_;
    std::map<std::string, GpuMesh, std::less<>> shapes_;
    // The round shapes at fewer segments (kCoarseSegments in the .cpp), coarsest first.
    static constexpr int kRoundShapes = 4, kCoarseLevels = 4;
    struct RoundShape {
        const GpuMesh* full = nullptr;
        GpuMesh coarser[kCoarseLevels];
    };
    RoundShape round_[kRoundShapes];
    int viewHeight_ = 1;  // pixels of the view being drawn
    // The view being drawn is upside down: clip y negated, and so the winding that faces the
    // camera reversed. It is then drawn exactly as a window's rasteriser draws the right way up.
    bool flipView_ = false;
    const GpuMesh* plane_ = nullptr;
    const Texture* white_ = nullptr;
    const Texture* blob_ = nullptr;

    MeshProgram meshPrograms_[kMeshKinds];
    const MeshProgram* usedMeshProgram_ = nullptr;  // the one in use while meshes draw
    GLint skyTop_ = -1, skyBottom_ = -1, skyHorizon_ = -1, skyBands_ = -1, skyFlip_ = -1;
    GLint pViewProj_ = -1, pRight_ = -1, pUp_ = -1, pTexture_ = -1, pAdditive_ = -1;
    GLint tViewProj_ = -1;

    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, cornerVbo_ = 0;
    StreamBuffer particleInstances_;
    GLuint trailVao_ = 0;
    StreamBuffer trailVertices_;
};

}  // namespace engine
