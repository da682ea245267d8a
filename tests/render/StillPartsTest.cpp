// SPDX-License-Identifier: MIT
// What the kept still view is planned to do frame by frame, with no GL: when it is drawn again,
// used as it is or not used, which meshes and shadows it holds, and a camera that steps or
// sweeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/StillParts.h"

namespace engine {
namespace {

constexpr int kSize = 100;

// Three meshes ten units ahead of a camera at the origin, planned frame after frame.
struct PlannedFrames {
    StillPlanner planner;
    std::vector<StillTrack> tracks = std::vector<StillTrack>(3);
    std::vector<StillTrack*> trackOf;
    Vector3 where[3] = {{0, 0, 10}, {3, 0, 10}, {-3, 2, 10}};
    bool shown[3] = {true, true, true};
    float shadowAlpha[3] = {0.3f, 0.3f, 0};  // 0: casts none
    float yaw = 0;                           // of the camera, degrees
    bool blurred = false, usable = true;
    int width = kSize;
    RenderList list;

    RenderCamera Camera() const {
        RenderCamera c;
        c.view = Matrix4::View({0, 0, 0}, Quaternion::Euler(0, yaw, 0));
        c.projection = Matrix4::Perspective(60, 1, 0.3f, 100);
        return c;
    }
    // One frame; its plan as a letter: '-' not used, 'D' drawn again, 'K' kept as it is.
    char Frame() {
        list.Clear();
        trackOf.clear();
        planner.BeginFrame();
        list.cameras.push_back(Camera());
        for (int i = 0; i < 3; ++i) {
            if (!shown[i]) continue;
            const Matrix4 model = Matrix4::TRS(where[i], {}, {1, 1, 1});
            ShadowCommand shadow{Matrix4::TRS(where[i] - Vector3{0, 1, 0}, {}, {1, 1, 1}),
                                 shadowAlpha[i]};
            const bool shadowed = shadowAlpha[i] > 0;
            planner.Saw(tracks[i],
                        tracks[i].Note(model, nullptr, {}, shadowed ? &shadow : nullptr));
            if (shadowed) {
                shadow.caster = static_cast<int>(list.opaque.size());
                list.shadows.push_back(shadow);
            }
            list.opaque.push_back({nullptr, nullptr, model});
            trackOf.push_back(&tracks[i]);
        }
        list.blur.enabled = blurred;
        planner.Plan(list, trackOf, width, kSize, usable);
        return "-DK"[static_cast<int>(list.still)];
    }
    std::string Frames(int n) {
        std::string plans;
        for (int i = 0; i < n; ++i) plans += Frame();
        return plans;
    }
    std::string Held() const {
        std::string held;
        for (const DrawCommand& c : list.opaque) held += c.still ? 'S' : 'm';
        return held;
    }
    std::string HeldShadows() const {
        std::string held;
        for (const ShadowCommand& s : list.shadows) held += s.still ? 'S' : 'm';
        return held;
    }
};

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST(StillPlanner, KeepsWhatStandsStillAndDrawsItAgainWhenItChanges) {
    PlannedFrames f;
    // The camera settles in two frames; the meshes join once they have stood still long enough.
    const int settle = static_cast<int>(StillPlanner::kSettleFrames);
    EXPECT_EQ(f.Frames(settle + 2), "--D" + Repeat('K', settle - 3) + "DK");
    EXPECT_EQ(f.Held(), "SSS");

    // A mesh of the kept view moves: drawn again without it, then kept while it keeps moving.
    f.where[1].x += 1;
    EXPECT_EQ(f.Frame(), 'D');
    EXPECT_EQ(f.Held(), "SmS");
    for (int i = 0; i < 5; ++i) {
        f.where[1].x += 0.1f;
        EXPECT_EQ(f.Frame(), 'K') << i;
    }
    // At rest again, it joins once it has stood still long enough.
    EXPECT_EQ(f.Frames(settle), Repeat('K', settle - 1) + "D");
    EXPECT_EQ(f.Held(), "SSS");

    // One of the kept meshes goes: drawn again without it.
    f.planner.Left(f.tracks[2]);
    f.shown[2] = false;
    EXPECT_EQ(f.Frames(2), "DK");
    EXPECT_EQ(f.Held(), "SS");
}

TEST(StillPlanner, AStillMeshsShadowIsKeptWithItAndAChangeToTheShadowAloneDrawsItAgain) {
    PlannedFrames f;
    f.Frames(20);
    EXPECT_EQ(f.Held(), "SSS");
    EXPECT_EQ(f.HeldShadows(), "SS");
    // The shadow fades (its mesh stands as it was): drawn again without the two.
    f.shadowAlpha[1] = 0.1f;
    EXPECT_EQ(f.Frame(), 'D');
    EXPECT_EQ(f.Held(), "SmS");
    EXPECT_EQ(f.HeldShadows(), "Sm");
    // A mesh that starts to cast one changes as much.
    f.shadowAlpha[2] = 0.3f;
    EXPECT_EQ(f.Frame(), 'D');
    EXPECT_EQ(f.Held(), "Smm");
    EXPECT_EQ(f.HeldShadows(), "Smm");
}

TEST(StillPlanner, IsNotUsedWhileTheCameraMovesOrTheViewIsBlurredOrCannotBeKept) {
    struct Case {
        const char* what;
        void (*change)(PlannedFrames&);
        const char* plans;  // the frames after the change
    };
    const Case cases[] = {
        {"the camera turns once", [](PlannedFrames& f) { f.yaw += 5; }, "DKKK"},
        {"the window's size", [](PlannedFrames& f) { f.width = 120; }, "DKKK"},
        {"the view is blurred", [](PlannedFrames& f) { f.blurred = true; }, "----"},
        {"the device keeps no view", [](PlannedFrames& f) { f.usable = false; }, "----"},
    };
    for (const Case& c : cases) {
        PlannedFrames f;
        f.Frames(20);
        c.change(f);
        EXPECT_EQ(f.Frames(4), c.plans) << c.what;
    }
}

TEST(StillPlanner, DrawsTheViewAgainAtEachStepOfTheCameraButNotWhileItSweeps) {
    PlannedFrames f;
    f.Frames(20);
    std::string steps;
    for (int step = 0; step < 3; ++step) {
        f.yaw += 0.3f;
        steps += f.Frames(4);
    }
    EXPECT_EQ(steps, "DKKKDKKKDKKK");

    // Moved every frame: drawn whole until it has stood for two frames.
    std::string sweep;
    for (int i = 0; i < 4; ++i) {
        f.yaw += 0.3f;
        sweep += f.Frame();
    }
    EXPECT_EQ(sweep + f.Frames(3), "D----DK");
}

}  // namespace
}  // namespace engine
