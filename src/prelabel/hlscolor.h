#pragma once

#include <QColor>

// Hue, luminance and saturation on the 0–240 scale of the workstation's colour
// dialogs, with their integer rounding, so tints come out as the plant knows them.
struct HlsColor {
    int hue = 0;
    int luminance = 0;
    int saturation = 0;
};

HlsColor rgbToHls(const QColor& color);
QColor hlsToRgb(const HlsColor& hls);
// The colour with its luminance replaced.
QColor withLuminance(const QColor& color, int luminance);
