// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PAPERCHOICE_H
#define PAPERCHOICE_H

#include <QList>
#include <QPageLayout>
#include <QSize>
#include <QSizeF>
#include <QString>

// The paper the thermal report is printed on, and how the plan comes out on
// it: at a standard scale (1:100, 1:200, 1:250, 1:500 ...) as large as the
// room for it allows, with its texts as large as that makes them. Plain
// arithmetic in millimetres; the report supplies the room on each sheet.
class PaperChoice
{
public:
    enum Paper {
        Automatic = 0,
        A4Landscape,
        A4Portrait,
        A3Landscape,
        A3Portrait,
        A2Landscape,
        A2Portrait
    };

    enum Entry {
        PaperCaption = 854,     // "Paper:"
        AutomaticEntry = 855,   // then one entry per sheet, in Paper order
        ScaleRatio = 862,       // "Scale 1:%1"
        RuleEntry = 883         // the rule Automatic follows
    };

    // Every sheet, smallest first, landscape before portrait.
    static QList<Paper> papers();
    static QString text(Paper paper);
    // The sheet with the reports' margins; Automatic gives A2 landscape.
    static QPageLayout pageLayout(Paper paper);
    static QSizeF sheetMm(Paper paper);

    // The smallest standard scale denominator (1, 2, 2.5 or 5 times a
    // power of ten) not below atLeast; 0 for a value that is not positive.
    static int standardScale(double atLeast);

    // The plan's smallest texts print MinimumTextMm high at least.
    static constexpr double MinimumTextMm = 2.0;

    // How the plan picture prints in room (millimetres).
    struct Fit
    {
        QSizeF planMm;        // printed size of the picture; empty: nothing to print
        int scale = 0;        // 1:scale; 0 when the plan has no calibrated scale
        double textMm = 0;    // height of its smallest texts on the paper
        bool readable = false; // textMm at least MinimumTextMm
    };
    // picture: the plan picture's size in pixels; metresPerPicturePixel: the
    // ground one of its pixels covers (0: not calibrated, then the picture
    // fills the room); textMmAtDesign: its smallest texts' height when
    // printed designWidthMm wide.
    static Fit fit(const QSizeF &roomMm, const QSize &picture, double metresPerPicturePixel,
                   double textMmAtDesign, double designWidthMm);

    // Of fits (one per sheet of papers(), in that order), the sheet
    // Automatic takes: the smallest whose plan is at a standard scale (when
    // it has one) with readable texts, the orientation with the larger
    // texts first; without one, the sheet with the largest texts.
    static Paper automatic(const QList<Fit> &fits);
};

#endif // PAPERCHOICE_H
