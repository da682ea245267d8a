// SPDX-License-Identifier: MIT
// A running tally of the GPU work that is slow on a software rasteriser and has no place in a
// steady frame or in the frame that hands one scene over to the next: programs linked, meshes
// and textures uploaded. The layers that do the work count it here; tests read the tally around
// the frames they check. One tally for the process, as there is one GL driver.
#pragma once

#include <cstdint>

namespace engine {

struct GpuWork {
    uint64_t programsLinked = 0;
    uint64_t meshesUploaded = 0;
    uint64_t texturesUploaded = 0;  // images given to the GL (render targets are not counted)

    // The tally so far.
    static GpuWork Now();
    static void ProgramLinked();
    static void MeshUploaded();
    static void TextureUploaded();

    GpuWork operator-(const GpuWork& earlier) const {
        return {programsLinked - earlier.programsLinked, meshesUploaded - earlier.meshesUploaded,
                texturesUploaded - earlier.texturesUploaded};
    }
    uint64_t Total() const { return programsLinked + meshesUploaded + texturesUploaded; }
};

}  // namespace engine
