// SPDX-License-Identifier: MIT
// The on-screen keyboard, opened through the platform's text input (SDL shows it on touch
// devices; on a desktop it only turns typed text on). A handle tells how the player left it: done
// with the done key (or Return), cancelled with the back key, or still open. UiSystem updates the
// open keyboard's status once per frame, before the widgets see the frame's typed text.
#pragma once

#include <memory>
#include <string>

namespace engine {

class TouchKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    // Opens the keyboard (replacing any open one, which loses focus) and returns its handle.
    // `autocorrection` and `multiline` are hints platforms may ignore.
    static std::shared_ptr<TouchKeyboard> Open(std::string text = {}, bool autocorrection = false,
                                               bool multiline = false);
    // The keyboard opened last, while it is open; nullptr otherwise.
    static std::shared_ptr<TouchKeyboard> Active();
    // Called by UiSystem each frame: done key, back key, or text input stopped elsewhere.
    static void UpdateActive();
    // Forgets every keyboard (a scene change).
    static void Reset();

    Status status() const { return status_; }
    bool done() const { return status_ == Status::Done; }
    bool active() const { return status_ == Status::Visible; }
    void Close();

    std::string text;
    bool autocorrection = false;
    bool multiline = false;

private:
    Status status_ = Status::Visible;
};

}  // namespace engine
