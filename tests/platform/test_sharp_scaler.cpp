// The sharp scaler against the long way round: the source made
// prescale x prescale a pixel with nearest neighbour, then that picture
// filtered linearly down (each output pixel sampled at its middle), in
// floating point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/picture_layout.h"
#include "platform/sdl/sharp_scaler.h"

namespace wv {
namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  // For a reference: the pixels that mix two source pixels or more.
  std::vector<bool> mixed;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * w + x];
  }
};

Image random_image(int w, int h, unsigned seed) {
  // The eight colours of the screen, as the window's pixels carry them,
  // and now and then any value (every byte is a channel).
  static const std::uint32_t colours[] = {0x000000, 0x0000FF, 0xFF0000,
                                          0xFF00FF, 0x00FF00, 0x00FFFF,
                                          0xFFFF00, 0xFFFFFF};
  std::mt19937 random(seed);
  Image image{
      w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h), {}};
  for (auto& p : image.pixels)
    p = random() % 5 == 0 ? static_cast<std::uint32_t>(random())
                          : colours[random() % 8];
  return image;
}

// The source pixel under a prescaled pixel (held at the ends).
long source_of(long prescaled, int p, int size) {
  return std::clamp(prescaled, 0L, static_cast<long>(size) * p - 1) / p;
}

// Channel k of the prescaled picture, position x, y.
double prescaled_channel(const Image& src, int p, long x, long y, int k) {
  return (src.at(static_cast<int>(source_of(x, p, src.w)),
                 static_cast<int>(source_of(y, p, src.h))) >>
          (8 * k)) &
         0xFF;
}

// The reference: bilinear sampling of the prescaled picture at each output
// pixel's middle, channel by channel.
Image reference(const Image& src, int dst_w, int dst_h, int p) {
  Image out{dst_w, dst_h,
            std::vector<std::uint32_t>(static_cast<std::size_t>(dst_w) * dst_h),
            std::vector<bool>(static_cast<std::size_t>(dst_w) * dst_h)};
  const double rx = static_cast<double>(src.w) * p / dst_w;
  const double ry = static_cast<double>(src.h) * p / dst_h;
  for (int y = 0; y < dst_h; ++y) {
    const double v = (y + 0.5) * ry - 0.5;
    const long y0 = static_cast<long>(std::floor(v));
    const double fy = v - y0;
    for (int x = 0; x < dst_w; ++x) {
      const double u = (x + 0.5) * rx - 0.5;
      const long x0 = static_cast<long>(std::floor(u));
      const double fx = u - x0;
      std::uint32_t pixel = 0;
      for (int k = 0; k < 4; ++k) {
        const double top = prescaled_channel(src, p, x0, y0, k) * (1 - fx) +
                           prescaled_channel(src, p, x0 + 1, y0, k) * fx;
        const double bottom =
            prescaled_channel(src, p, x0, y0 + 1, k) * (1 - fx) +
            prescaled_channel(src, p, x0 + 1, y0 + 1, k) * fx;
        const double c = top * (1 - fy) + bottom * fy;
        pixel |= static_cast<std::uint32_t>(std::lround(c)) << (8 * k);
      }
      out.pixels[static_cast<std::size_t>(y) * dst_w + x] = pixel;
      const bool mixed_x =
          fx > 0 && source_of(x0, p, src.w) != source_of(x0 + 1, p, src.w);
      const bool mixed_y =
          fy > 0 && source_of(y0, p, src.h) != source_of(y0 + 1, p, src.h);
      out.mixed[static_cast<std::size_t>(y) * dst_w + x] = mixed_x || mixed_y;
    }
  }
  return out;
}

Image scaled(SharpScaler& scaler, const Image& src) {
  Image out{scaler.dst_w(),
            scaler.dst_h(),
            std::vector<std::uint32_t>(
                static_cast<std::size_t>(scaler.dst_w()) * scaler.dst_h()),
            {}};
  scaler.scale(src.pixels.data(), src.w, {0, 0, out.w, out.h},
               out.pixels.data(), out.w);
  return out;
}

int channel_difference(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int k = 0; k < 4; ++k)
    worst = std::max(worst, std::abs(static_cast<int>((a >> (8 * k)) & 0xFF) -
                                     static_cast<int>((b >> (8 * k)) & 0xFF)));
  return worst;
}

struct SizeCase {
  int src_w, src_h, dst_w, dst_h, prescale;
};

const SizeCase SIZES[] = {
    // The screens fit mode meets: a projector (1.6), a laptop (1.92),
    // full HD (2.7), and the window tests' 2.1875 and 1.75.
    {640, 400, 1024, 640, 2},
    {640, 400, 1229, 768, 2},
    {640, 400, 1728, 1080, 3},
    {640, 400, 1400, 875, 3},
    {640, 400, 1120, 700, 2},
    // Small pictures: scales just above one and just below a whole one,
    // large ones, a prescale above the next whole factor, and the two
    // sides scaled differently.
    {16, 10, 17, 11, 2},
    {16, 10, 31, 19, 2},
    {16, 10, 33, 21, 3},
    {16, 10, 165, 103, 11},
    {16, 10, 40, 25, 4},
    {7, 5, 23, 9, 4},
    {1, 1, 5, 3, 5},
};

TEST(SharpScaler, LooksLikePrescaledThenFilteredLinearly) {
  for (const SizeCase& c : SIZES) {
    SCOPED_TRACE(std::to_string(c.src_w) + "x" + std::to_string(c.src_h) +
                 " -> " + std::to_string(c.dst_w) + "x" +
                 std::to_string(c.dst_h) + " through " +
                 std::to_string(c.prescale));
    const Image src = random_image(c.src_w, c.src_h, 7);
    SharpScaler scaler;
    scaler.set_size(c.src_w, c.src_h, c.dst_w, c.dst_h, c.prescale);
    ASSERT_EQ(scaler.dst_w(), c.dst_w);
    ASSERT_EQ(scaler.dst_h(), c.dst_h);
    const Image got = scaled(scaler, src);
    const Image want = reference(src, c.dst_w, c.dst_h, c.prescale);
    int off = 0;
    for (int y = 0; y < c.dst_h; ++y) {
      for (int x = 0; x < c.dst_w; ++x) {
        const std::uint32_t g = got.at(x, y), w = want.at(x, y);
        // The weights are in 256ths and the two directions are rounded
        // one after the other: two levels at most, and nothing where the
        // reference shows a source pixel unblended.
        const int d = channel_difference(g, w);
        const bool mixed =
            want.mixed[static_cast<std::size_t>(y) * c.dst_w + x];
        if (d > 2 || (!mixed && d > 0)) {
          if (++off <= 5)
            ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << g
                          << " against " << w;
        }
      }
    }
    EXPECT_EQ(off, 0);
  }
}

// Along a row and down a column, output pixels go through the source in
// order, from its first pixel to its last, and each edge between two
// source pixels is blended over one output pixel at most.
TEST(SharpScaler, EdgesAreBlendedOverOnePixelAtMost) {
  for (const SizeCase& c : SIZES) {
    for (bool across : {true, false}) {
      const int src = across ? c.src_w : c.src_h;
      const int dst = across ? c.dst_w : c.dst_h;
      SCOPED_TRACE(std::to_string(src) + " -> " + std::to_string(dst));
      const auto taps = SharpScaler::taps(src, dst, c.prescale);
      ASSERT_EQ(static_cast<int>(taps.size()), dst);
      std::vector<int> blends(static_cast<std::size_t>(src), 0);
      int previous = 0;
      for (const auto& t : taps) {
        EXPECT_GE(t.index, previous);
        EXPECT_LT(t.index + (t.weight ? 1 : 0), src);
        EXPECT_GE(t.weight, 0);
        EXPECT_LT(t.weight, 256);
        if (t.weight) ++blends[static_cast<std::size_t>(t.index)];
        previous = t.index;
      }
      for (int i = 0; i < src; ++i)
        EXPECT_LE(blends[static_cast<std::size_t>(i)], 1) << "edge " << i;
      EXPECT_EQ(taps.front().index, 0);
      EXPECT_EQ(taps.back().index, src - 1);
    }
  }
}

// A prescale below the scale would blur the edges: it is taken up to the
// scale.
TEST(SharpScaler, PrescaleBelowTheScaleIsRaised) {
  const Image src = random_image(16, 10, 5);
  SharpScaler low, raised;
  low.set_size(16, 10, 40, 25, 2);
  raised.set_size(16, 10, 40, 25, 3);
  EXPECT_EQ(scaled(low, src).pixels, scaled(raised, src).pixels);
}

// The fit layouts scale the picture sharp at the middle of every source
// pixel: the screen shows the pixel's own colour there. (Below a scale of
// about 1.75 a source pixel may cover no output pixel whole, and the
// linear filter this look comes from blends it at its middle too.)
TEST(SharpScaler, PixelMiddlesShowTheirOwnColour) {
  for (const auto& [w, h] : {std::pair{1366, 768},
                             {1920, 1080},
                             {1400, 900},
                             {1300, 700},
                             {1280, 1024},
                             {2560, 1440},
                             {3840, 2160}}) {
    const PictureLayout layout = fit_layout(w, h);
    if (layout.whole_scale) continue;
    for (bool across : {true, false}) {
      const int src = across ? 640 : 400;
      const int dst = across ? layout.w : layout.h;
      const auto taps = SharpScaler::taps(src, dst, layout.prescale);
      for (int i = 0; i < src; ++i) {
        const auto middle = static_cast<std::size_t>((i + 0.5) * dst / src);
        const auto& t = taps[middle];
        // A blend with weight below 8/256 is within the window tests'
        // eight levels.
        const bool own = (t.index == i && t.weight < 8) ||
                         (t.index == i - 1 && t.weight > 248);
        EXPECT_TRUE(own) << w << "x" << h << (across ? " column " : " row ")
                         << i << ": " << t.index << " + " << t.weight;
      }
    }
  }
}

// A changed part scaled again on its own gives what scaling the whole
// changed picture gives.
TEST(SharpScaler, ChangedPartScaledAloneMatchesTheWhole) {
  const PixelRect changes[] = {
      {0, 0, 640, 400},  {0, 0, 1, 1},     {639, 399, 1, 1}, {8, 16, 8, 16},
      {100, 37, 3, 200}, {320, 0, 1, 400}, {0, 200, 640, 1},
  };
  for (const SizeCase& c : {SIZES[0], SIZES[2], SIZES[4]}) {
    SharpScaler scaler;
    scaler.set_size(c.src_w, c.src_h, c.dst_w, c.dst_h, c.prescale);
    for (const PixelRect& change : changes) {
      SCOPED_TRACE(std::to_string(c.dst_w) + " change at " +
                   std::to_string(change.x) + ", " + std::to_string(change.y));
      Image src = random_image(c.src_w, c.src_h, 1);
      Image out = scaled(scaler, src);
      const Image other = random_image(c.src_w, c.src_h, 2);
      for (int y = change.y; y < change.y + change.h; ++y)
        for (int x = change.x; x < change.x + change.w; ++x)
          src.pixels[static_cast<std::size_t>(y) * src.w + x] = other.at(x, y);
      const PixelRect part = scaler.affected(change);
      ASSERT_FALSE(part.empty());
      scaler.scale(src.pixels.data(), src.w, part,
                   out.pixels.data() + part.y * out.w + part.x, out.w);
      const Image whole = scaled(scaler, src);
      EXPECT_EQ(out.pixels, whole.pixels);
      // And no more than the change and its blended edges.
      EXPECT_LE(part.w, change.w * c.dst_w / c.src_w + 3);
      EXPECT_LE(part.h, change.h * c.dst_h / c.src_h + 3);
    }
  }
  SharpScaler scaler;
  scaler.set_size(640, 400, 1024, 640, 2);
  EXPECT_TRUE(scaler.affected(PixelRect{}).empty());
}

}  // namespace
}  // namespace wv
