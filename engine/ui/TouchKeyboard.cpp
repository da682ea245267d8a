// SPDX-License-Identifier: MIT
// The one open on-screen keyboard and its status.
#include "engine/ui/TouchKeyboard.h"

#include "engine/platform/Input.h"

namespace engine {

namespace {
// Keeps one shared slot for the open keyboard, while callers hold handles that outlive it. Open
// fills the slot and starts text input; UpdateActive turns input state into a final status and
// empties the slot.
std::shared_ptr<TouchKeyboard>& Slot() {
    static std::shared_ptr<TouchKeyboard> open;
    return open;
}
}  // namespace

std::shared_ptr<TouchKeyboard> TouchKeyboard::Open(std::string text, bool autocorrection,
                                                   bool multiline) {
    if (auto& old = Slot(); old && old->active()) old->status_ = Status::LostFocus;
    auto k = std::make_shared<TouchKeyboard>();
    k->text = std::move(text);
    k->autocorrection = autocorrection;
    k->multiline = multiline;
    Slot() = k;
    Input::StartTextInput();
    return k;
}

std::shared_ptr<TouchKeyboard> TouchKeyboard::Active() {
    auto& k = Slot();
    return k && k->active() ? k : nullptr;
}

void TouchKeyboard::UpdateActive() {
    auto& k = Slot();
    if (!k || !k->active()) return;
    // The done key wins when several of these hold in the same update.
    if (Input::keyboardDone()) {
        k->status_ = Status::Done;
    } else if (Input::backReleased()) {
        k->status_ = Status::Canceled;
        Input::StopTextInput();
    } else if (!Input::textInputActive()) {
        k->status_ = Status::LostFocus;
    }
    if (!k->active()) k.reset();
}

void TouchKeyboard::Reset() { Slot().reset(); }

void TouchKeyboard::Close() {
    if (!active()) return;
    status_ = Status::LostFocus;
    // After Reset a handle can still be Visible though the slot is empty or holds a newer
    // keyboard; closing it must not stop text input then.
    if (Slot().get() == this) {
        Slot().reset();
        Input::StopTextInput();
    }
}

}  // namespace engine
