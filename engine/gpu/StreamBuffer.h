// SPDX-License-Identifier: MIT
// A GL buffer written anew every frame or so (particle instances, trail ribbons, widget quads and
// their indices). It grows by doubling and never shrinks, so a steady stream settles at one size
// and writing it allocates nothing of ours. Writes go through GL's copy-write binding, so they
// never change which buffer a vertex array or the array binding holds: a write may come between
// binding a vertex array and drawing with it.
#pragma once

#include <cstddef>

#include "engine/platform/GL.h"

namespace engine {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // What the buffer holds. WebGL fixes a buffer's kind at its first binding and keeps index
    // buffers apart from every other kind, so an index buffer is first bound as one.
    enum class Kind { Vertices, Indices };
    // Makes the buffer with room for `bytes` (needs a current GL context).
    void Create(size_t bytes, Kind kind = Kind::Vertices);
    // Replaces the start of the buffer with `bytes` of `data`, growing it first when it is too
    // small. The rest of the buffer is left undefined.
    void Write(const void* data, size_t bytes);
    GLuint Id() const { return id_; }
    size_t Capacity() const { return capacity_; }

private:
    GLuint id_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine
