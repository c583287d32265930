// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaperChoice.h"

#include "LanguageTable.h"

#include <QMarginsF>
#include <QPageSize>
#include <QRectF>

#include <cmath>

// Works out how a plan prints on each sheet and picks the sheet for it. For each sheet a caller
// passes the room to fit(), which rounds the scale with standardScale() and derives the text
// height; automatic() then compares those results by position, so they must be in the order
// papers() returns. Nothing here keeps state between calls.
QList<PaperChoice::Paper> PaperChoice::papers()
{
    return {A4Landscape, A4Portrait, A3Landscape, A3Portrait, A2Landscape, A2Portrait};
}

QString PaperChoice::text(Paper paper)
{
    // Relies on the enum values matching the table order: A4Landscape is 1 and so reads entry 856.
    return LanguageTable::text(AutomaticEntry + int(paper));
}

namespace {

QPageSize::PageSizeId sizeOf(PaperChoice::Paper paper)
{
    switch (paper) {
    case PaperChoice::A4Landscape:
    case PaperChoice::A4Portrait:
        return QPageSize::A4;
    case PaperChoice::A3Landscape:
    case PaperChoice::A3Portrait:
        return QPageSize::A3;
    default:
        // Automatic also lands here, and portrait() is false for it.
        return QPageSize::A2;
    }
}

bool portrait(PaperChoice::Paper paper)
{
    return paper == PaperChoice::A4Portrait || paper == PaperChoice::A3Portrait
        || paper == PaperChoice::A2Portrait;
}

} // namespace

QPageLayout PaperChoice::pageLayout(Paper paper)
{
    // The margins of every report, in points.
    return QPageLayout(QPageSize(sizeOf(paper)), portrait(paper) ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(20, 30, 20, 30), QPageLayout::Point);
}

QSizeF PaperChoice::sheetMm(Paper paper)
{
    return pageLayout(paper).fullRect(QPageLayout::Millimeter).size();
}

int PaperChoice::standardScale(double atLeast)
{
    // Written as a negation so that NaN gives 0 too.
    if (!(atLeast > 0) || !std::isfinite(atLeast))
        return 0;
    // Past this no plan is drawn; the figure only has to stay an int.
    if (atLeast > 1e9)
        return 1000000000;
    // Steps rise within each power, so the first hit is the smallest: 120 passes over 100 and
    // gives 200.
    for (double power = 1; power <= 1e9; power *= 10) {
        for (double step : {1.0, 2.0, 2.5, 5.0}) {
            // A hair of tolerance: 1:200 computed as 200.0000001 is 1:200.
            if (step * power >= atLeast * (1 - 1e-9))
                return int(step * power);
        }
    }
    return 1000000000;
}

PaperChoice::Fit PaperChoice::fit(const QSizeF &roomMm, const QSize &picture, double metresPerPicturePixel,
                                  double textMmAtDesign, double designWidthMm)
{
    Fit f;
    if (picture.isEmpty() || roomMm.isEmpty() || !(designWidthMm > 0))
        return f;
    QSizeF printed = QSizeF(picture).scaled(roomMm, Qt::KeepAspectRatio);
    if (metresPerPicturePixel > 0 && std::isfinite(metresPerPicturePixel)) {
        const double groundMm = picture.width() * metresPerPicturePixel * 1000.0;
        f.scale = standardScale(groundMm / printed.width());
        // Rounding the scale up only shrinks the picture, so it still fits the room. With 48000 mm
        // of ground and 400 mm of paper, 1:120 becomes 1:200 and the plan prints 240 mm wide.
        if (f.scale > 0)
            printed = QSizeF(picture) * (groundMm / f.scale / picture.width());
    }
    f.planMm = printed;
    // Texts shrink with the picture: 3 mm designed at 400 mm wide gives 1.8 mm at 240, below the
    // minimum.
    f.textMm = textMmAtDesign * printed.width() / designWidthMm;
    f.readable = f.textMm >= MinimumTextMm - 1e-9;
    return f;
}

PaperChoice::Paper PaperChoice::automatic(const QList<Fit> &fits)
{
    const QList<Paper> all = papers();
    // Sheets come in pairs of one size, landscape first.
    for (int i = 0; i + 1 < all.size() && i + 1 < fits.size(); i += 2) {
        const Fit &a = fits.at(i);
        const Fit &b = fits.at(i + 1);
        const bool aGood = a.readable && !a.planMm.isEmpty();
        const bool bGood = b.readable && !b.planMm.isEmpty();
        // Equal text heights go to landscape.
        if (aGood && bGood)
            return a.textMm >= b.textMm ? all.at(i) : all.at(i + 1);
        if (aGood)
            return all.at(i);
        if (bGood)
            return all.at(i + 1);
    }
    Paper best = A2Landscape;
    // Below any real height, so a fit with 0 mm texts can still be taken; on a tie the earlier
    // sheet stays.
    double largest = -1;
    for (int i = 0; i < all.size() && i < fits.size(); ++i) {
        if (fits.at(i).textMm > largest) {
            largest = fits.at(i).textMm;
            best = all.at(i);
        }
    }
    return best;
}
