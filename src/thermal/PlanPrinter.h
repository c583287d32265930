// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANPRINTER_H
#define PLANPRINTER_H

#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QVector>

class ThermalGraphicsView;

// Draws the site plan of a view as the picture the thermal report prints:
// the site picture's area when one is shown, else the part of the plan the
// view shows, reaching out to items placed beyond it. Only the plan is
// drawn: no floating control, rotation handle, focus look or drawing in
// progress. Icons and texts are sized for the printed sheet, not for the
// zoom on screen, and the view is put back as it was afterwards.
class PlanPrinter
{
public:
    // The room the thermal report gives the plan picture on its A2 sheet,
    // in millimetres; the picture is fitted into it keeping its proportions.
    static constexpr qreal PrintWidthMm = 370.0;
    static constexpr qreal PrintHeightMm = 540.0;
    // The plan's smallest texts (the cameras' labels) print this high, and
    // the other texts and icons in proportion.
    static constexpr qreal PrintTextMm = 3.0;
    static constexpr int SmallestTextPixels = 15;
    // The picture has at least this many pixels per printed millimetre, so
    // small texts stay sharp over a small site picture.
    static constexpr qreal PrintPixelsPerMm = 5.0;
    // The room around items beyond the site on the printed sheet.
    static constexpr qreal PrintMarginMm = 5.0;
    // The scale bar's distance from the picture's bottom-left corner, in
    // the picture's own design pixels.
    static constexpr int ScaleBarMargin = 10;

    explicit PlanPrinter(ThermalGraphicsView *view);

    // With withScaleBar the plan's scale bar is drawn into the picture's
    // bottom-left corner, sized for print; leave it out where the page the
    // picture goes on draws a scale bar of its own.
    QPixmap render(bool withScaleBar = true);
    // The scene area the last render drew (see ThermalGraphicsView).
    QRectF printedArea() const { return m_printedArea; }
    // The scene rectangles of the texts the last render drew.
    const QVector<QRectF> &printedLabels() const { return m_printedLabels; }

    // The zoom the plan items are drawn at in a picture of the scene
    // rectangle area, and the picture's pixels per scene unit.
    static qreal printZoom(const QSizeF &area);
    static qreal printPixelsPerUnit(const QSizeF &area, bool sitePicture);

private:
    // base and the plan items that reach beyond it, at the zoom the items
    // are drawn at now, with PrintMarginMm around those.
    QRectF areaToPrint(const QRectF &base) const;

    ThermalGraphicsView *m_view;
    QRectF m_printedArea;
    QVector<QRectF> m_printedLabels;
};

#endif // PLANPRINTER_H
