#pragma once

#include <QColor>

// Tones of one hue and chroma, from 0 (black) to 100 (white), in the manner of a design
// system that builds a whole colour scheme from one seed colour. Tone is CIE L*; hue and
// chroma are CIE LCh(ab); a tone whose chroma leaves sRGB is pulled in at constant hue.
class TonalPalette
{
public:
    TonalPalette(double hueDegrees, double chroma);
    static TonalPalette fromSeed(QColor seed);
    // The same hue with another chroma, or the hue turned by some degrees.
    TonalPalette withChroma(double chroma) const { return {m_hue, chroma}; }
    TonalPalette rotated(double degrees) const { return {m_hue + degrees, m_chroma}; }

    QColor tone(double lightness) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};
