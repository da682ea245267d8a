/* The least a program drawing through this GL holds: an SDL2 window (or SDL's offscreen video
 * driver with "offscreen" as argument) with an OpenGL 3.3 core context as the game asks for one,
 * and the SDL2_mixer device open, clearing and presenting frames for the seconds given and
 * nothing else. bench/memory measures it as the floor under the game's own memory. (The timing
 * floor, bench/firstframe's bare window, presents once and opens no sound device.)
 *   floor [window|offscreen] [SECONDS] */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*clear_color_fn)(float, float, float, float);
typedef void (*clear_fn)(unsigned);

int main(int argc, char** argv) {
    int offscreen = argc > 1 && strcmp(argv[1], "offscreen") == 0;
    double seconds = argc > 2 ? atof(argv[2]) : 5;
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1280, 720, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "GL: %s\n", SDL_GetError());
        return 1;
    }
    if (!offscreen && Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0)
        fprintf(stderr, "mixer: %s\n", Mix_GetError());
    clear_color_fn clear_color = (clear_color_fn)SDL_GL_GetProcAddress("glClearColor");
    clear_fn clear = (clear_fn)SDL_GL_GetProcAddress("glClear");
    Uint32 end = SDL_GetTicks() + (Uint32)(seconds * 1000);
    while (SDL_GetTicks() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) end = 0;
        clear_color(0.2f, 0.5f, 0.3f, 1);
        clear(0x4100); /* colour and depth */
        SDL_GL_SwapWindow(window);
        SDL_Delay(16);
    }
    Mix_CloseAudio();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
