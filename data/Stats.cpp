// SPDX-License-Identifier: MIT
// MainScript's lifetime statistics: play time accumulated in whole seconds at the end of a game
// (and on quitting one), the counters the scoring raises, and the four rows of the stats screen.
#include <cmath>

#include "data/SavedKeys.h"
#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/MainScript.h"

using namespace engine;

// Builds the statistics rows by cloning the one row the scene holds, keeps the play time total,
// and fills the rows from the lifetime counters. StatsInit stores the text pointers that
// SetTextsInStatsScreen later writes through, so it has to run first for the rows to show
// anything. A reset writes its zeros to the store and then refreshes the same rows.
void MainScript::StatsInit() {
    Scene& s = *scene();
    GameObject* content = s.Find(scene_path::kStatsContent);
    GameObject* row0 = s.Find(scene_path::kStatsFirstRow);
    if (!content || !row0) {
        DebugLog("the statistics rows are missing from the scene", LogType::Error);
        return;
    }
    statsTitleTexts[0] = row0->GetComponent<Text>();
    if (GameObject* v = row0->Find(scene_path::kStatsRowValue))
        statsValueTexts[0] = v->GetComponent<Text>();
    for (int i = 1; i <= 3; ++i) {
        GameObject* row = content->AttachChild(row0->Clone());
        row->SetName(scene_path::kStatsRowName + std::to_string(i));
        // Rows are 60 units apart: clone 1 sits at -127, clone 2 at -187 and clone 3 at -247.
        if (auto* rect = row->GetComponent<RectTransform>())
            ExtensionMethods::SetAnchoredPositionY(*rect,
                                                   -127.f - 60.f * static_cast<float>(i - 1));
        statsTitleTexts[static_cast<size_t>(i)] = row->GetComponent<Text>();
        if (GameObject* v = row->Find(scene_path::kStatsRowValue))
            statsValueTexts[static_cast<size_t>(i)] = v->GetComponent<Text>();
    }
}

void MainScript::CalculateCommonStats() {
    float t = Time::time();
    // Only the time since the last call is added, and the fraction carries over. With 0 saved, a
    // call at 90.7 adds 90; the next at 125.2 adds floor(35.2) = 35, 125 in total.
    totalTimePlayed = Mathf::AddClamped(
        totalTimePlayed, static_cast<int>(std::floor(t - static_cast<float>(timeAlreadySaved))));
    // Must come after the sum: moved before it, the difference would always be under a second and
    // add 0.
    timeAlreadySaved = static_cast<int>(t);
    SaveInt(saved::kTotalTimePlayed, totalTimePlayed);
}

// Parts that are zero are left out: 3725 gives "1h 2m 5s" and 3605 gives "1h 5s". Zero or less
// gives the dashes.
std::string MainScript::FormatTime(int curTime) {
    if (curTime <= 0) return "- -";
    std::string out;
    if (curTime >= 3600) out += IntToText(curTime / 3600) + "h ";
    int m = (curTime / 60) % 60;
    if (m != 0) out += IntToText(m) + "m ";
    int sec = curTime % 60;
    if (sec != 0) out += IntToText(sec) + "s";
    return out;
}

void MainScript::SetTextsInStatsScreen() {
    const char* titles[4] = {
        "TIME PLAYED :", "TOTAL PUTTS :", "RETURNING PUTTS :", "TOTAL MISSED :"};
    for (size_t i = 0; i < 4; ++i)
        if (statsTitleTexts[i]) statsTitleTexts[i]->SetText(titles[i]);
    std::string values[4] = {FormatTime(totalTimePlayed), IntToText(totalPutts),
                             IntToText(totalReturningPutts), IntToText(totalMissed)};
    for (size_t i = 0; i < 4; ++i)
        if (statsValueTexts[i]) statsValueTexts[i]->SetText(values[i]);
}

void MainScript::callbackResetStats() {
    // timeAlreadySaved is left as it is, so seconds counted before the reset do not return to the
    // total.
    totalTimePlayed = totalPutts = totalReturningPutts = totalMissed = 0;
    SaveInt(saved::kTotalTimePlayed, 0);
    SaveInt(saved::kTotalPutts, 0);
    SaveInt(saved::kTotalReturningPutts, 0);
    SaveInt(saved::kTotalMissed, 0);
    // The statistics screen may be the one the confirmation returns to: it shows the zeros at once.
    SetTextsInStatsScreen();
}
