// The yardstick for the game's start-up: the least an SDL2 program does to put
// one frame on the screen. It starts SDL's video as the game's window layer does
// (software framebuffer, no GL), opens one window, presents one frame and ends.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // The Beginner window's size, times the scale the game runs at.
    const char* scaleText = std::getenv("GDK_SCALE");
    const int scale = scaleText != nullptr && std::atoi(scaleText) > 0 ? std::atoi(scaleText) : 1;
    SDL_Window* window = SDL_CreateWindow("Minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 182 * scale,
                                          231 * scale, 0);
    if (window == nullptr) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 212, 208, 200));
    SDL_UpdateWindowSurface(window);
    // Both programs end the same way the moment their frame is out, so the
    // measurement compares start-ups and nothing else.
    _exit(0);
}
