/* The anchor of bench/page_load.mjs: the least an Emscripten page does to
   show a first frame of the same size as wireview's screen (640x400 RGBA
   pixels put on a canvas once), then it marks the moment as wireview's
   page does (performance.mark). */
#include <emscripten.h>
#include <stdint.h>

enum { WIDTH = 640, HEIGHT = 400 };

static uint8_t pixels[WIDTH * HEIGHT * 4];

EM_JS(void, show_frame, (const uint8_t* rgba, int width, int height), {
  const canvas = document.getElementById('screen');
  const bytes = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
  performance.mark('wireview-first-frame');
});

int main(void) {
  for (int i = 0; i < WIDTH * HEIGHT; ++i) {
    pixels[4 * i + 1] = (uint8_t)(i % WIDTH < WIDTH / 2 ? 255 : 0);
    pixels[4 * i + 3] = 255;
  }
  show_frame(pixels, WIDTH, HEIGHT);
  return 0;
}
