// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LABELPLACEMENT_H
#define LABELPLACEMENT_H

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QHash>
#include <QLineF>
#include <QPolygonF>
#include <QSizeF>
#include <QVector>

// Keeps the texts of a plan apart and inside the area shown. Plain geometry
// on label rectangles, in one coordinate system (the scene's): each label
// says where it would like to be, marks such as icons say where they are,
// and place() moves each label as little as it can so it covers neither
// another label nor a mark and stays inside the bounds. Labels of a lower
// rank are placed first and keep their spot; a label that finds no free
// spot nearby is left out when it may be (a crowded plan is thinned out
// rather than drawn text over text), else takes the spot it overlaps least.
// In a view whose labels would cover it several times over (far out on a
// large plan) every label may be left out, and shows only where it stands
// free.
// A label that belongs beside something (a side of a polygon) may be given
// the few spots it can take instead of a search around where it asked to be.
//
//     LabelPlacement placement(visibleRect, gap);
//     placement.addMark(iconRect);
//     const int i = placement.addLabel(labelRect, LabelPlacement::RankName);
//     placement.place();
//     label->moveBy(placement.shift(i));
class LabelPlacement
{
public:
    // Suggested ranks: what a reader looks for first stays put.
    enum Rank {
        RankName = 0,      // camera names
        RankLength = 1,    // line lengths, icon captions
        RankRange = 2,     // a camera's range figures
        RankSide = 3,      // polygon side lengths, and anything else
    };

    // gap: the room kept between two labels and around a mark.
    explicit LabelPlacement(const QRectF &bounds, qreal gap = 2.0);

    void addMark(const QRectF &rect);
    // Returns the label's index for shift(), placed() and shown(). A label
    // that mayHide and finds no free spot is left out (shown() false)
    // rather than drawn over another.
    int addLabel(const QRectF &rect, int rank = RankSide, bool mayHide = false);
    int labelCount() const { return m_labels.size(); }
    // Label i may only go to one of spots (rectangles of its size), tried
    // in order, each whole inside the bounds; with none it has no place in
    // view. shift() is still a move from the rectangle it was added with.
    void setSpots(int i, const QVector<QRectF> &spots);

    void place();

    // Where label i goes, as a move from where it asked to be.
    QPointF shift(int i) const;
    QRectF placed(int i) const;
    bool shown(int i) const;

    // The extra turn (0 or 180 degrees) that keeps a text drawn at angle
    // degrees (clockwise, as on screen) from reading upside down: it reads
    // left to right, or bottom to top when it stands upright.
    static qreal uprightTurn(qreal angle);

    // Where a label of size may stand beside edge, clear of its line by
    // gap: along the part of the edge inside bounds (all of it when bounds
    // is empty), from its middle outwards, on the side outside outline
    // first, then on the side inside it. Empty when no part of the edge is
    // in bounds.
    static QVector<QRectF> besideEdge(const QLineF &edge, const QSizeF &size, qreal gap,
                                      const QPolygonF &outline, const QRectF &bounds = QRectF());

    // A spot for a new mark (a camera) at least clearance from every point
    // of taken: start itself when it is free, else the nearest free spot on
    // rings of clearance steps around it, right and below first.
    static QPointF freeSpot(const QVector<QPointF> &taken, const QPointF &start, qreal clearance);

private:
    struct Label
    {
        QRectF home;
        QRectF placed;
        QVector<QRectF> spots;
        bool spotsOnly = false;
        int rank = RankSide;
        bool mayHide = false;
        bool shown = true;
    };

    qreal overlap(const QRectF &r) const;
    // Whether r (with the gap) meets anything taken.
    bool blocked(const QRectF &r) const;
    // Calls visit(index) for the taken rectangles in the cells r touches
    // (one may come more than once) until it returns false.
    template <typename Visit>
    void eachNear(const QRectF &r, Visit visit) const;
    void enter(const QRectF &r);
    QRectF inside(const QRectF &r) const;
    void placeLabel(Label &label);

    QRectF m_bounds;
    qreal m_gap;
    QVector<Label> m_labels;
    QVector<QRectF> m_taken;
    // The taken rectangles by grid cell, so a label is only tested against
    // its neighbours.
    qreal m_cell = 1.0;
    QHash<quint64, QVector<int>> m_grid;
    // Which taken rectangle one overlap test has met already.
    mutable QVector<quint32> m_seenAt;
    mutable quint32 m_test = 0;
    // The view is too full for all its labels (see place()), and which
    // cells of it are taken then, row by row.
    bool m_crowded = false;
    qreal m_fillCell = 1.0;
    int m_fillColumns = 0;
    int m_fillRows = 0;
    QVector<quint8> m_filled;
    // The cells of the raster r touches; false when it lies outside.
    bool fillRange(const QRectF &r, QRect *cells) const;
    void fill(const QRectF &r);
    // Whether any cell r touches is taken.
    bool filled(const QRectF &r) const;
};

#endif // LABELPLACEMENT_H
