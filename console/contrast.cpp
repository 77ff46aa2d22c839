/*
 * The colours as light, and the high-contrast look (contrast.h).
 *
 * A colour's relative luminance is that of WCAG 2: each of its channels
 * taken from sRGB to linear light, then weighed 0.2126, 0.7152 and 0.0722;
 * two colours' contrast is (L1 + 0.05) / (L2 + 0.05), the lighter over the
 * darker. The terminal shows the PC's colours exactly (direct colour) or as
 * the nearest xterm-256 entries, which are a little lighter, and the page
 * exactly; a pair stands out only when it does in both.
 *
 * The mapping keeps each cell's background, so every window keeps the
 * colour it has in the original, and replaces a foreground that does not
 * stand out by the one of the sixteen nearest to it (by RGB distance) that
 * does; of two as near, the one of more contrast. Every background of the
 * eight has such a foreground: black on green, cyan and light grey, white on
 * the others. The table of all 256 attributes is made once, when first asked.
 */
#include "console/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace con {

namespace {

// The PC's sixteen colours as RGB.
const int kRgb[] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
static_assert(std::size(kRgb) == 16, "one value per PC colour");
// The nearest xterm-256 entries of the PC's sixteen colours.
const short kXterm256[] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
static_assert(std::size(kXterm256) == 16, "one entry per PC colour");
// The levels of a channel in xterm-256's colour cube.
const int kCubeLevels[] = {0, 95, 135, 175, 215, 255};
constexpr int kCubeFirst = 16;
constexpr int kGreyFirst = 232;
constexpr double kLeast = 4.5;  // the contrast that text needs

bool high = false;

// The relative luminance of an RGB colour.
double luminance(int rgb) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16 & 255) + 0.7152 * linear(rgb >> 8 & 255) +
           0.0722 * linear(rgb & 255);
}

// The least contrast of PC colours `fg` on `bg` as the page and the
// terminals show them.
double least_contrast(int fg, int bg) {
    return std::min(contrast_ratio(kRgb[fg], kRgb[bg]),
                    contrast_ratio(xterm_rgb(kXterm256[fg]), xterm_rgb(kXterm256[bg])));
}

// The square of the RGB distance of two PC colours.
int distance(int a, int b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        const int d = (kRgb[a] >> shift & 255) - (kRgb[b] >> shift & 255);
        sum += d * d;
    }
    return sum;
}

// The foreground that stands for `fg` on `bg` with high contrast.
int standing_out(int fg, int bg) {
    if (fg == bg || least_contrast(fg, bg) >= kLeast) return fg;
    int best = fg;
    for (int c = 0; c < static_cast<int>(std::size(kRgb)); ++c) {
        if (least_contrast(c, bg) < kLeast) continue;
        const bool nearer = best == fg || distance(c, fg) < distance(best, fg);
        const bool as_near_more = distance(c, fg) == distance(best, fg) &&
                                  least_contrast(c, bg) > least_contrast(best, bg);
        if (nearer || as_near_more) best = c;
    }
    return best;
}

// Every attribute's high-contrast attribute.
std::array<unsigned char, 256> make_table() {
    std::array<unsigned char, 256> t{};
    for (int a = 0; a < 256; ++a) {
        const int bg = a >> 4 & 7;
        t[a] = static_cast<unsigned char>((a & 0xF0) | standing_out(a & 15, bg));
    }
    return t;
}

}  // namespace

int pc_rgb(int pc) { return kRgb[pc & 15]; }

int xterm_entry(int pc) { return kXterm256[pc & 15]; }

int xterm_rgb(int index) {
    if (index >= kGreyFirst) return (8 + 10 * (index - kGreyFirst)) * 0x010101;
    const int i = index - kCubeFirst;
    return kCubeLevels[i / 36 % 6] << 16 | kCubeLevels[i / 6 % 6] << 8 | kCubeLevels[i % 6];
}

double contrast_ratio(int rgb_a, int rgb_b) {
    const double a = luminance(rgb_a), b = luminance(rgb_b);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void set_high_contrast(bool on) { high = on; }

bool high_contrast() { return high; }

unsigned char contrast_attr(unsigned char attr) {
    static const std::array<unsigned char, 256> table = make_table();
    return table[attr];
}

unsigned char shown_attr(unsigned char attr) { return high ? contrast_attr(attr) : attr; }

}  // namespace con
