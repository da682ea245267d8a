// SPDX-License-Identifier: MIT
#include "engine/gpu/Rasteriser.h"

#include <string_view>

#include "engine/platform/GL.h"

namespace engine {

// Looks for Mesa's software driver names in the GL's renderer string; a null string is treated as
// empty and gives false.
bool SoftwareRasteriser() {
    const GLubyte* name = glGetString(GL_RENDERER);
    std::string_view renderer = name ? reinterpret_cast<const char*>(name) : "";
    return renderer.find("llvmpipe") != std::string_view::npos ||
           renderer.find("softpipe") != std::string_view::npos;
}

}  // namespace engine
