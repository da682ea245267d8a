// SPDX-License-Identifier: MIT
// The scene loader: a good file builds the tree with its fields; every kind of bad file is refused
// with one message naming the file, the object path and the problem.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/SceneFile.h"
#include "tests/scene/Probe.h"

using namespace engine;

namespace {

// Feeds scene text to the parser and scene files to the two loaders, then checks the resulting
// tree or the refusal message. Parse fixes the scene name, the file name and the registry, so the
// expected messages can begin with the same "scenes/t.json". Bad input is listed in tables of text
// and expected message, and each refusal must leave the scene pointer empty. The later tests cover
// lookups declared by component types and a load on a worker thread, whose scene is handed over
// only when activation is allowed.
class SceneFiles : public testing::Test {
protected:
    void SetUp() override {
        RegisterProbe();
        registry_.Add<Probe>("Probe");
    }
    SceneLoadResult Parse(const std::string& text) {
        return ParseScene(text, "t", "scenes/t.json", registry_);
    }
    // This registry belongs to one test, so types added by a single test, such as BallMark, are
    // unknown to the others.
    ComponentRegistry registry_;
};

TEST_F(SceneFiles, BuildsObjectsTransformsAndFields) {
    auto r = Parse(R"({
      "objects": [
        { "name": "LevelParent", "rotation": [0, 0, 4],
          "children": [
            { "name": "Ball", "position": [0, 0.5, 0], "scale": [2, 2, 2],
              "components": [ { "type": "Probe", "tag": "ball", "count": 3, "speed": 2 } ] },
            { "name": "Cover", "active": false }
          ] }
      ],
      "requires": [ "LevelParent/Ball" ]
    })");
    ASSERT_TRUE(r.scene) << r.error;
    // Ball must be shown for two reasons: Find skips hidden objects, and the file's own "requires"
    // list names this path.
    GameObject* ball = r.scene->Find("LevelParent/Ball");
    ASSERT_NE(ball, nullptr);
    auto* p = ball->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tag, "ball");
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.f);
    EXPECT_EQ(ball->GetComponent("Probe"), p);
    EXPECT_NEAR(ball->transform().localScale().x, 2.f, 1e-6f);
    EXPECT_NEAR(r.scene->Find("LevelParent")->transform().localEulerAngles().z, 4.f, 1e-3f);
    EXPECT_EQ(r.scene->Find("LevelParent/Cover"), nullptr);
    // The null from Find above could also mean that Cover was never built; FindAny shows that it
    // exists and is merely hidden.
    EXPECT_NE(r.scene->FindAny("LevelParent/Cover"), nullptr);
    // Parsing only builds the tree. Going live, with its Awake calls, is a separate later step.
    EXPECT_FALSE(r.scene->IsLive());
}

TEST_F(SceneFiles, RefusesBadFilesWithAClearMessage) {
    struct {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"not JSON", "{ objects: ", "scenes/t.json: not valid JSON"},
        {"no objects", "{}", "scenes/t.json: a scene file needs an \"objects\" list"},
        {"unknown top level", R"({"objects": [], "lights": 1})",
         "unknown top-level property 'lights'"},
        {"nameless object", R"({"objects": [{}]})", "an object without a name"},
        {"unknown component", R"({"objects": [{"name": "A", "children": [{"name": "B",
           "components": [{"type": "Rocket"}]}]}]})",
         "scenes/t.json: A/B: unknown component type 'Rocket'"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
         "scenes/t.json: A: component 'Probe' has no field 'colour'"},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
         "scenes/t.json: A: Probe.count: expected an integer"},
        {"class field is not settable",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "classFlag": true}]}]})",
         "has no field 'classFlag'"},
        {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "scenes/t.json: A: position: expected [x, y, z]"},
        {"unknown object property", R"({"objects": [{"name": "A", "colour": 1}]})",
         "scenes/t.json: A: unknown property 'colour'"},
        {"missing required path", R"({"objects": [{"name": "A"}], "requires": ["A/B"]})",
         "scenes/t.json: A/B: missing (the scene looks it up)"},
        {"hidden required path",
         R"({"objects": [{"name": "A", "active": false}], "requires": ["A"]})",
         "scenes/t.json: A: must be shown at start-up"},
        {"slash in name", R"({"objects": [{"name": "A/B"}]})", "cannot contain '/'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Parse(c.text);
        EXPECT_FALSE(r.scene);
        // The message is matched as a part of the error, so a table row may give only the piece
        // that matters, without the file name in front.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

// Damaged files as a careless editor, a broken disk or a hostile download make them: each is
// refused with a short message, never a crash, an abort or a runaway recursion.
TEST_F(SceneFiles, RefusesDamagedFilesWithShortEscapedMessages) {
    // The limit is 512 open brackets, so the 513th "[" is the first one refused, which gives the
    // "at byte 513" expected below.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    std::string deepObjects = R"({"objects": [)";
    for (int i = 0; i < 10000; ++i) deepObjects += R"({"name": "n", "children": [)";
    // Spaces stand where the closing brackets would be, so this text is also invalid JSON. The
    // table expects the nesting message, so depth has to be noticed before the missing brackets
    // are. The outer object and list take 2 levels and each nested object adds 2, so 255 objects
    // reach 2 + 510 = 512 and the next one goes over.
    deepObjects += std::string(10000 * 2, ' ') + "]}";
    // The key is 1 << 20 = 1,048,576 letters long; the message may quote just the first 80,
    // followed by "...".
    const std::string hugeKey =
        R"({"objects": [{"name": "A", ")" + std::string(1 << 20, 'k') + R"(": 1}]})";
    const std::string binaryKey = R"({"objects": [{"name": "A", "\u0007\u001b[2Jx": 1}]})";
    // The numeric rows each pass one limit: 1e400 is too large for a double, 1e300 and -1e39 fit a
    // double but not a float (about 3.4e38), and 4294967296 is 2^32, too large for a 32-bit int.
    struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"number beyond a double, in a comment", R"({"comment": 1e400, "objects": []})",
         "scenes/t.json: not usable JSON: 'number overflow parsing '1e400''"},
        {"number beyond a float", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "scenes/t.json: A: position: expected [x, y, z] within the float range"},
        {"float field beyond a float",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": -1e39}]}]})",
         "scenes/t.json: A: Probe.speed: the number is beyond the float range"},
        {"integer beyond an int",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 4294967296}]}]})",
         "scenes/t.json: A: Probe.count: the integer is out of range"},
        {"lists nested 20,000 deep", deep,
         "scenes/t.json: lists and objects nest more than 512 deep (at byte 513)"},
        {"objects nested 10,000 deep", deepObjects,
         "scenes/t.json: lists and objects nest more than 512 deep"},
        {"control bytes in a key", binaryKey,
         "scenes/t.json: A: unknown property '\\x07\\x1b[2Jx'"},
        {"1 MB key", hugeKey,
         "scenes/t.json: A: unknown property '" + std::string(80, 'k') + "'..."},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
         "scenes/t.json: not valid JSON at byte 1, near '\\x89PNG\\r\\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Parse(c.text);
        EXPECT_FALSE(r.scene);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error.substr(0, 300);
        // Without this bound, the 1 MB key or the deep nesting could end up whole in the error
        // text.
        EXPECT_LT(r.error.size(), 300u);
        // Raw line breaks or escape bytes would split the message or steer the terminal it is
        // printed on.
        EXPECT_EQ(r.error.find_first_of("\n\r\x1b\x07"), std::string::npos);
    }
}

TEST_F(SceneFiles, AFolderOrAMissingFileIsNotAScene) {
    const std::string dir = testing::TempDir() + "/scene-folder.json";
    // The folder's name ends in .json, so the refusal has to come from what the path is, not from
    // its ending. The call also succeeds if an earlier run left the folder behind.
    std::filesystem::create_directories(dir);
    auto folder = LoadSceneFile(dir, "f", registry_);
    EXPECT_FALSE(folder.scene);
    EXPECT_EQ(folder.error, dir + ": is a folder, not a file");
    auto missing = LoadSceneFile(dir + "/nope.json", "f", registry_);
    EXPECT_EQ(missing.error, dir + "/nope.json: cannot be read: No such file or directory");
}

// A component without fields or behaviour, which serves only as the type that NeedsBall asks to
// find on the ball.
class BallMark : public ComponentBase<BallMark> {
public:
    static void Describe(ComponentType<BallMark>&) {}
};

// Declares the same path twice: once as an object that must exist and be shown, and once with the
// component type that must sit on it. This lets the loader tell a missing object from a missing
// component.
class NeedsBall : public ComponentBase<NeedsBall> {
public:
    static void Describe(ComponentType<NeedsBall>& t) {
        t.RequirePath("LevelParent/Ball");
        t.RequirePath("LevelParent/Ball", typeid(BallMark));
    }
};

TEST_F(SceneFiles, ComponentTypesNameThePathsAndComponentsTheyLookUp) {
    registry_.Add<BallMark>("BallMark");
    registry_.Add<NeedsBall>("NeedsBall");
    struct Case {
        const char* what;
        const char* ball;  // the ball object's JSON, or "" for none
        const char* error;
    } cases[] = {
        {"path missing", "", "scenes/t.json: LevelParent/Ball: missing (NeedsBall looks it up)"},
        {"path hidden",
         R"({"name": "Ball", "active": false, "components": [{"type": "BallMark"}]})",
         "scenes/t.json: LevelParent/Ball: must be shown at start-up (NeedsBall looks it up)"},
        {"component removed", R"({"name": "Ball"})",
         "scenes/t.json: LevelParent/Ball: has no BallMark (NeedsBall looks it up)"},
        {"all there", R"({"name": "Ball", "components": [{"type": "BallMark"}]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty string starts with its terminator, so *c.ball is false and the list becomes
        // "[]"; otherwise the object's text is wrapped in brackets.
        std::string children = *c.ball ? std::string("[") + c.ball + "]" : "[]";
        // NeedsBall sits on Main, a different root from the path it names, and comes first in the
        // file, so the check has to look at the finished tree.
        auto r = Parse(R"({"objects": [{"name": "Main", "components": [{"type": "NeedsBall"}]},
                                       {"name": "LevelParent", "children": )" +
                       children + "}]}");
        EXPECT_EQ(r.error, c.error);
        // The scene must be present exactly when the expected error is empty.
        EXPECT_EQ(r.scene != nullptr, !*c.error);
    }
}

TEST_F(SceneFiles, BackgroundLoadHoldsActivationUntilAllowed) {
    std::string dir = testing::TempDir();
    std::string path = dir + "/bg.json";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(R"({"objects": [{"name": "A"}]})", f);
    std::fclose(f);
    AsyncSceneLoad load(path, "bg", registry_);
    // The worker may already be running at this point. The flag is still in time, because this
    // thread takes the scene only through TakeIfReady further down.
    load.allowSceneActivation = false;
    // Wait for the worker without sleeping in the game's sense: poll the atomic progress.
    while (load.progress() < 0.9f && !load.Failed()) std::this_thread::yield();
    // Progress rests at 0.9 while activation is held back. The loop above also ends on failure, so
    // a failed load shows up here instead of hanging the test.
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_EQ(load.TakeIfReady(), nullptr) << "held back";
    EXPECT_FALSE(load.isDone());
    load.allowSceneActivation = true;
    // No second wait is needed: the scene was already loaded, and only the flag held it back.
    auto scene = load.TakeIfReady();
    ASSERT_TRUE(scene);
    EXPECT_NE(scene->Find("A"), nullptr);

    AsyncSceneLoad missing(dir + "/nope.json", "nope", registry_);
    while (!missing.Failed()) std::this_thread::yield();
    EXPECT_NE(missing.Error().find("cannot be read"), std::string::npos);
    EXPECT_LT(missing.progress(), 0.9f) << "a failed load never reads as ready to activate";
    // Allowing activation must not turn a failed load into a scene.
    missing.allowSceneActivation = true;
    EXPECT_EQ(missing.TakeIfReady(), nullptr);
}

}  // namespace
