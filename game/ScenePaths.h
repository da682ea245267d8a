// Every object the controller looks up by path in the game scene, in one table: the path, the
// component the object must carry, and what the controller keeps of it (a field of MainScript,
// or a control it wires). MainScript::Describe hands the whole table to the scene loader, so a
// scene missing a path, showing it hidden or lacking its component is refused at load with the
// path named; the start-up sequence fills the fields from the same rows, one step at a time.
// A new lookup is one new row in ScenePaths.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

class MainScript;
namespace engine {
class GameObject;
}

// The step of the start-up sequence that looks a row up (every step runs before the screens are
// hidden, because a lookup by path finds only shown objects). `Elsewhere` rows are only checked
// at load: their paths are looked up by the operation that uses them, through the names below.
enum class LookupStep { Creation, Controls, Course, Widgets, Audio, Screens, Elsewhere };

struct ScenePath {
    LookupStep step;
    std::string path;                          // from the scene's root objects
    std::optional<std::type_index> component;  // the component the object must carry, if any
    std::function<void(MainScript&, engine::GameObject&)> keep;  // empty for `Elsewhere` rows
};

// The table, in lookup order within each step.
const std::vector<ScenePath>& ScenePaths();

// Paths that operations look up each time they run (or relative to a found object).
namespace scene_path {
inline constexpr const char* kCanvasRoot = "Canvas/AllParent/";
inline constexpr const char* kController = "MainScriptObj";
inline constexpr const char* kOneHoleBtn = "Canvas/AllParent/ModeSelect/Group/1HoleBtn";
inline constexpr const char* kThreeHolesBtn = "Canvas/AllParent/ModeSelect/Group/3HolesBtn";
inline constexpr const char* kGmgBtn = "Canvas/AllParent/MainMenu/ButtonsParent/GMGBtn";
inline constexpr const char* kStatsContent = "Canvas/AllParent/Stats/Group/Content";
inline constexpr const char* kStatsFirstRow = "Canvas/AllParent/Stats/Group/Content/Title0";
inline constexpr const char* kStatsRowValue = "Value";  // under each statistics row
inline constexpr const char* kRateMessage = "Canvas/AllParent/RateGameMsg/BG/Box/Message";
inline constexpr const char* kMoreGames = "Canvas/AllParent/MoreGames";
// The first-loading overlay's buttons (wired only while consent is unsettled) and the name that
// its fade-in routine finds.
inline constexpr const char* kConsentStartBtn =
    "FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn";
inline constexpr const char* kConsentPrivacyPolicyBtn =
    "FirstLoadingParent/CanvasFirstLoading/ConsentGroup/PrivacyPolicyBtn";
inline constexpr const char* kFirstLoadingName = "FirstLoadingParent/CanvasFirstLoading/Name";
}  // namespace scene_path
