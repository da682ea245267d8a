// SPDX-License-Identifier: MIT
/* Preloaded into a game by bench/peer: wraps SDL_GL_SwapWindow and writes one line per presented
 * frame, "<wall ns> <process CPU ns>", to the file named by PEER_FRAMES. The first line is
 * written before the game's first swap, with the process's start time (PEER_T0, wall ns, set by
 * the script just before exec) in place of a frame. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*swap_fn)(void*);

static FILE* out;
static swap_fn real_swap;

static long long ns(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void SDL_GL_SwapWindow(void* window) {
    if (!real_swap) {
        real_swap = (swap_fn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
        const char* path = getenv("PEER_FRAMES");
        const char* t0 = getenv("PEER_T0");
        out = path ? fopen(path, "w") : NULL;
        if (out) fprintf(out, "%s 0\n", t0 ? t0 : "0");
    }
    if (real_swap) real_swap(window);
    if (out) {
        fprintf(out, "%lld %lld\n", ns(CLOCK_REALTIME), ns(CLOCK_PROCESS_CPUTIME_ID));
        fflush(out);
    }
}
