// SPDX-License-Identifier: MIT
// A mesh on the GPU: one vertex array with its vertex and index buffers, uploaded once at load
// from MeshData and drawn by the renderer. Attribute slots: 0 position, 1 normal, 2 uv, 3 colour.
// Keeps the box its vertices span, for finding where on screen it can draw.
#pragma once

#include "engine/platform/GL.h"
#include "engine/render/MeshData.h"

namespace engine {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& o) noexcept;
    GpuMesh& operator=(GpuMesh&& o) noexcept;

    // Replaces the buffers' contents; needs a current GL context. False for an empty mesh.
    bool Upload(const MeshData& mesh);
    void Draw() const;
    bool Valid() const { return vao_ != 0 && indexCount_ > 0; }
    GLsizei IndexCount() const { return indexCount_; }
    // The corners of the box the vertices span, in the mesh's own space.
    const Vector3& BoundsMin() const { return boundsMin_; }
    const Vector3& BoundsMax() const { return boundsMax_; }

private:
    void Release();
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
    Vector3 boundsMin_{}, boundsMax_{};
};

}  // namespace engine
