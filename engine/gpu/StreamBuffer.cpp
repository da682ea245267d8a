// SPDX-License-Identifier: MIT
#include "engine/gpu/StreamBuffer.h"

namespace engine {

StreamBuffer::~StreamBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void StreamBuffer::Create(size_t bytes, Kind kind) {
    if (!id_) {
        glGenBuffers(1, &id_);
        if (kind == Kind::Indices) {
            // The element binding belongs to the bound vertex array: bind it with none bound.
            GLint vertexArray = 0;
            glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
            glBindVertexArray(0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id_);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            glBindVertexArray(static_cast<GLuint>(vertexArray));
        }
    }
    capacity_ = bytes > 0 ? bytes : 1;
    glBindBuffer(GL_COPY_WRITE_BUFFER, id_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void StreamBuffer::Write(const void* data, size_t bytes) {
    if (!id_) Create(bytes);
    glBindBuffer(GL_COPY_WRITE_BUFFER, id_);
    if (bytes > capacity_) {
        while (capacity_ < bytes) capacity_ *= 2;
    }
    // A fresh store each write: the GL need not wait for last frame's draws to finish reading
    // the old one.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

}  // namespace engine
