/* The anchor of bench/window_startup.py: the least an SDL2 program does to
 * show a picture, as wireview's window does it (a window of 1280 x 800,
 * the software renderer without OpenGL behind the window's surface, one
 * texture of 640 x 400 scaled by 2), then waits for its end.
 *
 *   cc -O2 -o minimal_sdl_window minimal_sdl_window.c $(pkg-config --cflags
 * --libs sdl2)
 */
#include <SDL.h>
#include <stdint.h>
#include <string.h>

enum { WIDTH = 640, HEIGHT = 400, SCALE = 2 };

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, WIDTH * SCALE,
                                        HEIGHT * SCALE, 0);
  if (!window) return 1;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                        SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
  if (!texture) return 1;
  static uint32_t pixels[WIDTH * HEIGHT];
  for (int i = 0; i < WIDTH * HEIGHT; ++i)
    pixels[i] = (i / WIDTH) % 16 < 8 ? 0xFFFFFF : 0;
  SDL_UpdateTexture(texture, NULL, pixels, WIDTH * 4);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, NULL, NULL);
  SDL_RenderPresent(renderer);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_Quit();
  return 0;
}
