// SPDX-License-Identifier: MIT
// A text entry: selecting it starts editing and the platform's text input (the on-screen
// keyboard on touch devices); typed text and Backspace edit it; Return, the keyboard's done key
// or selecting something else end the edit (end-of-edit event with the text). It shows its text
// through a child Text, a placeholder child while empty, and a blinking caret while editing. Typed
// text shows as typed (markup characters are not read as markup; a read-only field's text is the
// program's and keeps its markup); a one-line field longer than its box shows the end that fits,
// where the caret is, so nothing runs past the box.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Font;
class Graphic;
class Text;

class InputField : public UiComponentBase<InputField, Selectable> {
public:
    static void Describe(ComponentType<InputField>& t);

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the character limit); runs no event.
    void SetText(std::string_view text);

    // The text's and the placeholder's objects, relative to the field.
    std::string textComponent = "Text";
    std::string placeholder = "Placeholder";
    int characterLimit = 0;  // characters; 0 = none
    bool multiLine = false;  // Return starts a new line instead of ending the edit
    bool readOnly = false;
    Color caretColor = palette::kCaret;
    float caretWidth = 3;  // canvas units

    // While editing.
    bool isFocused() const { return focused_.value; }
    // Whether the last edit ended with Return or the keyboard's done key (not by leaving the field).
    bool endedWithSubmit() const { return endedWithSubmit_.value; }
    // Starts or ends editing from code (ending runs the end-of-edit event).
    void ActivateInputField();
    void DeactivateInputField();

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(const PointerEventData&) override;
    void UpdateSelected() override;
    void PrepareParts() override;
    void EmitOverlay(UiDrawContext& ctx, const RectLayout& layout, Vector2 drawShift) override;
    void OnDisable() override;

private:
    void EndEdit(bool submitted);
    bool Append(char32_t cp);
    bool RemoveLast();
    // The part of the text the child Text shows: all of it, or for one line the end that fits
    // `width` canvas units. Measured again only when the text or the width changes.
    const std::string& Shown(const Font* font, float width);

    std::string text_;
    RuntimeOnly<bool> focused_;
    RuntimeOnly<bool> endedWithSubmit_;
    RuntimeOnly<double> focusTime_;
    RuntimeOnly<Text*> textGraphic_;
    RuntimeOnly<RectTransform*> textRect_;
    RuntimeOnly<Graphic*> placeholderGraphic_;
    RuntimeOnly<bool> partsResolved_;
    RuntimeOnly<std::string> shown_;
    RuntimeOnly<std::string> shownFor_;  // the text `shown_` was cut from
    RuntimeOnly<float> shownWidth_;
    RuntimeOnly<TextLayoutResult> measure_;
};

}  // namespace engine
