// SPDX-License-Identifier: MIT
// Work done beside the frames: loading and making content that a frame should not wait for. On
// the desktop each piece runs on a thread of its own; the browser build has no threads (a page
// that is not cross-origin isolated cannot share memory with a worker), so there the work runs
// at once, in the caller, and its future is ready when it is handed back. Callers treat both
// the same: they poll or wait on the future.
#pragma once

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

// True where work handed to RunBeside really runs beside the caller.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

template <class Work>
auto RunBeside(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>>> {
    using Result = std::invoke_result_t<std::decay_t<Work>>;
    if constexpr (kThreadsAvailable) {
        return std::async(std::launch::async, std::forward<Work>(work));
    } else {
        std::promise<Result> done;
        if constexpr (std::is_void_v<Result>) {
            work();
            done.set_value();
        } else {
            done.set_value(work());
        }
        return done.get_future();
    }
}

// Starts `work` on `worker` where threads exist; runs it to its end now where they do not (the
// thread is then left unjoinable).
template <class Work>
void StartBeside(std::thread& worker, Work&& work) {
    if constexpr (kThreadsAvailable)
        worker = std::thread(std::forward<Work>(work));
    else
        work();
}

}  // namespace engine
