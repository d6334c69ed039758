/* Counts the window's presents for bench/window_idle.py, loaded with
 * LD_PRELOAD in front of SDL2: every SDL_RenderPresent, and among them the
 * new frames, the presents that follow a texture update (SDL_UpdateTexture
 * or SDL_LockTexture since the previous present), and the times
 * (CLOCK_MONOTONIC, nanoseconds) of the first present and of the first new
 * frame. The four numbers are the first 32 bytes of the file named by
 * WV_PRESENT_COUNTS, mapped shared, so that the benchmarks read them while
 * the program runs without a system call on the program's side.
 *
 *   cc -shared -fPIC -O2 -o present_counter.so present_counter.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

/* [0] presents, [1] new frames, [2] time of the first present, [3] time
 * of the first new frame */
static volatile uint64_t* counts;
static int updated;

static void map_counts(void) {
  const char* path = getenv("WV_PRESENT_COUNTS");
  if (!path) return;
  int fd = open(path, O_RDWR);
  if (fd < 0) return;
  void* p = mmap(NULL, 32, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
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
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ns = (uint64_t)now.tv_sec * 1000000000u + now.tv_nsec;
    if (counts[0]++ == 0) counts[2] = ns;
    if (updated && counts[1]++ == 0) counts[3] = ns;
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
