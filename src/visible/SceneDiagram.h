// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCENEDIAGRAM_H
#define SCENEDIAGRAM_H

#include "CoverageEngine.h"
#include "sceneParam.h"

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

// One line across the road as the ground mapping gives it: its two ends and
// its middle, in whole pixels.
struct GroundLine
{
    QPoint left;
    QPoint right;
    QPoint centre;
};

// The oblique ground parallelogram of the diagram for one widget size, and
// the metres its two axes stand for. Plain geometry, so that the mapping can
// be checked without painting anything.
struct GroundLayout
{
    QPoint groundLeft, groundTop, groundRight, groundBottom;
    QPoint cameraPoint; // foot of the pole, origin of all ground distances
    QPoint farPoint;    // far end of the road axis
    double depthAxisPx = 0, widthAxisPx = 0;
    double depthAngle = 0, widthAngle = 0; // radians

    // What the axes stand for; set from the coverage of the repaint.
    double depthExtent = 0, widthExtent = 0, lateralScale = 1;
    // Used by the clamped mapping for the view width at the depth extent.
    double sensorWidth = 0, focalLength = 0;

    static GroundLayout forSize(int w, int h);
    void setExtents(const CoverageResult &result, const sceneParam &param);

    // The line across the road at distance metres from origin along the
    // depth axis, width metres wide. With clamp, a distance beyond the depth
    // extent is pulled back to it, with the view width there.
    GroundLine mapToGround(const QPointF &origin, double width, double distance,
                           bool clamp = false) const;
    // mapToGround from the foot of the pole, clamped.
    GroundLine corners(double width, double distance) const
    {
        return mapToGround(cameraPoint, width, distance, true);
    }
    // groundLeft, groundBottom, groundRight, groundTop.
    QPolygon polygon() const;
};

// Paints the whole road diagram for one repaint of the visible-light page
// from the record and the coverage computed for it. Keeps only scaled icons
// (so that a repaint at an unchanged size and scale does not rescale them),
// and of the last paint the tooltip regions, the texts, where every label
// and icon went and the line pieces drawn.
class SceneDiagram
{
public:
    // A target label cut off by the widget border: the part that can be
    // seen, and the whole text to show as a tooltip there.
    struct TipRegion
    {
        QRect rect;
        QString text;
    };

    // Every text box and icon of the last paint with what it belongs to,
    // so that their placement can be checked without reading pixels.
    enum LabelKind {
        DimensionLabel,
        TargetLabel,
        InfoBox,
        LegendLabel,
        TargetIcon,
        CameraIcon,
        PoleLabel // "H1" beside the pole, part of the camera's drawing
    };
    struct Label
    {
        QRectF rect;
        LabelKind kind;
    };

    // A line piece drawn on the ground (road axis, lane markings, pan and
    // range lines, extension and dimension lines) or from a target to its
    // label. Lines stop short of every text they would cross; label is the
    // index in labels() of the text the line belongs to and may touch, or
    // -1.
    struct Stroke
    {
        QLineF line;
        int label;
    };

    SceneDiagram();

    // size is the widget's, scale the factor last passed to SetScale, and
    // language the code of the language in use (it decides the width of
    // the info box).
    void paint(QPainter &painter, const QSize &size, double scale, const sceneParam &param,
               const CoverageResult &result, const QString &language);

    const QVector<TipRegion> &tipRegions() const { return m_tipRegions; }
    // Every text of the last paint, in drawing order.
    const QStringList &drawnTexts() const { return m_texts; }
    const QVector<Label> &labels() const { return m_labels; }
    const QVector<Stroke> &strokes() const { return m_strokes; }
    const GroundLayout &layout() const { return m_layout; }

    // Index of the first region containing pos, or -1.
    static int tooltipAt(const QVector<TipRegion> &regions, const QPoint &pos);

    // Size of the camera icon relative to the diagram for a pole height.
    static double poleFactor(double poleHeight);
    static int infoBoxWidth(double scale, const QString &language);

    enum Icon { IconCamera = 0, IconPerson, IconCar, IconTilt, IconPan, IconCount };
    // The icon at the given size, smoothly scaled; null when the image is
    // missing or the size is empty.
    QImage scaledIcon(Icon icon, const QSize &size);
    // The source size, or the usual one when the image is missing.
    QSize iconSize(Icon icon) const;

private:
    friend class SceneDiagramPass;

    QImage m_icons[IconCount];
    QHash<quint64, QImage> m_scaled;
    GroundLayout m_layout;
    QVector<TipRegion> m_tipRegions;
    QStringList m_texts;
    QVector<Label> m_labels;
    QVector<Stroke> m_strokes;
};

#endif // SCENEDIAGRAM_H
