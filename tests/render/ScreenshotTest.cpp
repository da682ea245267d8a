// SPDX-License-Identifier: MIT
// A screenshot is exactly the window: written as PNG, read back with stb_image, it has the
// window's size and the pixels glReadPixels gives, top row first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "HeadlessGL.h"
#include "engine/core/Log.h"
#include "engine/platform/GL.h"
#include "tests/support/FileSizeLimit.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

using testing_gl::kHeight;
using testing_gl::kWidth;

class ScreenshotTest : public testing_gl::HeadlessGLTest {};

TEST_F(ScreenshotTest, PngHoldsTheWindowTopRowFirst) {
    // Top half red, bottom half blue, drawn straight into the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kHeight / 2, kWidth, kHeight / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, kWidth, kHeight / 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    auto dir =
        std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(SaveWindowScreenshot(path, kWidth, kHeight));

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto px = [&](int x, int y) { return data + (y * w + x) * 4; };
    EXPECT_EQ(px(5, 5)[0], 255);
    EXPECT_EQ(px(5, 5)[2], 0);
    EXPECT_EQ(px(5, kHeight - 5)[0], 0);
    EXPECT_EQ(px(5, kHeight - 5)[2], 255);
    EXPECT_EQ(px(5, kHeight - 5)[3], 255);
    // Same bytes as the direct read.
    WindowPixels direct = Read();
    EXPECT_EQ(0, std::memcmp(direct.rgba.data(), data, direct.rgba.size()));
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
}

TEST_F(ScreenshotTest, UnwritablePathIsLoggedNotFatal) {
    LogCapture log;
    EXPECT_FALSE(SaveWindowScreenshot("/nonexistent-dir/x/shot.png", kWidth, kHeight));
    EXPECT_EQ(log.Count("KS Error: Screenshot: cannot write /nonexistent-dir/x/shot.png"), 1);
}

// A disk that takes only part of the picture (a file size limit stands in for a full disk): the
// picture that was there stays whole, nothing cut short takes its place, and no temporary file is
// left behind; once there is room the new one replaces it.
TEST(ScreenshotFile, AFullDiskLeavesThePictureThatWasThere) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("render_full_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    std::FILE* old = std::fopen(path.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("the picture taken before", old);
    std::fclose(old);
    WindowPixels noise;  // a picture that does not compress to a few bytes
    noise.width = noise.height = 64;
    std::mt19937 random(7);
    for (int i = 0; i < 64 * 64 * 4; ++i) noise.rgba.push_back(uint8_t(random() >> 24));

    LogCapture log;
    FileSizeLimit diskFull(2000);
    const bool written = WritePng(path, noise);
    diskFull.Lift();

    EXPECT_FALSE(written);
    EXPECT_EQ(log.Count("KS Error: Screenshot: cannot write " + path + " ("), 1)
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    std::ifstream kept(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the picture taken before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no partial file left";
    EXPECT_TRUE(WritePng(path, noise));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(0, std::memcmp(data, noise.rgba.data(), noise.rgba.size()));
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
}

// A GL error left behind by earlier drawing is reported and cleared, not blamed on the read:
// this screenshot and the next both succeed.
TEST_F(ScreenshotTest, AnEarlierGlErrorNeitherFailsThisReadNorTheNext) {
    LogCapture log;
    glEnable(0x1234);  // GL_INVALID_ENUM, left pending
    WindowPixels px;
    EXPECT_TRUE(ReadWindowPixels(kWidth, kHeight, px));
    EXPECT_EQ(log.Count("left by earlier drawing"), 1);
    EXPECT_TRUE(ReadWindowPixels(kWidth, kHeight, px));
    EXPECT_EQ(log.Count("KS Error"), 1);
}

}  // namespace
}  // namespace engine
