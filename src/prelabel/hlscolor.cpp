#include "prelabel/hlscolor.h"

#include <algorithm>

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

int hueToRgb(int n1, int n2, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return n1 + (((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6));
    if (hue < kHlsMax / 2) return n2;
    if (hue < kHlsMax * 2 / 3) return n1 + (((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6));
    return n1;
}

int channel(int n1, int n2, int hue) {
    return std::clamp((hueToRgb(n1, n2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
}

}  // namespace

HlsColor rgbToHls(const QColor& color) {
    const int r = color.red(), g = color.green(), b = color.blue();
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    HlsColor out;
    out.luminance = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (high == low) {
        out.hue = kUndefinedHue;
        return out;
    }
    const int spread = high - low;
    out.saturation = out.luminance <= kHlsMax / 2
                         ? (spread * kHlsMax + (high + low) / 2) / (high + low)
                         : (spread * kHlsMax + (2 * kRgbMax - high - low) / 2) / (2 * kRgbMax - high - low);
    const auto delta = [&](int c) { return ((high - c) * (kHlsMax / 6) + spread / 2) / spread; };
    if (r == high) {
        out.hue = delta(b) - delta(g);
    } else if (g == high) {
        out.hue = kHlsMax / 3 + delta(r) - delta(b);
    } else {
        out.hue = kHlsMax * 2 / 3 + delta(g) - delta(r);
    }
    if (out.hue < 0) out.hue += kHlsMax;
    if (out.hue > kHlsMax) out.hue -= kHlsMax;
    return out;
}

QColor hlsToRgb(const HlsColor& hls) {
    if (hls.saturation == 0) {
        const int grey = hls.luminance * kRgbMax / kHlsMax;
        return QColor(grey, grey, grey);
    }
    const int l = hls.luminance, s = hls.saturation;
    const int n2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax : l + s - (l * s + kHlsMax / 2) / kHlsMax;
    const int n1 = 2 * l - n2;
    return QColor(channel(n1, n2, hls.hue + kHlsMax / 3), channel(n1, n2, hls.hue),
                  channel(n1, n2, hls.hue - kHlsMax / 3));
}

QColor withLuminance(const QColor& color, int luminance) {
    HlsColor hls = rgbToHls(color);
    hls.luminance = luminance;
    return hlsToRgb(hls);
}
