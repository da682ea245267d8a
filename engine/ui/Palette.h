// SPDX-License-Identifier: MIT
// The interface's default colours and measures, in one place: bright, friendly and readable at
// arm's length on a phone. Widgets take their defaults from here and the scene may override any
// of them per widget; a game that wants another look changes these values, not the widgets.
#pragma once

#include "engine/core/Vector.h"

namespace engine::palette {

// Text: white with a dark outline and a soft shadow.
inline constexpr Color kText = Color::Hex(0xFFFFFFFF);
inline constexpr Color kTextOutline = Color::Hex(0x1E2A3AE6);
inline constexpr Color kTextShadow = Color::Hex(0x0000006E);
// Labels on light buttons.
inline constexpr Color kLabelDark = Color::Hex(0x2B3445FF);
// Placeholder text of an empty input field.
inline constexpr Color kPlaceholder = Color::Hex(0xFFFFFF80);

// Panels: rounded, slightly translucent dark cards.
inline constexpr Color kPanel = Color::Hex(0x1C2736D9);
inline constexpr Color kPanelShadow = Color::Hex(0x00000059);
inline constexpr Color kField = Color::Hex(0x0F1722CC);

// Buttons: warm orange for the main action, white for the others.
inline constexpr Color kPrimary = Color::Hex(0xFF8A2BFF);
inline constexpr Color kSecondary = Color::Hex(0xFFFFFFFF);
// Multipliers on a button's graphic in each state.
inline constexpr Color kNormalTint = Color::Hex(0xFFFFFFFF);
inline constexpr Color kHoverTint = Color::Hex(0xF2F2F2FF);
inline constexpr Color kPressedTint = Color::Hex(0xC8C8C8FF);
inline constexpr Color kDisabledTint = Color::Hex(0xA0A0A080);

// Controls: slider track and fill, toggle box and check, caret.
inline constexpr Color kTrack = Color::Hex(0xFFFFFF40);
inline constexpr Color kAccent = Color::Hex(0x3FD17AFF);
inline constexpr Color kCaret = Color::Hex(0xFFFFFFFF);
inline constexpr Color kError = Color::Hex(0xFF2D2DFF);

// Measures, canvas units.
inline constexpr float kTextOutlineWidth = 3;
inline constexpr float kPressedSink = 6;  // how far a pressed button's content moves down
inline constexpr float kCaretBlinkSeconds = 0.5f;

}  // namespace engine::palette
