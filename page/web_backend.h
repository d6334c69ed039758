// The page backend: the composed screen in the page's canvas, keys from
// the keyboard and the page's key bar, the beeper through WebAudio, the
// current directory in the browser's storage (IndexedDB), real time from
// the page's clock.
//
// The program runs as if it owned the machine; every poll and wait of the
// layer ends in one yielding call (wait), where the browser takes its
// turn: it paints, delivers events and runs the page's scripts. The
// picture is composed there too, since the browser shows nothing before.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "page/menu_keys.h"
#include "platform/machine/compose.h"
#include "platform/presentation/frame_composer.h"
#include "platform/services/backend.h"

namespace wv {

// The current directory of the program in the page.
inline constexpr const char* WEB_DIRECTORY = "/wireview";

// What became of a file the user brought into the page.
struct ImportResult {
  bool stored = false;
  std::string message;  // one sentence for the page, in its language
};
// How the page converts a drawing, as dxf2wire's --z-up and --fit[=SIZE].
struct ImportOptions {
  bool z_up = false;
  bool fit = false;
  double fit_size = 0;  // 0: fit only moves the drawing to the origin
};
// Stores the uploaded bytes at upload_path (a file outside the directory)
// into directory under the name file_name gives; the program's entry
// supplies it (it converts drawings with the converter's code).
using Importer = std::function<ImportResult(
    const std::string& upload_path, const std::string& file_name,
    const std::string& directory, const ImportOptions& options)>;

// The printable drawing of the model in memory as an SVG document, and the
// name to offer it under; the program's entry supplies it.
// three_views: the front, plan and right-side views only (the page's event
// "D" with the field "three"; the desktop's --views=three).
using DrawingMaker =
    std::function<std::string(std::string& file_name, bool three_views)>;

class WebBackend : public Backend {
 public:
  WebBackend();

  // Before the run: make WEB_DIRECTORY the current directory, filled from
  // the browser's storage; false when the storage cannot be used (the
  // directory is then in memory only).
  bool open_storage();
  // The program's words from the page's address (?args=...).
  std::string command_tail();
  // The language the page chose for the screens ("ja" or "en"; ?lang=...,
  // else the choice remembered in the browser's storage).
  std::string language();
  // The page's ?hidden=1: hidden edges dashed on the screen.
  bool hidden_lines();
  // The page's ?task=NAME: the task of exercise mode by its whole name
  // (blanks too, which a word after /Q cannot hold); "" without.
  std::string task_name();
  // The program's frame counter, for the page's hooks.
  void set_frame_counter(std::function<long()> frames) {
    frames_ = std::move(frames);
  }
  // The function-key labels of the menu in the language of the screens:
  // the key bar's buttons follow them (Japanese until set).
  void set_menu_labels(const MenuLabels& labels) { menu_labels_ = labels; }
  // How the page's imports are stored; without one an import is refused.
  void set_importer(Importer importer) { importer_ = std::move(importer); }
  // How the page's button "印刷用の図面" gets its drawing.
  void set_drawing_maker(DrawingMaker maker) {
    drawing_maker_ = std::move(maker);
  }
  // A K ("check") or H ("hand-in") in exercise mode with the model file's
  // bytes: the page sends it to its class server when it has one.
  void exercise_report(const char* kind, const std::string& bytes);
  // The run is over: tell the page; then keep serving it (storage and
  // imports) for as long as it is open.
  void program_ended(int status, bool failed);
  [[noreturn]] void serve_after_end();

  bool is_virtual() const override { return false; }
  double now_s() override;
  void pass_time(double seconds) override;
  void idle() override;
  void poll_events(std::vector<KeyEvent>& out) override;
  bool shift_down() override;
  void present(const Graphics& gfx, const TextScreen& text) override;
  void play_note(const Note& note) override;
  double queued_sound_s() override;
  void set_title(const std::string& title) override;
  void files_changed() override;

 private:
  // The one yielding call: the browser's turn for up to seconds; with
  // wake_on_input it ends early when the page has news (a key, a click,
  // a file).
  void wait(double seconds, bool wake_on_input);
  void take_page_events();
  void take_record(const std::vector<std::string>& fields);
  void push_key(const KeyEvent& key);
  void show_if_changed();
  void update_title();
  long frames() const { return frames_ ? frames_() : 0; }

  std::function<long()> frames_;
  Importer importer_;
  DrawingMaker drawing_maker_;
  double start_ms_ = 0;
  std::deque<KeyEvent> keys_;
  bool kana_mode_ = false;
  // SHIFT of the key the latest poll delivered: a press made with SHIFT
  // (on the keyboard or through the key bar) counts as SHIFT held until
  // the next poll, so the key's handler sees it whenever the SHIFT key or
  // the key bar's toggle was let go.
  bool delivered_shift_ = false;
  // The last call let time pass: the next poll holds keys back (see
  // poll_events).
  bool after_pass_time_ = false;
  bool held_back_ = false;  // the last poll held a key back
  std::string title_;

  // The screen last shown; the objects live in the layer above us.
  const Graphics* gfx_ = nullptr;
  const TextScreen* text_ = nullptr;
  bool shown_once_ = false;
  std::uint64_t shown_gfx_version_ = 0;
  std::uint64_t shown_text_version_ = 0;
  MenuLabels menu_labels_;
  unsigned menu_keys_ = ~0u;
  bool first_frame_told_ = false;
  FrameComposer composer_;
};

}  // namespace wv
