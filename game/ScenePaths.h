// SPDX-License-Identifier: MIT
// Every object the controller looks up by path in the game scene, in one table: the path, the
// component the object must carry, and what the controller keeps of it (a field of MainScript,
// or a control it wires). MainScript::Describe hands the whole table to the scene loader, so a
// scene missing a path, showing it hidden or lacking its component is refused at load with the
// path named; the start-up sequence fills the fields from the same rows, one step at a time.
// A new lookup is one new row in ScenePaths.cpp.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/GameTypes.h"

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

// The screen containers under scene_path::kCanvasRoot: the SCREENS enumerators' names in value
// order.
constexpr std::array<std::string_view, 12> kScreenNames = {
    "MainMenu", "ModeSelect", "About",      "Settings",    "Stats",   "InGame",
    "Pause",    "GameOver",   "MessageBox", "RateGameMsg", "Console", "Null"};
static_assert(kScreenNames.size() == static_cast<size_t>(ToInt(SCREENS::Null)) + 1);

// Paths that operations look up each time they run (or relative to a found object).
namespace scene_path {
// The last name of a path: what an object found by contact, not by path, is called.
constexpr std::string_view NameOf(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

inline constexpr const char* kCanvasRoot = "Canvas/AllParent/";
inline constexpr const char* kController = "MainScriptObj";
inline constexpr const char* kOneHoleBtn = "Canvas/AllParent/ModeSelect/Group/1HoleBtn";
inline constexpr const char* kThreeHolesBtn = "Canvas/AllParent/ModeSelect/Group/3HolesBtn";
inline constexpr const char* kGmgBtn = "Canvas/AllParent/MainMenu/ButtonsParent/GMGBtn";
inline constexpr const char* kStatsContent = "Canvas/AllParent/Stats/Group/Content";
inline constexpr const char* kStatsFirstRow = "Canvas/AllParent/Stats/Group/Content/Title0";
inline constexpr const char* kStatsRowValue = "Value";  // under each statistics row
inline constexpr const char* kStatsRowName = "Title";   // the rows are Title0 to Title3
inline constexpr const char* kRateMessage = "Canvas/AllParent/RateGameMsg/BG/Box/Message";
inline constexpr const char* kMoreGames = "Canvas/AllParent/MoreGames";
// The first-loading overlay's buttons (wired only while consent is unsettled) and the name that
// its fade-in routine finds.
inline constexpr const char* kConsentStartBtn =
    "FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn";
inline constexpr const char* kConsentPrivacyPolicyBtn =
    "FirstLoadingParent/CanvasFirstLoading/ConsentGroup/PrivacyPolicyBtn";
inline constexpr const char* kFirstLoadingName = "FirstLoadingParent/CanvasFirstLoading/Name";
// The trigger volumes the ball-contact handler tells apart by their names: the holes worth 1, 2
// and 3, the out-of-play volume, and the miss line beyond the holes.
inline constexpr std::array<const char*, 3> kHoleTriggers = {
    "LevelParent/Green/Surface/holeTrigger1", "LevelParent/Green/Surface/holeTrigger2",
    "LevelParent/Green/Surface/holeTrigger3"};
inline constexpr const char* kOutOfPlay = "outCol";
inline constexpr const char* kMissLine = "LevelParent/missedTrigger";
// The award text on the play view, and its particle burst beside it (termScript finds it there).
inline constexpr const char* kTermDisplayParent = "Canvas/AllParent/InGame/TermDisplayParent/";
inline constexpr const char* kTermParticle = "ParticleParent/Particle";
inline constexpr const char* kSteerHintLabel = "Label";  // under the steer-back hint
// The picture a toggle with toggleOnEnabled shows only while off, a child of the toggle.
inline constexpr const char* kToggleBackground = "Background";
}  // namespace scene_path

// The loader scene's objects, which Logo::Describe requires of it (boot/Logo.cpp).
namespace loader_path {
inline constexpr const char* kLogo = "Canvas/Parent/Logo";
inline constexpr const char* kBlackFade = "Canvas/Parent/BlackFade";
inline constexpr const char* kLoadingGroup = "Canvas/Parent/LoadingGroup";
inline constexpr const char* kProgress = "Canvas/Parent/LoadingGroup/LoadingBack/LoadingProgress";
inline constexpr const char* kLoadError = "Canvas/Parent/LoadError";
}  // namespace loader_path
