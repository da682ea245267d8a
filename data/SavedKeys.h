// SPDX-License-Identifier: MIT
// Every key the game keeps in the saved-data store, with its type and the value a read gives
// when the key is absent: the one catalogue of what survives from one run to the next. The
// controller reads the value keys once when it is created (LoadSavedData) and writes each at the
// moment its field changes (SaveInt and SaveFloat, data/SavedData.cpp), except the two settings,
// which are written when the settings screen is left (SaveSettings, also at close); presence
// flags are only ever asked whether they exist, and are written as 1. A new key is one new line
// here.
#pragma once

struct SavedInt {
    const char* key;
    int absent;
};
struct SavedFloat {
    const char* key;
    float absent;
};
struct SavedFlag {
    const char* key;
};

namespace saved {
// Starts of the game, this one included (1 on the very first start).
inline constexpr SavedInt kStartupCounter{"startupCounter", 0};
// Level chosen last: 1 the one-hole level, 2 the three-hole level.
inline constexpr SavedInt kSelectedLevel{"selectedLevel", 1};
// Best score of each mode.
inline constexpr SavedInt kThreeLivesBest{"TL_best", 0};
inline constexpr SavedInt kInARowBest{"IAR_best", 0};
inline constexpr SavedInt kTenShotsBest{"TS_best", 0};
// The settings: read with the switch's and the slider's current values as the default for an
// absent key (on and 0.6 at the first start); sound is on exactly when the value is 1.
inline constexpr SavedInt kSoundEnabled{"soundEnabled", 1};
inline constexpr SavedFloat kMusicVolume{"musicVolVal", 0.6f};
// Lifetime statistics: play time in whole seconds and the putt counters.
inline constexpr SavedInt kTotalTimePlayed{"totalTimePlayed", 0};
inline constexpr SavedInt kTotalPutts{"totalPutts", 0};
inline constexpr SavedInt kTotalReturningPutts{"totalReturningPutts", 0};
inline constexpr SavedInt kTotalMissed{"totalMissed", 0};

// Presence flags.
inline constexpr SavedFlag kTutorialShown{"tutorialShown"};        // the tutorial ran to its end
inline constexpr SavedFlag kConsentDone{"gdprConsentDone"};        // privacy consent settled
inline constexpr SavedFlag kUserRated{"userRated"};                // the player chose to rate
inline constexpr SavedFlag kConsoleActivated{"consoleActivated"};  // the console was opened once
}  // namespace saved
