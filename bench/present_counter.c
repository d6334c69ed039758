/* Counts the window's presents for bench/window_idle.py, loaded with
 * LD_PRELOAD in front of SDL2: every SDL_RenderPresent, and among them the
 * new frames, the presents that follow a texture update (SDL_UpdateTexture
 * or SDL_LockTexture since the previous present). The two counters are the
 * first 16 bytes of the file named by WV_PRESENT_COUNTS, mapped shared, so
 * that the benchmark reads them while the program runs without a system
 * call on the program's side.
 *
 *   cc -shared -fPIC -O2 -o present_counter.so present_counter.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counts; /* [0] presents, [1] new frames */
static int updated;

static void map_counts(void) {
  const char* path = getenv("WV_PRESENT_COUNTS");
  if (!path) return;
  int fd = open(path, O_RDWR);
  if (fd < 0) return;
  void* p = mmap(NULL, 16, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p != MAP_FAILED) counts = p;
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) {
    real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    map_counts();
  }
  real(renderer);
  if (counts) {
    counts[0]++;
    if (updated) counts[1]++;
  }
  updated = 0;
}

int SDL_UpdateTexture(void* texture, const void* rect, const void* pixels,
                      int pitch) {
  static int (*real)(void*, const void*, const void*, int);
  if (!real)
    real = (int (*)(void*, const void*, const void*, int))dlsym(
        RTLD_NEXT, "SDL_UpdateTexture");
  updated = 1;
  return real(texture, rect, pixels, pitch);
}

int SDL_LockTexture(void* texture, const void* rect, void** pixels,
                    int* pitch) {
  static int (*real)(void*, const void*, void**, int*);
  if (!real)
    real = (int (*)(void*, const void*, void**, int*))dlsym(RTLD_NEXT,
                                                            "SDL_LockTexture");
  updated = 1;
  return real(texture, rect, pixels, pitch);
}
