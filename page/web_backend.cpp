#include "page/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "page/menu_keys.h"
#include "page/model_names.h"
#include "page/web_keys.h"

// The page copies the class's models under the names the import takes.
extern "C" EMSCRIPTEN_KEEPALIVE int wv_model_name_ok(const char* name) {
  return wv::classify_model_name(name) == wv::NameProblem::NONE ? 1 : 0;
}

// The page's side: Module.wvPage, defined by wireview-page.js. Texts come
// back on the heap (malloc'd UTF-8, or null when empty), numbers as doubles.

// clang-format off
EM_JS(void, page_attach, (), {
  Module.wvPage.attach(FS, (name) => {
    const size = lengthBytesUTF8(name) + 1;
    const text = _malloc(size);
    stringToUTF8(name, text, size);
    const ok = _wv_model_name_ok(text);
    _free(text);
    return ok !== 0;
  });
});
EM_ASYNC_JS(int, page_open_storage, (const char* directory), {
  return (await Module.wvPage.openStorage(UTF8ToString(directory))) ? 1 : 0;
});
EM_JS(char*, page_text, (int which), {
  const text = which === 0   ? Module.wvPage.commandTail()
               : which === 2 ? Module.wvPage.language()
               : which === 3 ? Module.wvPage.hiddenLines()
               : which === 4 ? Module.wvPage.taskName()
                             : Module.wvPage.takeEvents();
  if (!text) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const heap = _malloc(size);
  stringToUTF8(text, heap, size);
  return heap;
});
EM_ASYNC_JS(void, page_wait, (double ms, int wake_on_input), {
  await Module.wvPage.wait(ms, wake_on_input !== 0);
});
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_JS(int, page_shift_held, (), { return Module.wvPage.shiftHeld() ? 1 : 0; });
EM_JS(void, page_show_screen, (const unsigned char* rgba, int size), {
  Module.wvPage.showScreen(HEAPU8.subarray(rgba, rgba + size));
});
EM_JS(void, page_shown_text, (const char* text), {
  Module.wvPage.shownText(UTF8ToString(text));
});
EM_JS(void, page_menu_keys, (unsigned keys), {
  Module.wvPage.menuKeys(keys);
});
EM_JS(void, page_first_frame, (), { Module.wvPage.firstFrame(); });
EM_JS(void, page_frames, (double frames), { Module.wvPage.frames(frames); });
EM_JS(void, page_idled, (), { Module.wvPage.idled(); });
EM_JS(void, page_key_delivered, (const char* step, double frame), {
  Module.wvPage.keyDelivered(UTF8ToString(step), frame);
});
EM_JS(void, page_title, (const char* title, int kana), {
  Module.wvPage.title(UTF8ToString(title), kana !== 0);
});
EM_JS(void, page_play_note, (double frequency_hz, double duration_s), {
  Module.wvPage.playNote(frequency_hz, duration_s);
});
EM_JS(double, page_queued_sound_s, (), { return Module.wvPage.queuedSound(); });
EM_JS(void, page_files_changed, (), { Module.wvPage.filesChanged(); });
EM_JS(void, page_sync, (int idle), { Module.wvPage.sync(idle !== 0); });
EM_JS(void, page_imported, (const char* message, int stored), {
  Module.wvPage.imported(UTF8ToString(message), stored !== 0);
});
EM_JS(void, page_drawing, (const char* svg, const char* name), {
  Module.wvPage.drawing(UTF8ToString(svg), UTF8ToString(name));
});
EM_JS(void, page_exercise_report,
      (const char* kind, const unsigned char* bytes, int size), {
  Module.wvPage.exerciseReport(UTF8ToString(kind), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, page_ended, (int status, int failed), {
  Module.wvPage.ended(status, failed !== 0);
});
// clang-format on

namespace wv {

void WebBackend::exercise_report(const char* kind, const std::string& bytes) {
  page_exercise_report(kind,
                       reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<int>(bytes.size()));
}

namespace {

// How long an idle program gives the browser at a time; news from the page
// ends the wait at once.
constexpr double IDLE_WAIT_S = 0.02;
// After the run the page is only served now and then.
constexpr double ENDED_WAIT_S = 0.1;
// A wait that ends this close to its deadline is not continued.
constexpr double WAIT_SLACK_S = 0.0005;
// Key presses kept between two polls; the keyboard buffer behind them
// holds fewer anyway.
constexpr std::size_t MAX_PENDING_KEYS = 64;
constexpr const char* WINDOW_TITLE = "wireview";
// The largest size --fit takes (as dxf2wire's command line).
constexpr double MAX_FIT_SIZE = 1e30;
// Separators of the page's event records.
constexpr char FIELD_SEPARATOR = '\x1f';
constexpr char RECORD_SEPARATOR = '\x1e';

std::string take_page_text(int which) {
  std::unique_ptr<char, decltype(&std::free)> text(page_text(which),
                                                   &std::free);
  return text ? std::string(text.get()) : std::string();
}

// Flags of a key record: one letter each.
bool has_flag(const std::string& flags, char flag) {
  return flags.find(flag) != std::string::npos;
}

// The canvas's pixels: bytes R, G, B, A, read as little-endian words.
std::array<std::uint32_t, 8> rgba_palette() {
  std::array<std::uint32_t, 8> palette{};
  for (int c = 0; c < 8; ++c) {
    const Rgb rgb = palette_colour(c);
    palette[c] = 0xFF000000u | std::uint32_t{rgb.b} << 16 |
                 std::uint32_t{rgb.g} << 8 | rgb.r;
  }
  return palette;
}

}  // namespace

WebBackend::WebBackend()
    : start_ms_(page_now_ms()),
      menu_labels_(japanese_menu_labels()),
      composer_(rgba_palette()) {
  page_attach();
}

bool WebBackend::open_storage() { return page_open_storage(WEB_DIRECTORY); }

std::string WebBackend::command_tail() { return take_page_text(0); }

std::string WebBackend::language() { return take_page_text(2); }

bool WebBackend::hidden_lines() { return take_page_text(3) == "1"; }

std::string WebBackend::task_name() { return take_page_text(4); }

// --- time -------------------------------------------------------------------

double WebBackend::now_s() { return (page_now_ms() - start_ms_) / 1000; }

void WebBackend::wait(double seconds, bool wake_on_input) {
  show_if_changed();
  page_wait(std::max(0.0, seconds) * 1000, wake_on_input ? 1 : 0);
}

void WebBackend::pass_time(double seconds) {
  const double deadline = now_s() + std::max(0.0, seconds);
  page_sync(0);
  do {
    wait(deadline - now_s(), false);
  } while (now_s() < deadline - WAIT_SLACK_S);
  after_pass_time_ = true;
}

void WebBackend::idle() {
  page_idled();
  page_sync(1);
  take_page_events();
  if (!keys_.empty()) return;
  wait(IDLE_WAIT_S, true);
}

// --- events -----------------------------------------------------------------

void WebBackend::take_page_events() {
  const std::string text = take_page_text(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(RECORD_SEPARATOR, start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    std::size_t field = start;
    while (true) {
      std::size_t stop = text.find(FIELD_SEPARATOR, field);
      if (stop == std::string::npos || stop > end) stop = end;
      fields.push_back(text.substr(field, stop - field));
      if (stop == end) break;
      field = stop + 1;
    }
    take_record(fields);
    start = end + 1;
  }
}

// K code key flags: a key press. B number shift: a button of the key bar.
// I path name zup fit size: a file the user imported, its bytes at path,
// with the page's import options (1 or 0, 1 or 0, a size or empty). D: the page
// asks for the printable drawing.
void WebBackend::take_record(const std::vector<std::string>& fields) {
  if (fields.empty()) return;
  const std::string& kind = fields[0];
  if (kind == "K" && fields.size() == 4) {
    WebKey key;
    key.code = fields[1];
    key.key = fields[2];
    const std::string& flags = fields[3];
    key.shift = has_flag(flags, 's');
    key.caps = has_flag(flags, 'c');
    key.ctrl = has_flag(flags, 'C');
    key.alt = has_flag(flags, 'a');
    key.meta = has_flag(flags, 'm');
    key.altgraph = has_flag(flags, 'g');
    key.repeat = has_flag(flags, 'r');
    if (is_kana_lock_key(key)) {
      if (!key.repeat) {
        kana_mode_ = !kana_mode_;
        update_title();
      }
      return;
    }
    if (auto event = translate_web_key(key, kana_mode_)) push_key(*event);
  } else if (kind == "B" && fields.size() == 3) {
    const int number = std::atoi(fields[1].c_str());
    if ((number >= 1 && number <= 10) ||
        number == static_cast<int>(KeyNumber::STOP))
      push_key(KeyEvent{number, 0, fields[2] == "1"});
  } else if (kind == "I" && fields.size() == 6) {
    ImportOptions options;
    options.z_up = fields[3] == "1";
    options.fit = fields[4] == "1";
    options.fit_size = std::strtod(fields[5].c_str(), nullptr);
    if (!(options.fit_size > 0 && options.fit_size <= MAX_FIT_SIZE))
      options.fit_size = 0;
    ImportResult result;
    if (importer_)
      result = importer_(fields[1], fields[2], WEB_DIRECTORY, options);
    std::remove(fields[1].c_str());
    if (result.stored) page_files_changed();
    page_imported(result.message.c_str(), result.stored ? 1 : 0);
  } else if (kind == "D" && (fields.size() == 1 || fields.size() == 2)) {
    std::string name, svg;
    const bool three_views = fields.size() == 2 && fields[1] == "three";
    if (drawing_maker_) svg = drawing_maker_(name, three_views);
    page_drawing(svg.c_str(), name.c_str());
  }
}

void WebBackend::push_key(const KeyEvent& key) {
  if (keys_.size() < MAX_PENDING_KEYS) keys_.push_back(key);
}

// One key a poll: SHIFT with it then means this key (see delivered_shift_).
void WebBackend::poll_events(std::vector<KeyEvent>& out) {
  take_page_events();
  delivered_shift_ = false;
  // The frame delay lets time pass, then polls, and the frame is drawn and
  // shown after it. A key is handed over only from the next poll on, the
  // one after the frame is shown: so a key pressed during an animation acts
  // at the same point as a key-script step released after that frame, and a
  // recorded run replays exactly with the headless program. A key is held
  // back once only, so a loop that does nothing but wait still gets it.
  const bool hold_back = after_pass_time_ && !held_back_ && !keys_.empty();
  after_pass_time_ = false;
  held_back_ = hold_back;
  if (!keys_.empty() && !hold_back) {
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    delivered_shift_ = key.shift;
    out.push_back(key);
    page_key_delivered(script_step_name(key).c_str(),
                       static_cast<double>(frames()));
  }
  page_frames(static_cast<double>(frames()));
}

bool WebBackend::shift_down() {
  return delivered_shift_ || page_shift_held() != 0;
}

// --- picture ----------------------------------------------------------------

void WebBackend::present(const Graphics& gfx, const TextScreen& text) {
  gfx_ = &gfx;
  text_ = &text;
}

void WebBackend::show_if_changed() {
  if (!gfx_) return;
  // Only what shows counts (the same text written again is no change);
  // the composer writes the canvas's RGBA bytes directly.
  const bool text_changed =
      !shown_once_ || text_->content_version() != shown_text_version_;
  if (text_changed || gfx_->version() != shown_gfx_version_) {
    composer_.update(*gfx_, *text_);
    page_show_screen(reinterpret_cast<const std::uint8_t*>(composer_.pixels()),
                     SCREEN_WIDTH * SCREEN_HEIGHT * 4);
    shown_gfx_version_ = gfx_->version();
    shown_text_version_ = text_->content_version();
    shown_once_ = true;
  }
  if (text_changed) {
    std::string rows;
    for (int row = 1; row <= TEXT_ROWS; ++row) {
      if (row > 1) rows += '\n';
      rows += text_->row_text(row);
    }
    page_shown_text(rows.c_str());
    const unsigned keys = shown_function_keys(*text_, menu_labels_);
    if (keys != menu_keys_) page_menu_keys(keys);
    menu_keys_ = keys;
  }
  page_frames(static_cast<double>(frames()));
  if (!first_frame_told_ && frames() >= 1) {
    first_frame_told_ = true;
    page_first_frame();
  }
}

// --- sound, title, files ----------------------------------------------------

void WebBackend::play_note(const Note& note) {
  page_play_note(note.frequency_hz, note.duration_s);
}

double WebBackend::queued_sound_s() { return page_queued_sound_s(); }

void WebBackend::set_title(const std::string& title) {
  title_ = title;
  update_title();
}

// "wireview - NAME", with a note while kana mode is on (the PC-98 shows it
// by the lamp of its kana key).
void WebBackend::update_title() {
  std::string text = WINDOW_TITLE;
  if (!title_.empty()) text += " - " + title_;
  if (kana_mode_) text += " [カナ]";
  page_title(text.c_str(), kana_mode_ ? 1 : 0);
}

void WebBackend::files_changed() { page_files_changed(); }

// --- the end ----------------------------------------------------------------

void WebBackend::program_ended(int status, bool failed) {
  show_if_changed();
  page_ended(status, failed ? 1 : 0);
}

void WebBackend::serve_after_end() {
  while (true) {
    take_page_events();
    keys_.clear();  // nobody reads them any more
    page_sync(1);
    wait(ENDED_WAIT_S, true);
  }
}

}  // namespace wv
