// SPDX-License-Identifier: MIT
// The table of named mesh builders as a scene meets it: a registered builder's fields are set on
// the MeshRenderer beside "mesh" and reach the builder, a field no builder declares or a value of
// the wrong kind is refused at load with the object named, and equal parameters share geometry.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

class MeshBuildersTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterRenderComponents(registry_);
        // A row of unit boxes along X, as long as the scene asks.
        MeshBuilder strip;
        strip.fields = {"stripLength"};
        strip.build = [](const MeshParams& p, std::vector<std::string>&) {
            MeshData m = shapes::Box();
            for (auto& v : m.vertices) v.position.x *= p.Number("stripLength", 1);
            return m;
        };
        MeshBuilders::Global().Add("strip", std::move(strip));
    }
    SceneLoadResult Load(const std::string& rendererFields) {
        return ParseScene(
            R"({"objects": [{"name": "Rail", "components": [{"type": "MeshRenderer", )" +
                rendererFields + "}]}]}",
            "t", "scenes/t.json", registry_);
    }
    static const MeshRenderer& RendererOf(const SceneLoadResult& r) {
        return *r.scene->Find("Rail")->GetComponent<MeshRenderer>();
    }
    ComponentRegistry registry_;
};

TEST_F(MeshBuildersTest, FieldsReachTheBuilderAndEqualParametersShareGeometry) {
    auto three = Load(R"("mesh": "strip", "stripLength": 3)");
    auto alsoThree = Load(R"("mesh": "strip", "stripLength": [3])");
    auto four = Load(R"("mesh": "strip", "stripLength": 4)");
    for (auto* r : {&three, &alsoThree, &four}) {
        ASSERT_TRUE(r->scene) << r->error;
        r->scene->Find("Rail")->GetComponent<MeshRenderer>()->Prepare();
    }
    const MeshData* mesh = RendererOf(three).meshData();
    ASSERT_NE(mesh, nullptr);
    float maxX = 0;
    for (const auto& v : mesh->vertices) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 1.5f);
    EXPECT_EQ(RendererOf(three).geometryKey(), RendererOf(alsoThree).geometryKey());
    EXPECT_NE(RendererOf(three).geometryKey(), RendererOf(four).geometryKey());
}

TEST_F(MeshBuildersTest, UnknownFieldsAndValuesOfTheWrongKindAreRefusedAtLoad) {
    struct Case {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"("mesh": "strip", "stripLenght": 3)",
         "scenes/t.json: Rail: component 'MeshRenderer' has no field 'stripLenght'"},
        {R"("mesh": "strip", "stripLength": "long")",
         "scenes/t.json: Rail: MeshRenderer.stripLength: expected a number or a list of numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto r = Load(c.fields);
        EXPECT_FALSE(r.scene);
        EXPECT_EQ(r.error, c.error);
    }
}

// The dome reads where it is cut from the scene; a cut off the sphere is said and a half used.
TEST(DomeBuilder, CutsWhereTheSceneSaysAndSaysWhenItCannot) {
    const MeshBuilder* dome = MeshBuilders::Global().Find("dome");
    ASSERT_TRUE(dome);
    struct Case {
        float base, lowest;
        size_t problems;
    } cases[] = {{0.25f, 0.25f, 0}, {-0.2f, -0.2f, 0}, {0.7f, 0.f, 1}, {-0.5f, 0.f, 1}};
    for (const Case& c : cases) {
        MeshParams params;
        params.Set("domeBase", {c.base});
        std::vector<std::string> problems;
        MeshData m = dome->build(params, problems);
        Vector3 lo, hi;
        m.Bounds(lo, hi);
        EXPECT_NEAR(lo.y, c.lowest, 1e-4f) << c.base;
        ASSERT_EQ(problems.size(), c.problems) << c.base;
        if (c.problems) {
            EXPECT_NE(problems[0].find("domeBase"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace engine
