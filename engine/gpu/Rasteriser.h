// SPDX-License-Identifier: MIT
// What kind of GL draws for us, read once from the current context: a software rasteriser
// (Mesa's llvmpipe or softpipe) pays for every pixel with CPU time, so the 3D drawing and the
// widgets choose their cheaper settings there (no multisampling, one mip level a texture read).
#pragma once

namespace engine {

// True when the current GL context renders in software. Needs a current context.
bool SoftwareRasteriser();

}  // namespace engine
