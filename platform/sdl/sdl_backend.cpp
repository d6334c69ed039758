#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/machine/compose.h"
#include "platform/machine/sjis.h"
#include "platform/presentation/frame_composer.h"
#include "platform/recording/png_writer.h"
#include "platform/sdl/beeper.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/picture_layout.h"
#include "platform/sdl/sharp_scaler.h"
#include "platform/sdl/x11_errors.h"

namespace wv {
namespace {

constexpr int MAX_SCALE = 16;
// How long --scale=fit waits for the window manager to tell the size of
// the window's frame: steps of a few milliseconds, a tenth of a second in
// all (with no window manager there is no frame to wait for).
constexpr int FRAME_WAIT_STEPS = 10;
constexpr int FRAME_WAIT_STEP_MS = 10;
// What F12 says stays this long over the bottom row, in the cells and the
// colour of a message there (reverse yellow: the bar itself is white).
constexpr double NOTICE_S = 3;
constexpr int NOTICE_ROW = 25;
constexpr int NOTICE_CELLS = 40;
constexpr int NOTICE_COLOUR = 14;
// A sleep wakes up late. Rather than spinning the processor through the
// last stretch of a wait, the lateness of one wait is taken off the next
// one when that follows straight after (as frame delays do), so a run of
// frame delays keeps its pace on average; at most this much is carried.
constexpr double MAX_CARRY_S = 0.005;
// Waits further apart than this are not one run.
constexpr double CARRY_GAP_S = 0.1;
constexpr double PUMP_INTERVAL_S = 0.001;
// How long an idle main loop gives the processor away at a time. Any host
// event (a key, the window closed or uncovered) ends the wait at once, and
// a picture waiting to be shown shortens it; each wake-up costs a round of
// polls, so an idle program wakes only ten times a second.
constexpr int IDLE_WAIT_MS = 100;
// Key presses kept between two polls; the keyboard buffer behind them
// holds fewer anyway.
constexpr std::size_t MAX_PENDING_KEYS = 64;
constexpr const char* WINDOW_TITLE = "wireview";

// Start SDL's video on a real display. SDL falls back to drivers that show
// nothing (offscreen, dummy); those are taken only when SDL_VIDEODRIVER asks
// for them. Wayland is not tried without a session to connect to (its
// library complains on the terminal otherwise).
bool init_video(std::string& error) {
  if (const char* forced = SDL_getenv("SDL_VIDEODRIVER"); forced && *forced) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  const bool wayland_session =
      SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("XDG_RUNTIME_DIR");
  error =
      SDL_getenv("DISPLAY") ? "no display" : "no display (DISPLAY is not set)";
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !wayland_session) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const SdlOptions& options) : options_(options) {}
  ~SdlBackend() override;

  bool open(std::string& error);

  bool is_virtual() const override { return false; }
  double now_s() override;
  void pass_time(double seconds) override;
  void idle() override;
  void poll_events(std::vector<KeyEvent>& out) override;
  bool shift_down() override;
  void present(const Graphics& gfx, const TextScreen& text) override;
  void play_note(const Note& note) override { beeper_.play(note); }
  double queued_sound_s() override { return beeper_.queued_s(); }
  bool quit_requested() override { return quit_; }
  void set_title(const std::string& title) override;

 private:
  void pump();
  void handle(const SDL_Event& e);
  void handle_key_down(const SDL_KeyboardEvent& key);
  void push_key(const KeyEvent& key);
  bool screen_changed() const;
  // Seconds until a pending picture may be shown: 0 now, < 0 none pending.
  double present_due_in_s();
  void present_if_due();
  void show(bool compose);
  bool create_picture_texture(std::string& error);
  void fit_frame_into(const SDL_Rect& usable, int& window_w, int& window_h);
  bool fits_picture() const;
  void draw_whole(const PictureLayout& layout, const PixelRect& changed);
  bool draw_fitted(const PictureLayout& layout, int out_w, int out_h,
                   const PixelRect& changed);
  void drop_fitted();
  void update_title();
  void toggle_fullscreen();
  void save_screenshot();
  void say_notice(const std::string& text);
  void expire_notice();
  const TextScreen& text_to_show();

  SdlOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the 640 x 400 picture
  // The composed picture not yet sent to texture_ (the fitted picture was
  // drawn instead).
  bool texture_stale_ = false;
  // At a fractional scale: the whole window, the picture scaled sharp
  // into it by scaler_ and black around it; SDL copies it as it is.
  SDL_Texture* fitted_ = nullptr;
  int fitted_w_ = 0, fitted_h_ = 0;
  PictureLayout fitted_layout_;
  SharpScaler scaler_;
  std::uint32_t black_ = 0;  // the window's pixel value of black
  std::unique_ptr<FrameComposer> composer_;
  SdlBeeper beeper_;
  Uint64 start_counter_ = 0;
  double counter_hz_ = 1;
  double refresh_interval_s_ = 1.0 / 60;
  double carry_s_ = 0;  // how late the last wait ended
  double last_wait_end_s_ = -1;
  double last_pump_s_ = -1;

  std::vector<KeyEvent> pending_;
  bool quit_ = false;
  bool kana_mode_ = false;
  std::string title_;
  int next_screenshot_ = 1;
  // What F12 said, shown over row 25 until notice_until_s_; the program's
  // own text plane is not touched, so the row comes back as it was.
  std::string notice_;
  double notice_until_s_ = 0;
  TextScreen noticed_text_;
  int windowed_w_ = 0, windowed_h_ = 0;  // the size before full screen

  // The screen last shown; the objects live in the layer above us.
  const Graphics* gfx_ = nullptr;
  const TextScreen* text_ = nullptr;
  bool shown_once_ = false;
  bool exposed_ = false;  // the window needs its picture again
  std::uint64_t shown_gfx_version_ = 0;
  std::uint64_t shown_text_version_ = 0;
  double last_present_s_ = -1;
  // The window as last presented: its output size and whether the picture
  // was fitted.
  bool presented_ = false;
  int presented_w_ = 0, presented_h_ = 0;
  bool presented_fitted_ = false;
};

SdlBackend::~SdlBackend() {
  beeper_.close();
  drop_fitted();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool SdlBackend::open(std::string& error) {
  start_counter_ = SDL_GetPerformanceCounter();
  counter_hz_ = static_cast<double>(SDL_GetPerformanceFrequency());
  // Before SDL's video: it keeps the handler it finds for its own end.
  pass_over_late_window_messages();
  if (!init_video(error)) return false;
  // A modeller left on the screen should not keep the screen saver away.
  SDL_EnableScreenSaver();

  int scale = std::clamp(options_.scale, 1, MAX_SCALE);
  int window_w = SCREEN_WIDTH * scale, window_h = SCREEN_HEIGHT * scale;
  // The room there is: the desktop less its panels for a window, the
  // whole screen in full screen.
  SDL_Rect usable{}, screen{};
  const bool have_usable = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  const bool have_screen = SDL_GetDisplayBounds(0, &screen) == 0;
  if (options_.fit && have_usable) {
    // As large as the desktop allows, the picture's shape kept.
    const PictureLayout layout = fit_layout(usable.w, usable.h);
    window_w = std::max(SCREEN_WIDTH, layout.w);
    window_h = std::max(SCREEN_HEIGHT, layout.h);
  } else if (!options_.fit) {
    const SDL_Rect& room = options_.fullscreen ? screen : usable;
    if (options_.fullscreen ? have_screen : have_usable) {
      const int fits = std::max(1, largest_whole_scale(room.w, room.h));
      // A scale the screen cannot show is said, not quietly taken down:
      // the default too (full screen fits the picture unless a scale is
      // given).
      if (scale > fits && (options_.scale_given || !options_.fullscreen))
        std::fprintf(stderr,
                     "wireview: %s--scale=%d does not fit the screen (%d x %d "
                     "%s); using --scale=%d (--scale=fit fills the screen)\n",
                     options_.scale_given ? "" : "the default ", scale, room.w,
                     room.h, options_.fullscreen ? "in fullscreen" : "usable",
                     fits);
      if (!have_usable) usable = room;
      const int window_fits =
          std::max(1, largest_whole_scale(usable.w, usable.h));
      scale = std::min(scale, window_fits);
      window_w = SCREEN_WIDTH * scale;
      window_h = SCREEN_HEIGHT * scale;
    }
  }
  // The window's pixels are sent with shared memory, not through OpenGL
  // (SDL would otherwise open an OpenGL context just to decide).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  int create_w = window_w, create_h = window_h;
  if (options_.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Opened at the screen's size, so that it covers the screen even where
    // no window manager makes it full screen.
    if (have_screen) {
      create_w = screen.w;
      create_h = screen.h;
    }
  }
  window_ = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, create_w, create_h, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_HEIGHT);
  if (options_.fit && !options_.fullscreen && have_usable)
    fit_frame_into(usable, window_w, window_h);
  // The size to go back to when full screen ends.
  windowed_w_ = window_w;
  windowed_h_ = window_h;

  // Drawn by the processor: the picture is small and changes a few dozen
  // times a second at most, so this costs about a millisecond a frame
  // and starts at once (an OpenGL context takes a tenth of a second).
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  if (!create_picture_texture(error)) return false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);

  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
      mode.refresh_rate >= 30 && mode.refresh_rate <= 500)
    refresh_interval_s_ = 1.0 / mode.refresh_rate;

  // The audio device is opened once the first picture is up.
  if (options_.mute) beeper_.silence();
  return true;
}

// --scale=fit under a window manager: the window's outer frame (title bar
// and borders included), not only its inside, within the usable area, so
// that no row of the picture is below the screen's edge.
void SdlBackend::fit_frame_into(const SDL_Rect& usable, int& window_w,
                                int& window_h) {
  int top = 0, left = 0, bottom = 0, right = 0;
  // The window manager tells the frame's size once it has framed the
  // window; without one there is no frame.
  for (int i = 0; i < FRAME_WAIT_STEPS; ++i) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
      return;
    if (top + left + bottom + right > 0) break;
    SDL_Delay(FRAME_WAIT_STEP_MS);
  }
  if (top + left + bottom + right == 0) return;
  const PictureLayout layout =
      fit_layout(usable.w - left - right, usable.h - top - bottom);
  window_w = std::max(SCREEN_WIDTH, layout.w);
  window_h = std::max(SCREEN_HEIGHT, layout.h);
  SDL_SetWindowSize(window_, window_w, window_h);
  // The window manager places the frame's outer corner where the window
  // is put (the usual gravity of X11 window managers, which SDL passes
  // on): the frame goes to the usable area's corner.
  SDL_SetWindowPosition(window_, usable.x, usable.y);
}

// --- time -------------------------------------------------------------------

double SdlBackend::now_s() {
  return static_cast<double>(SDL_GetPerformanceCounter() - start_counter_) /
         counter_hz_;
}

void SdlBackend::pass_time(double seconds) {
  seconds = std::max(0.0, seconds);
  const double start = now_s();
  double credit = 0;
  if (last_wait_end_s_ >= 0 && start - last_wait_end_s_ < CARRY_GAP_S)
    credit = std::min(carry_s_, seconds);
  const double deadline = start + seconds - credit;
  carry_s_ -= credit;
  while (true) {
    pump();
    present_if_due();
    if (quit_) break;
    const double now = now_s();
    if (now >= deadline) break;
    // Wake up for the deadline, or earlier for a picture waiting to be shown.
    double wake = deadline;
    const double due = present_due_in_s();
    if (due >= 0) wake = std::min(wake, now + due);
    std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
  }
  const double end = now_s();
  carry_s_ = std::min(MAX_CARRY_S, carry_s_ + std::max(0.0, end - deadline));
  last_wait_end_s_ = end;
}

void SdlBackend::idle() {
  pump();
  present_if_due();
  if (quit_ || !pending_.empty()) return;
  int wait_ms = IDLE_WAIT_MS;
  double due = present_due_in_s();
  if (due >= 0)
    wait_ms = std::clamp(static_cast<int>(due * 1000) + 1, 1, wait_ms);
  SDL_WaitEventTimeout(nullptr, wait_ms);
}

// --- events -----------------------------------------------------------------

// Take the host's events. Asking the display server costs a few system
// calls, and the layer above polls often, so it is asked at most once a
// millisecond; events already fetched are always taken.
void SdlBackend::pump() {
  expire_notice();
  const double now = now_s();
  if (now - last_pump_s_ >= PUMP_INTERVAL_S) {
    SDL_PumpEvents();
    last_pump_s_ = now;
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    handle(e);
}

void SdlBackend::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        exposed_ = true;
      break;
    case SDL_KEYDOWN:
      handle_key_down(e.key);
      break;
    case SDL_TEXTINPUT: {
      bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
      if (auto key = translate_text(e.text.text, kana_mode_, shift))
        push_key(*key);
      break;
    }
    default:
      break;
  }
}

void SdlBackend::handle_key_down(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& sym = key.keysym;
  // Keys for the host, not for the program.
  if ((sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER) &&
      (sym.mod & KMOD_ALT)) {
    if (!key.repeat) toggle_fullscreen();
    return;
  }
  if (sym.sym == SDLK_F12) {
    if (!key.repeat) save_screenshot();
    return;
  }
  if (is_kana_lock_key(sym)) {
    if (!key.repeat) {
      kana_mode_ = !kana_mode_;
      update_title();
    }
    return;
  }
  if (auto event = translate_key_down(key, kana_mode_)) push_key(*event);
}

void SdlBackend::push_key(const KeyEvent& key) {
  if (pending_.size() < MAX_PENDING_KEYS) pending_.push_back(key);
}

void SdlBackend::poll_events(std::vector<KeyEvent>& out) {
  pump();
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

bool SdlBackend::shift_down() {
  pump();
  return (SDL_GetModState() & KMOD_SHIFT) != 0;
}

// --- picture ----------------------------------------------------------------

void SdlBackend::present(const Graphics& gfx, const TextScreen& text) {
  gfx_ = &gfx;
  text_ = &text;
  present_if_due();
}

bool SdlBackend::screen_changed() const {
  // Only what shows counts: the same text written again, a cursor moved
  // or a colour chosen is no reason to present.
  return !shown_once_ || gfx_->version() != shown_gfx_version_ ||
         text_->content_version() != shown_text_version_;
}

double SdlBackend::present_due_in_s() {
  if (!gfx_ || (!exposed_ && !screen_changed())) return -1;
  if (last_present_s_ < 0) return 0;
  return std::max(0.0, last_present_s_ + refresh_interval_s_ - now_s());
}

void SdlBackend::present_if_due() {
  if (present_due_in_s() != 0) return;
  show(screen_changed());
}

// The picture's texture in the window's own pixel format when that is a
// 32-bit one (the composer writes it directly, nothing is converted on the
// way), else XRGB8888.
bool SdlBackend::create_picture_texture(std::string& error) {
  Uint32 format = SDL_GetWindowPixelFormat(window_);
  // Eight bits a channel, each in a byte of its own: the fitted picture
  // blends the channels byte by byte.
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(format) != 4 ||
      SDL_ISPIXELFORMAT_INDEXED(format) || SDL_ISPIXELFORMAT_FOURCC(format) ||
      SDL_PIXELLAYOUT(format) != SDL_PACKEDLAYOUT_8888)
    format = SDL_PIXELFORMAT_RGB888;
  texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                               SCREEN_WIDTH, SCREEN_HEIGHT);
  SDL_PixelFormat* pixel_format = SDL_AllocFormat(format);
  if (!texture_ || !pixel_format) {
    error = SDL_GetError();
    if (pixel_format) SDL_FreeFormat(pixel_format);
    return false;
  }
  std::array<std::uint32_t, 8> palette{};
  for (int c = 0; c < 8; ++c) {
    const Rgb rgb = palette_colour(c);
    palette[c] = SDL_MapRGB(pixel_format, rgb.r, rgb.g, rgb.b);
  }
  SDL_FreeFormat(pixel_format);
  black_ = palette[0];
  composer_ = std::make_unique<FrameComposer>(palette);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

// Fitted: --scale=fit, or full screen without --scale=N.
bool SdlBackend::fits_picture() const {
  if (options_.fit) return true;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  return full && !options_.scale_given;
}

// A whole scale: SDL draws the picture with nearest neighbour, black
// around it.
void SdlBackend::draw_whole(const PictureLayout& layout,
                            const PixelRect& changed) {
  drop_fitted();
  PixelRect send = changed;
  if (texture_stale_) send = PixelRect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  texture_stale_ = false;
  if (!send.empty()) {
    const SDL_Rect rect{send.x, send.y, send.w, send.h};
    SDL_UpdateTexture(texture_, &rect,
                      composer_->pixels() +
                          static_cast<std::size_t>(send.y) * SCREEN_WIDTH +
                          send.x,
                      FrameComposer::PITCH_BYTES);
  }
  const SDL_Rect target{layout.x, layout.y, layout.w, layout.h};
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
}

// A fractional scale, drawn sharp: the look of the sharp-bilinear filters
// of emulators (nearest neighbour up to the next whole factor, then
// filtered linearly down), so lines stay crisp and no pixel comes out
// wider than its neighbours. The scaler writes it straight into a texture
// of the window's size, only where the picture changed, and SDL copies
// that texture as it is. False when there is no such texture.
bool SdlBackend::draw_fitted(const PictureLayout& layout, int out_w, int out_h,
                             const PixelRect& changed) {
  const bool same_layout =
      fitted_ && fitted_w_ == out_w && fitted_h_ == out_h &&
      fitted_layout_.x == layout.x && fitted_layout_.y == layout.y &&
      fitted_layout_.w == layout.w && fitted_layout_.h == layout.h &&
      fitted_layout_.prescale == layout.prescale;
  if (!same_layout) {
    drop_fitted();
    Uint32 format = SDL_PIXELFORMAT_RGB888;
    SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr);
    fitted_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                out_w, out_h);
    if (!fitted_) return false;
    SDL_SetTextureBlendMode(fitted_, SDL_BLENDMODE_NONE);
    fitted_w_ = out_w;
    fitted_h_ = out_h;
    fitted_layout_ = layout;
    scaler_.set_size(SCREEN_WIDTH, SCREEN_HEIGHT, layout.w, layout.h,
                     layout.prescale);
  }
  // texture_ is behind from now on.
  texture_stale_ = texture_stale_ || !changed.empty();
  const PixelRect part =
      same_layout ? scaler_.affected(changed)
                  : PixelRect{0, 0, scaler_.dst_w(), scaler_.dst_h()};
  if (!part.empty()) {
    // A new texture is written whole: its borders are made black.
    const SDL_Rect rect =
        same_layout
            ? SDL_Rect{layout.x + part.x, layout.y + part.y, part.w, part.h}
            : SDL_Rect{0, 0, out_w, out_h};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(fitted_, &rect, &locked, &pitch) != 0) {
      drop_fitted();
      return false;
    }
    auto* pixels = static_cast<std::uint32_t*>(locked);
    const int pitch_px = pitch / 4;
    if (!same_layout) {
      for (int y = 0; y < out_h; ++y)
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * pitch_px, out_w,
                    black_);
      pixels += static_cast<std::ptrdiff_t>(layout.y) * pitch_px + layout.x;
    }
    scaler_.scale(composer_->pixels(), SCREEN_WIDTH, part, pixels, pitch_px);
    SDL_UnlockTexture(fitted_);
  }
  SDL_RenderCopy(renderer_, fitted_, nullptr, nullptr);
  return true;
}

void SdlBackend::drop_fitted() {
  if (fitted_) SDL_DestroyTexture(fitted_);
  fitted_ = nullptr;
}

// Compose what changed and show it. A screen whose cells came back to
// what is shown (a label printed and blanked again between two frames
// moves the content version) is no new picture: the window is presented
// only when a pixel of it changed, it lost its picture, or its size or
// layout is another one.
void SdlBackend::show(bool compose) {
  PixelRect changed;
  if (compose) {
    changed = composer_->update(*gfx_, text_to_show());
    shown_gfx_version_ = gfx_->version();
    shown_text_version_ = text_->content_version();
    shown_once_ = true;
  }
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const bool fitted = fits_picture();
  if (changed.empty() && !exposed_ && presented_ && out_w == presented_w_ &&
      out_h == presented_h_ && fitted == presented_fitted_)
    return;
  exposed_ = false;
  presented_ = true;
  presented_w_ = out_w;
  presented_h_ = out_h;
  presented_fitted_ = fitted;
  const PictureLayout layout =
      fitted ? fit_layout(out_w, out_h) : whole_layout(out_w, out_h);
  if (layout.whole_scale > 0 || !draw_fitted(layout, out_w, out_h, changed))
    draw_whole(layout, changed);
  SDL_RenderPresent(renderer_);
  last_present_s_ = now_s();
  if (!beeper_.opened()) {
    std::string audio_error;
    if (!beeper_.open(audio_error))
      std::fprintf(stderr, "wireview: no sound: %s\n", audio_error.c_str());
  }
}

void SdlBackend::set_title(const std::string& title) {
  title_ = title;
  update_title();
}

// "wireview - NAME", with a note while kana mode is on (the PC-98 shows it
// by the lamp of its kana key).
void SdlBackend::update_title() {
  std::string text = WINDOW_TITLE;
  if (!title_.empty()) text += " - " + title_;
  if (kana_mode_) text += options_.kana_note;
  SDL_SetWindowTitle(window_, text.c_str());
}

// Back in a window, the window gets its old size again: without a window
// manager SDL would keep the size of the full screen.
void SdlBackend::toggle_fullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && windowed_w_ > 0)
    SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  exposed_ = true;
}

// The composed screen as wireview-NNNN.png in the current directory, with
// the first number not yet taken; the bottom row says which file it wrote
// or why it could not (no partial file is left).
void SdlBackend::save_screenshot() {
  if (!gfx_) return;
  char name[32];
  do {
    std::snprintf(name, sizeof name, "wireview-%04d.png", next_screenshot_++);
  } while (std::filesystem::exists(name));
  RgbImage image;
  compose_screen(*gfx_, *text_, image);
  errno = 0;
  if (write_png(name, image)) {
    std::string text = options_.screenshot_written;
    const std::size_t at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, name);
    say_notice(text);
    return;
  }
  const int err = errno;
  std::remove(name);
  std::fprintf(stderr, "wireview: cannot write %s: %s\n", name,
               std::strerror(err != 0 ? err : EIO));
  if (err == ENOSPC || err == EDQUOT)
    say_notice(options_.screenshot_disk_full);
  else if (err == EACCES || err == EPERM || err == EROFS)
    say_notice(options_.screenshot_protected);
  else
    say_notice(options_.screenshot_failed);
}

void SdlBackend::say_notice(const std::string& text) {
  notice_ = text;
  const int cells = text_cells(notice_);
  if (cells < NOTICE_CELLS) notice_ += std::string(NOTICE_CELLS - cells, ' ');
  notice_until_s_ = now_s() + NOTICE_S;
  // Composed and shown again at the next chance, the notice included.
  shown_text_version_ = ~std::uint64_t{0};
  exposed_ = true;
}

void SdlBackend::expire_notice() {
  if (notice_.empty() || now_s() < notice_until_s_) return;
  notice_.clear();
  shown_text_version_ = ~std::uint64_t{0};
  exposed_ = true;
}

const TextScreen& SdlBackend::text_to_show() {
  if (notice_.empty()) return *text_;
  noticed_text_ = *text_;
  noticed_text_.text_locate(NOTICE_ROW, 1);
  noticed_text_.text_color(NOTICE_COLOUR);
  noticed_text_.text_print(notice_);
  return noticed_text_;
}

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(const SdlOptions& options,
                                          std::string& error) {
  auto backend = std::make_unique<SdlBackend>(options);
  if (!backend->open(error)) return nullptr;
  return backend;
}

}  // namespace wv
