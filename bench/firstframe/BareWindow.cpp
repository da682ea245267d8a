// SPDX-License-Identifier: MIT
// The least a program drawing through this platform does, as the floor under the game's figures:
// an SDL2 window with an OpenGL 3.3 core context (the game's attributes) that clears and presents.
// By default it presents once and waits for the window to close, so bench/peer times its first
// frame exactly as it times the games'. bench/memory runs it for some seconds, presenting at 60
// frames a second, with the mixer's device open as the game has it, or on SDL's offscreen video
// driver as a headless run has it.
//   bench_bare_window [WIDTHxHEIGHT] [--seconds S] [--mixer] [--offscreen]   (default 1280x720)
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void ClearAndPresent(SDL_Window* window) {
    glClearColor(0.1f, 0.1f, 0.12f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720;
    double seconds = 0;  // 0: present once, then wait for the window to close
    bool mixer = false, offscreen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--mixer") == 0)
            mixer = true;
        else if (std::strcmp(argv[i], "--offscreen") == 0)
            offscreen = true;
        else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr,
                         "usage: bench_bare_window [WIDTHxHEIGHT] [--seconds S] "
                         "[--mixer] [--offscreen]\n");
            return 2;
        }
    }
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (mixer ? SDL_INIT_AUDIO : 0)) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    if (mixer && Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0)
        std::fprintf(stderr, "bench_bare_window: mixer: %s\n", Mix_GetError());
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, width, height);
    ClearAndPresent(window);
    if (seconds > 0) {
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
        bool open = true;
        while (open && SDL_GetTicks() < end) {
            for (SDL_Event e; SDL_PollEvent(&e);)
                if (e.type == SDL_QUIT) open = false;
            SDL_Delay(16);
            ClearAndPresent(window);
        }
    } else {
        for (SDL_Event e; SDL_WaitEvent(&e);)
            if (e.type == SDL_QUIT) break;
    }
    if (mixer) Mix_CloseAudio();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
