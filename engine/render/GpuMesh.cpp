// SPDX-License-Identifier: MIT
#include "engine/render/GpuMesh.h"

#include <cstddef>
#include <utility>

#include "engine/gpu/GpuWork.h"

namespace engine {

// Owns one vertex array and its two buffers as OpenGL names, where 0 means none. Upload creates
// the names on first use and refills them later, Draw needs only the vertex array, and moving
// hands the names over so that one object deletes them.
GpuMesh::~GpuMesh() { Release(); }

GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ibo_(std::exchange(o.ibo_, 0)),
      indexCount_(std::exchange(o.indexCount_, 0)),
      boundsMin_(o.boundsMin_),
      boundsMax_(o.boundsMax_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
    // Without this test a self-move would delete the buffers and keep only zeros.
    if (this != &o) {
        Release();
        vao_ = std::exchange(o.vao_, 0);
        vbo_ = std::exchange(o.vbo_, 0);
        ibo_ = std::exchange(o.ibo_, 0);
        indexCount_ = std::exchange(o.indexCount_, 0);
        boundsMin_ = o.boundsMin_;
        boundsMax_ = o.boundsMax_;
    }
    return *this;
}

// Zeroing the names makes a second call do nothing and lets a later Upload create new ones.
void GpuMesh::Release() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = 0;
    indexCount_ = 0;
}

bool GpuMesh::Upload(const MeshData& mesh) {
    // Returns before any GL call, so an earlier upload stays drawable.
    if (mesh.vertices.empty() || mesh.indices.empty()) return false;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first; Draw then finds the
    // indices without binding them.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    GpuWork::MeshUploaded();
    const GLsizei stride = sizeof(MeshVertex);
    // Each pointer call captures the buffer now bound to GL_ARRAY_BUFFER, and offset counts bytes
    // into it.
    auto attrib = [&](GLuint slot, GLint size, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, position));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 2, offsetof(MeshVertex, uv));
    attrib(3, 4, offsetof(MeshVertex, color));
    // Unbinding keeps a later index buffer binding from replacing the one recorded here.
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
    mesh.Bounds(boundsMin_, boundsMax_);
    return true;
}

void GpuMesh::Draw() const {
    if (!Valid()) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
