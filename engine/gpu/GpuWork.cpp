// SPDX-License-Identifier: MIT
#include "engine/gpu/GpuWork.h"

#include <atomic>

namespace engine {
namespace {
// Process-wide counters, each bumped atomically but loaded one after another, so a tally read
// during work on another thread may mix moments.
std::atomic<uint64_t> programs{0}, meshes{0}, textures{0};
}  // namespace

GpuWork GpuWork::Now() { return {programs.load(), meshes.load(), textures.load()}; }
void GpuWork::ProgramLinked() { ++programs; }
void GpuWork::MeshUploaded() { ++meshes; }
void GpuWork::TextureUploaded() { ++textures; }

}  // namespace engine
