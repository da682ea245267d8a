// SPDX-License-Identifier: MIT
// The panel height that fits a text, from the text's anchors and insets.
#include "engine/ui/FitToText.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Works the layout backwards, from the height the text wants to the panel height that yields it,
// then to the sizeDelta.y that gives the panel that height. Fit looks the text up through Resolve
// on first use and keeps the pointers.
void FitToText::Describe(ComponentType<FitToText>& t) {
    t.Field("text", &FitToText::text);
    t.Field("minHeight", &FitToText::minHeight);
}

void FitToText::Resolve() {
    resolved_.value = true;
    GameObject* o = gameObject().Find(text);
    text_.value = o ? o->GetComponent<Text>() : nullptr;
    textRect_.value = o ? o->GetComponent<RectTransform>() : nullptr;
    const char* why = nullptr;
    if (!text_.value || !textRect_.value)
        why = "no text widget there";
    else if (textRect_.value->anchorMax.y <= textRect_.value->anchorMin.y)
        why = "its rectangle does not stretch with the panel's height";
    if (why) {
        Log::Error("FitToText on \"" + gameObject().Path() + "\": cannot fit \"" + text +
                   "\": " + why + "; the panel keeps its size");
        // Fit tests only text_, so clearing it also keeps Fit away from a null textRect_ and from
        // dividing by the anchor span refused above.
        text_.value = nullptr;
    }
}

void FitToText::Fit(RectTransform& panel, const Rect& parentRect, const Font& font) {
    if (!resolved_.value) Resolve();
    Text* t = text_.value;
    if (!t || !t->isActiveAndEnabled()) return;
    const RectTransform& tr = *textRect_.value;
    // Widths and heights of a rectangle inside its parent: the anchors' share plus the offset.
    const float panelWidth =
        (panel.anchorMax.x - panel.anchorMin.x) * parentRect.width + panel.sizeDelta.x;
    const float textWidth = (tr.anchorMax.x - tr.anchorMin.x) * panelWidth + tr.sizeDelta.x;
    if (textWidth <= 0) return;
    const float lines = t->PreferredHeight(font, textWidth);
    const float panelHeight =
        std::max(minHeight, (lines - tr.sizeDelta.y) / (tr.anchorMax.y - tr.anchorMin.y));
    // With panel anchors 0.25 to 0.75 in a parent 100 high, 80 becomes 80 - 50 = 30.
    panel.sizeDelta.y = panelHeight - (panel.anchorMax.y - panel.anchorMin.y) * parentRect.height;
}

}  // namespace engine
