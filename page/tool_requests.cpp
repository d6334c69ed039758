/*
 * Turns the requests and answers of the tools into flat bytes and back. Each encode function
 * appends its fields through a Writer, and the matching decode function takes them off the front
 * with a Reader in the same order. No field names or types are stored, so the two lists must
 * change together. Decoding stops at the first field that does not fit and also fails when bytes
 * are left over.
 */
#include "page/tool_requests.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace wv {
namespace {

// Fields one after the other: numbers as their bytes, texts with their
// length before them.
class Writer {
 public:
  template <typename T>
  void put(const T& value) {
    // Copying raw bytes is only valid for such types; a string must go through put_text.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const char*>(&value);
    bytes_.append(p, sizeof value);
  }
  void put_text(std::string_view text) {
    // The length is 64 bits wide whatever size_t is: "ab" takes ten bytes, eight for the length 2
    // and two for the text.
    put(static_cast<std::uint64_t>(text.size()));
    bytes_.append(text);
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads fields off the front of a view it does not own, so the bytes must outlive it. A getter
// that fails leaves its output argument as it was.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes_.size() < sizeof value) return false;
    // Fields are packed without padding, so a double may start at an odd offset after a flag;
    // memcpy copes with that where a cast pointer would not.
    std::memcpy(&value, bytes_.data(), sizeof value);
    bytes_.remove_prefix(sizeof value);
    return true;
  }
  bool get_bool(bool& value) {
    std::uint8_t byte = 0;
    if (!get(byte) || byte > 1) return false;
    value = byte == 1;
    return true;
  }
  template <typename E>
  bool get_enum(E& value, std::uint8_t last) {
    std::uint8_t byte = 0;
    // Accepts 0 to last, which relies on the enumerators having no gaps.
    if (!get(byte) || byte > last) return false;
    value = static_cast<E>(byte);
    return true;
  }
  bool get_text(std::string& text) {
    std::uint64_t size = 0;
    // Compared before the cast to size_t, so a huge length cannot be cut down to one that seems to
    // fit.
    if (!get(size) || size > bytes_.size()) return false;
    text.assign(bytes_.substr(0, static_cast<std::size_t>(size)));
    bytes_.remove_prefix(static_cast<std::size_t>(size));
    return true;
  }
  bool at_end() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

void put_flag(Writer& w, bool flag) {
  w.put(static_cast<std::uint8_t>(flag ? 1 : 0));
}
template <typename E>
void put_enum(Writer& w, E value) {
  w.put(static_cast<std::uint8_t>(value));
}

// The highest value get_enum lets through for each enum; an enumerator added after one of these is
// refused until its constant follows.
constexpr std::uint8_t LAST_OUTCOME =
    static_cast<std::uint8_t>(ConvertOutcome::not_started);
constexpr std::uint8_t LAST_SIZE = static_cast<std::uint8_t>(SheetSize::a3);
constexpr std::uint8_t LAST_PROJECTION =
    static_cast<std::uint8_t>(Projection::first);
constexpr std::uint8_t LAST_LANG = static_cast<std::uint8_t>(Lang::EN);
constexpr std::uint8_t LAST_HIDDEN =
    static_cast<std::uint8_t>(HiddenStyle::solid);
constexpr std::size_t SEGMENT_BYTES = sizeof(Segment3d);

}  // namespace

std::string encode_request(const ConvertRequest& r) {
  Writer w;
  w.put_text(r.source_path);
  w.put_text(r.dest_path);
  put_flag(w, r.source_read);
  w.put_text(r.source_bytes);
  put_flag(w, r.z_up);
  put_flag(w, r.fit);
  w.put(r.fit_size);
  return w.take();
}

bool decode_request(std::string_view bytes, ConvertRequest& r) {
  Reader in(bytes);
  return in.get_text(r.source_path) && in.get_text(r.dest_path) &&
         in.get_bool(r.source_read) && in.get_text(r.source_bytes) &&
         in.get_bool(r.z_up) && in.get_bool(r.fit) && in.get(r.fit_size) &&
         in.at_end();
}

std::string encode_answer(const ConvertAnswer& a) {
  Writer w;
  put_enum(w, a.outcome);
  w.put_text(a.reason);
  w.put_text(a.model_bytes);
  w.put(a.segments);
  w.put(a.duplicates);
  w.put(a.passed_over);
  return w.take();
}

bool decode_answer(std::string_view bytes, ConvertAnswer& a) {
  Reader in(bytes);
  return in.get_enum(a.outcome, LAST_OUTCOME) && in.get_text(a.reason) &&
         in.get_text(a.model_bytes) && in.get(a.segments) &&
         in.get(a.duplicates) && in.get(a.passed_over) && in.at_end();
}

std::string encode_request(const DrawingRequest& r) {
  const SheetOptions& o = r.options;
  Writer w;
  put_enum(w, o.size);
  put_enum(w, o.projection);
  put_flag(w, o.dimensions);
  put_flag(w, o.grid);
  w.put(o.grid_step_mm);
  put_flag(w, o.scale.has_value());
  // Written even without a scale, so the fields after it keep their place; the flag before it
  // tells the reader whether it counts.
  const DrawingScale scale = o.scale.value_or(DrawingScale{});
  w.put(scale.paper);
  w.put(scale.model);
  w.put_text(o.model_name);
  w.put_text(o.date);
  put_enum(w, o.lang);
  put_flag(w, o.iso_view);
  put_enum(w, o.hidden);
  // The segments travel as one text of raw bytes, so its length counts bytes, not segments.
  std::string segments(r.segments.size() * SEGMENT_BYTES, '\0');
  if (!r.segments.empty())
    std::memcpy(segments.data(), r.segments.data(), segments.size());
  w.put_text(segments);
  return w.take();
}

bool decode_request(std::string_view bytes, DrawingRequest& r) {
  SheetOptions& o = r.options;
  Reader in(bytes);
  bool has_scale = false;
  DrawingScale scale;
  std::string segments;
  if (!(in.get_enum(o.size, LAST_SIZE) &&
        in.get_enum(o.projection, LAST_PROJECTION) &&
        in.get_bool(o.dimensions) && in.get_bool(o.grid) &&
        in.get(o.grid_step_mm) && in.get_bool(has_scale) &&
        in.get(scale.paper) && in.get(scale.model) &&
        in.get_text(o.model_name) && in.get_text(o.date) &&
        in.get_enum(o.lang, LAST_LANG) && in.get_bool(o.iso_view) &&
        in.get_enum(o.hidden, LAST_HIDDEN) && in.get_text(segments) &&
        in.at_end() && segments.size() % SEGMENT_BYTES == 0))
    return false;
  // The caller's options may already hold a scale, so its absence has to be set too.
  if (has_scale)
    o.scale = scale;
  else
    o.scale.reset();
  r.segments.resize(segments.size() / SEGMENT_BYTES);
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!segments.empty())
    std::memcpy(r.segments.data(), segments.data(), segments.size());
  return true;
}

}  // namespace wv
