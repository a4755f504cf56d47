/*
 * Converts colours between sRGB and CIE L*a*b* to build tonal palettes. fromSeed takes a QColor
 * through linear RGB and XYZ to Lab and keeps only its hue angle and chroma. tone() goes the other
 * way for a given L*. It searches for the largest chroma, up to the palette's own, that still
 * lands inside sRGB, so hue and lightness are kept and only chroma drops.
 */
#include "gui/theme/tonalpalette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// D65 white point.
constexpr double whiteX = 0.95047;
constexpr double whiteY = 1.0;
constexpr double whiteZ = 1.08883;

// Standard sRGB decoding: a linear segment up to 0.04045, and the 2.4 power curve above it.
double toLinear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double fromLinear(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// 216/24389 is the CIE epsilon. Below it the linear branch replaces the cube root, whose slope
// grows without bound near zero.
double labF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    const double cube = f * f * f;
    return cube > 216.0 / 24389.0 ? cube : (116.0 * f - 16.0) / (24389.0 / 27.0);
}

struct Rgb
{
    double r, g, b;
    bool inGamut() const
    {
        constexpr double slack = 1e-4;
        // The slack lets a colour on the sRGB boundary still count as in gamut despite rounding in
        // the matrix round trip.
        return r >= -slack && r <= 1 + slack && g >= -slack && g <= 1 + slack && b >= -slack &&
               b <= 1 + slack;
    }
};

Rgb labToRgb(double l, double a, double b)
{
    const double fy = (l + 16.0) / 116.0;
    const double x = whiteX * labFInverse(fy + a / 500.0);
    const double y = whiteY * labFInverse(fy);
    const double z = whiteZ * labFInverse(fy - b / 200.0);
    return {fromLinear(3.2404542 * x - 1.5371385 * y - 0.4985314 * z),
            fromLinear(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z),
            fromLinear(0.0556434 * x - 0.2040259 * y + 1.0572252 * z)};
}

Rgb lchToRgb(double l, double chroma, double hueDegrees)
{
    const double radians = hueDegrees * std::numbers::pi / 180.0;
    return labToRgb(l, chroma * std::cos(radians), chroma * std::sin(radians));
}
} // namespace

// Hue is wrapped into [0, 360). For -30, fmod gives -30, adding 360 gives 330, and fmod again
// keeps 330. For 400, fmod gives 40, adding 360 gives 400, and fmod gives 40. Chroma is stored as
// given.
TonalPalette::TonalPalette(double hueDegrees, double chroma)
    : m_hue(std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0)), m_chroma(chroma)
{}

TonalPalette TonalPalette::fromSeed(QColor seed)
{
    const double r = toLinear(seed.redF());
    const double g = toLinear(seed.greenF());
    const double b = toLinear(seed.blueF());
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / whiteX);
    const double fy = labF(y / whiteY);
    const double fz = labF(z / whiteZ);
    const double a = 500.0 * (fx - fy);
    const double bb = 200.0 * (fy - fz);
    // atan2 gives degrees in (-180, 180]; the constructor wraps negative hues into range.
    return {std::atan2(bb, a) * 180.0 / std::numbers::pi, std::hypot(a, bb)};
}

QColor TonalPalette::tone(double lightness) const
{
    lightness = std::clamp(lightness, 0.0, 100.0);
    // Find the largest chroma up to the palette's that still fits in sRGB.
    double low = 0.0;
    double high = m_chroma;
    // Bisection runs only when the full chroma falls outside sRGB. low stays in gamut throughout,
    // and 24 halvings narrow the gap to chroma / 2^24, so low is the chroma used.
    if (!lchToRgb(lightness, high, m_hue).inGamut()) {
        for (int step = 0; step < 24; ++step) {
            const double middle = (low + high) / 2.0;
            (lchToRgb(lightness, middle, m_hue).inGamut() ? low : high) = middle;
        }
        high = low;
    }
    const Rgb rgb = lchToRgb(lightness, high, m_hue);
    // The clamp removes any overshoot within the gamut slack before the QColor is built.
    return QColor::fromRgbF(static_cast<float>(std::clamp(rgb.r, 0.0, 1.0)),
                            static_cast<float>(std::clamp(rgb.g, 0.0, 1.0)),
                            static_cast<float>(std::clamp(rgb.b, 0.0, 1.0)));
}
