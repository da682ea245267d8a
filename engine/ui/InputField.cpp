// SPDX-License-Identifier: MIT
// Editing, showing the text and drawing the caret.
#include "engine/ui/InputField.h"
#include "engine/scene/Scene.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Edits text at its end while the field has focus, shows it in another object's Text and draws a
// blinking caret. Selection, a click or code start the focus through ActivateInputField; EndEdit
// stops it and tells listeners, while OnDisable stops it silently. UpdateSelected applies the
// input, PrepareParts copies the result to the Text and finds the parts that EmitOverlay needs to
// place the caret. Times are unscaled, and are 0 while no clock is bound.
double UnscaledNow() { return Time::Bound() ? Time::Bound()->UnscaledTime() : 0.0; }

// Counts the bytes that start a character, skipping UTF-8 continuation bytes (10xxxxxx), so "é"
// with its two bytes counts once.
size_t CountCharacters(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void InputField::Describe(ComponentType<InputField>& t) {
    DescribeSelectable(t);
    t.Field("text", &InputField::text_);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("multiLine", &InputField::multiLine);
    t.Field("readOnly", &InputField::readOnly);
    t.Field("caretColor", &InputField::caretColor);
    t.Field("caretWidth", &InputField::caretWidth);
}

// Copies whole characters until the limit, so the cut does not split one: with a limit of 3,
// "añbc" becomes "añb", four bytes long. Listeners of onValueChanged are not called from here.
void InputField::SetText(std::string_view text) {
    text_.clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        DecodeUtf8(text, i);
        if (characterLimit > 0 && CountCharacters(text_) >= size_t(characterLimit)) break;
        text_.append(text.substr(start, i - start));
    }
}

bool InputField::Append(char32_t cp) {
    // Control characters are refused, except a line break in a multi-line field. The result tells
    // the caller whether the text changed.
    if (cp < 0x20 || cp == 0x7F) {
        if (!(multiLine && cp == '\n')) return false;
    }
    if (characterLimit > 0 && CountCharacters(text_) >= size_t(characterLimit)) return false;
    AppendUtf8(cp, text_);
    return true;
}

bool InputField::RemoveLast() {
    if (text_.empty()) return false;
    // Steps back over continuation bytes to the character's first byte, so a backspace never
    // leaves half a character behind.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    return true;
}

void InputField::ActivateInputField() {
    if (focused_.value || readOnly || !IsInteractable()) return;
    // Focus is set before the selection below, so an OnSelect coming from SetSelected returns at
    // the first test and does not start again.
    focused_.value = true;
    endedWithSubmit_.value = false;
    focusTime_.value = UnscaledNow();
    Input::StartTextInput();
    // Typed text goes to the selected control: a field started from code takes the selection.
    if (UiSystem* ui = System<UiSystem>(); ui && ui->selectedObject() != &gameObject())
        ui->SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
    if (focused_.value) EndEdit(false);
}

void InputField::EndEdit(bool submitted) {
    // The state is settled before listeners run: one that calls DeactivateInputField finds no
    // focus and does not end the edit twice.
    focused_.value = false;
    endedWithSubmit_.value = submitted;
    Input::StopTextInput();
    std::string copy = text_;  // a listener may change the field
    onEndEdit.Invoke(copy);
}

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::UpdateSelected() {
    if (!focused_.value) return;
    bool changed = false;
    std::string_view typed = Input::text();
    for (size_t i = 0; i < typed.size();) changed |= Append(DecodeUtf8(typed, i));
    // Backspaces arrive as a count, so they apply after all the text typed in the same frame.
    for (int n = Input::backspaceCount(); n > 0; --n) changed |= RemoveLast();
    if (changed) {
        focusTime_.value = UnscaledNow();  // the caret stays lit while typing
        std::string copy = text_;
        onValueChanged.Invoke(copy);
        // A listener may have ended the edit, and a Return in this frame must not then submit it.
        if (!focused_.value) return;
    }
    bool returnKey = Input::submitPressed();
    // In a multi-line field Return adds a line. The early return keeps the same key press from
    // reaching the keyboardDone test and ending the edit.
    if (multiLine && returnKey) {
        if (Append('\n')) onValueChanged.Invoke(std::string(text_));
        return;
    }
    // A desktop's Return also counts as the keyboard's done key.
    if (returnKey || Input::keyboardDone()) {
        EndEdit(true);
        // Leaving the field lets the next tap select it afresh (and run its select triggers).
        if (UiSystem* ui = System<UiSystem>()) ui->ReleaseSelection(gameObject());
    }
}

void InputField::PrepareParts() {
    if (!partsResolved_.value) {
        partsResolved_.value = true;
        if (RectTransform* rt = FindPart(textComponent, "text")) {
            textRect_.value = rt;
            textGraphic_.value = rt->gameObject().GetComponent<Text>();
            if (!textGraphic_.value)
                Log::Error("Input field on \"" + gameObject().Path() + "\": \"" + textComponent +
                           "\" has no Text");
            // What the player types is shown as typed (a read-only field shows the program's
            // own text, markup and all), and one line stays one line.
            if (Text* t = textGraphic_.value) {
                if (!readOnly) t->SetRichText(false);
                if (!multiLine) t->SetWrap(false);
            }
        }
        if (!placeholder.empty()) {
            GameObject* p = gameObject().Find(placeholder);
            placeholderGraphic_.value = p ? p->GetComponent<Graphic>() : nullptr;
        }
    }
    if (Text* t = textGraphic_.value) {
        const UiSystem* ui = System<UiSystem>();
        // The box as the last layout left it: a resize shows its new cut a frame later.
        float width = textRect_.value ? textRect_.value->layout().rect.width : 0;
        t->SetText(Shown(ui ? ui->font() : nullptr, width - caretWidth));
    }
    if (Graphic* p = placeholderGraphic_.value) p->SetHiddenByControl(!text_.empty());
}

const std::string& InputField::Shown(const Font* font, float width) {
    if (multiLine || !font || !(width > 0) || !textGraphic_.value) return text_;
    if (shownFor_.value == text_ && shownWidth_.value == width) return shown_.value;
    shownFor_.value = text_;
    shownWidth_.value = width;
    TextLayoutSettings settings;
    settings.fontSize = textGraphic_.value->fontSize();
    settings.alignment = TextAnchor::MiddleLeft;
    settings.wrap = false;
    settings.richText = false;
    const Rect box{0, 0, width, 1e6f};
    // Drops characters from the front, one at a time, until the rest fits.
    size_t from = 0;
    while (from < text_.size()) {
        std::string_view rest = std::string_view(text_).substr(from);
        LayOutText(*font, rest, settings, box, measure_.value);
        if (measure_.value.extent.x <= width) break;
        DecodeUtf8(text_, from);
    }
    shown_.value = text_.substr(from);
    return shown_.value;
}

void InputField::EmitOverlay(UiDrawContext& ctx, const RectLayout& layout, Vector2 drawShift) {
    if (!focused_.value || !ctx.font || !textGraphic_.value || !textRect_.value) return;
    // On for the first half of each second, counted from the last key.
    double phase =
        std::fmod(ctx.unscaledTime - focusTime_.value, 2.0 * palette::kCaretBlinkSeconds);
    // The caret shows for kCaretBlinkSeconds and hides for as long. Typing moves focusTime_
    // forward, which restarts the lit part.
    if (phase >= palette::kCaretBlinkSeconds) return;
    const RectLayout& tl = textRect_.value->layout();
    const TextLayoutResult& laid = textGraphic_.value->EnsureLayout(*ctx.font, tl.rect);
    // The caret stands just right of the last character and spans the line: with ascent 12 and
    // descent -4 it starts 4 below the pen and is 16 high. It is in the text's coordinates, hence
    // the text's own toScreen below.
    Rect caret{laid.endPen.x + 1, laid.endPen.y + laid.descent, caretWidth,
               laid.ascent - laid.descent};
    Color c = caretColor;
    c.a *= layout.alpha;
    const SpriteRegion& white = ctx.atlas.White();
    ctx.mesh.AddSprite(Affine2::Translate(drawShift) * tl.toScreen, caret, white, c);
}

void InputField::OnDisable() {
    // Ends the focus without onEndEdit. Clearing it before the base handler means that an
    // OnDeselect from there would find nothing to end.
    if (focused_.value) {
        focused_.value = false;
        Input::StopTextInput();
    }
    Selectable::OnDisable();
}

}  // namespace engine
