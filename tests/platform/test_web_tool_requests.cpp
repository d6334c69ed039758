// The page's program and its tools (the converter and the drawing, loaded
// when first used) talk through bytes: what one side encodes the other
// reads back exactly, numbers to the bit, and bytes that are not such a
// message are refused rather than read as something else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "page/tool_requests.h"

namespace wv {
namespace {

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Numbers a drawing must carry unchanged: signed zero, the smallest
// subnormal, the largest finite, a value with all 17 digits.
const double AWKWARD[] = {-0.0,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max(),
                          0.1 + 0.2,
                          -123456.78901234567,
                          1e-300};

std::vector<Segment3d> awkward_segments() {
  std::vector<Segment3d> segments;
  const int n = static_cast<int>(std::size(AWKWARD));
  for (int i = 0; i < n; ++i)
    segments.push_back(
        {{AWKWARD[i], AWKWARD[(i + 1) % n], AWKWARD[(i + 2) % n]},
         {AWKWARD[(i + 3) % n], AWKWARD[(i + 4) % n], AWKWARD[(i + 5) % n]}});
  return segments;
}

std::vector<DrawingRequest> drawing_cases() {
  std::vector<DrawingRequest> cases;
  DrawingRequest plain;  // the defaults, no segments
  cases.push_back(plain);
  DrawingRequest every;
  every.options.size = SheetSize::a3;
  every.options.projection = Projection::first;
  every.options.dimensions = true;
  every.options.grid = true;
  every.options.grid_step_mm = 0.1 + 0.2;
  every.options.scale = DrawingScale{1, 5};
  // A name in UTF-8 with a stray byte and a zero byte in it.
  every.options.model_name = std::string("ｶﾀﾞｲ\xFF\0x", 14);
  every.options.date = "2026-12-21";
  every.options.lang = Lang::EN;
  every.options.iso_view = false;
  every.options.hidden = HiddenStyle::solid;
  every.segments = awkward_segments();
  cases.push_back(every);
  DrawingRequest omit = every;
  omit.options.scale.reset();
  omit.options.hidden = HiddenStyle::omit;
  omit.options.model_name.clear();
  cases.push_back(omit);
  return cases;
}

void expect_same(const DrawingRequest& want, const DrawingRequest& got) {
  const SheetOptions &a = want.options, &b = got.options;
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.projection, b.projection);
  EXPECT_EQ(a.dimensions, b.dimensions);
  EXPECT_EQ(a.grid, b.grid);
  EXPECT_TRUE(same_bits(a.grid_step_mm, b.grid_step_mm));
  EXPECT_EQ(a.scale, b.scale);
  EXPECT_EQ(a.model_name, b.model_name);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.lang, b.lang);
  EXPECT_EQ(a.iso_view, b.iso_view);
  EXPECT_EQ(a.hidden, b.hidden);
  ASSERT_EQ(want.segments.size(), got.segments.size());
  for (std::size_t i = 0; i < want.segments.size(); ++i) {
    const Point3d* w[] = {&want.segments[i].a, &want.segments[i].b};
    const Point3d* g[] = {&got.segments[i].a, &got.segments[i].b};
    for (int end = 0; end < 2; ++end) {
      EXPECT_TRUE(same_bits(w[end]->x, g[end]->x)) << i;
      EXPECT_TRUE(same_bits(w[end]->y, g[end]->y)) << i;
      EXPECT_TRUE(same_bits(w[end]->z, g[end]->z)) << i;
    }
  }
}

TEST(WebToolRequests, DrawingRequestsReadBackExactly) {
  for (const DrawingRequest& request : drawing_cases()) {
    DrawingRequest got;
    // What the reader starts from must not show through.
    got.options.scale = DrawingScale{2, 1};
    got.segments.resize(3);
    ASSERT_TRUE(decode_request(encode_request(request), got));
    expect_same(request, got);
  }
}

TEST(WebToolRequests, ConvertRequestsAndAnswersReadBackExactly) {
  ConvertRequest request;
  request.source_path = "/upload/1";
  request.dest_path = "/wireview/ﾊｳｽ";
  request.source_bytes = std::string("0\r\nSECTION\r\n\0\xFF", 15);
  request.z_up = true;
  request.fit = true;
  request.fit_size = 0.1 + 0.2;
  ConvertRequest got;
  ASSERT_TRUE(decode_request(encode_request(request), got));
  EXPECT_EQ(got.source_path, request.source_path);
  EXPECT_EQ(got.dest_path, request.dest_path);
  EXPECT_TRUE(got.source_read);
  EXPECT_EQ(got.source_bytes, request.source_bytes);
  EXPECT_TRUE(got.z_up);
  EXPECT_TRUE(got.fit);
  EXPECT_TRUE(same_bits(got.fit_size, request.fit_size));

  for (const ConvertOutcome outcome :
       {ConvertOutcome::converted, ConvertOutcome::failed,
        ConvertOutcome::not_started}) {
    ConvertAnswer answer;
    answer.outcome = outcome;
    answer.reason = "Cannot read /upload/1";
    answer.model_bytes = std::string("1 2 3\n\0", 7);
    answer.segments = 5'000'000'000ULL;  // more than 32 bits
    answer.duplicates = 1;
    answer.passed_over = 2;
    ConvertAnswer back;
    ASSERT_TRUE(decode_answer(encode_answer(answer), back));
    EXPECT_EQ(back.outcome, outcome);
    EXPECT_EQ(back.reason, answer.reason);
    EXPECT_EQ(back.model_bytes, answer.model_bytes);
    EXPECT_EQ(back.segments, answer.segments);
    EXPECT_EQ(back.duplicates, 1u);
    EXPECT_EQ(back.passed_over, 2u);
  }
}

TEST(WebToolRequests, CutOrLengthenedMessagesAreRefused) {
  const std::string drawing = encode_request(drawing_cases()[1]);
  ConvertAnswer answer;
  answer.outcome = ConvertOutcome::converted;
  answer.model_bytes = "1 2 3 4 5 6\n";
  const std::string converted = encode_answer(answer);
  for (std::size_t cut = 0; cut < drawing.size(); ++cut) {
    DrawingRequest r;
    EXPECT_FALSE(decode_request(drawing.substr(0, cut), r)) << cut;
  }
  for (std::size_t cut = 0; cut < converted.size(); ++cut) {
    ConvertAnswer a;
    EXPECT_FALSE(decode_answer(converted.substr(0, cut), a)) << cut;
  }
  DrawingRequest r;
  EXPECT_FALSE(decode_request(drawing + '\0', r));
  ConvertAnswer a;
  EXPECT_FALSE(decode_answer(converted + '\0', a));
}

TEST(WebToolRequests, UnknownChoicesAreRefused) {
  // The first byte of a drawing request is the sheet size, of an answer
  // its outcome: a value past the last one is no message.
  std::string drawing = encode_request(DrawingRequest{});
  drawing[0] = 7;
  DrawingRequest r;
  EXPECT_FALSE(decode_request(drawing, r));
  std::string converted = encode_answer(ConvertAnswer{});
  converted[0] = 3;
  ConvertAnswer a;
  EXPECT_FALSE(decode_answer(converted, a));
}

}  // namespace
}  // namespace wv
