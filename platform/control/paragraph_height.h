#pragma once

#include <QtGlobal>

namespace platform {

// Heights are kept in 1/64 of a pixel, as Qt's layout keeps them (QFixed): exact for lines of
// any spacing, and room for the 33 million pixels of document that Qt's layout has room for.
constexpr int Units = 64;

inline int toUnits(qreal pixels)
{
    return qRound(pixels * Units);
}

inline qreal fromUnits(int units)
{
    return qreal(units) / Units;
}

// A paragraph's height in the control's layout, or a table's on its first paragraph, and whether
// it was measured by laying the paragraph out or only estimated. A paragraph the layout has not
// seen yet has an estimate of nothing.
class ParagraphHeight
{
public:
    static constexpr int MaximumUnits = (1 << 30) - 1;

    ParagraphHeight() = default;
    static ParagraphHeight measured(int units) { return {units, true}; }
    static ParagraphHeight estimated(int units) { return {units, false}; }

    int units() const { return int(m_units); }
    qreal pixels() const { return fromUnits(units()); }
    bool isMeasured() const { return m_measured; }
    bool isEstimated() const { return !m_measured; }
    // Nothing known of the paragraph: new since the layout last saw it.
    bool isUnknown() const { return !m_measured && m_units == 0; }
    // The same height, kept as an estimate until the paragraph is measured again.
    ParagraphHeight toEstimate() const { return estimated(units()); }

    bool operator==(const ParagraphHeight &other) const = default;

private:
    ParagraphHeight(int units, bool measured)
        : m_units(unsigned(units))
        , m_measured(measured)
    {
        Q_ASSERT(units >= 0 && units <= MaximumUnits);
    }

    // One word a paragraph: a document may hold millions of them.
    unsigned m_units : 31 = 0;
    bool m_measured : 1 = false;
};

} // namespace platform
