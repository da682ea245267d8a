// SPDX-License-Identifier: MIT
// The coroutine types of the standard library under one name. The desktop's library has
// <coroutine>; the browser build's (emscripten's libc++) has them only in the coroutines TS
// header, which its compiler reads with -fcoroutines-ts. The language side is the same.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
