// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef OBSTACLEDRAGFOLLOWER_H
#define OBSTACLEDRAGFOLLOWER_H

#include "ObstacleDragSight.h"
#include "PlanId.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QObject>
#include <QPointer>
#include <QPolygonF>
#include <QTimer>
#include <QVector>

class GraphicsItemBase;
class PlanModel;
class ipcGraphicsItem;

// While the user drags a line or polygon that is an obstacle, the cameras
// it touches show what they see past it where it is now, not only once it
// is let go: at most once a frame, the cameras whose farthest band meets it
// where it was or where it is are worked out again on a few threads and
// their bands clipped anew. The plan itself changes on release, as for any
// drag, and its figures follow from there.
class ObstacleDragFollower : public QObject
{
    Q_OBJECT

public:
    // The shortest time between two steps, ms: a frame.
    static constexpr int FrameMs = 16;

    explicit ObstacleDragFollower(QObject *parent = nullptr);

    // A drag of dragged starts; followed when it is a line or polygon the
    // plan marks as an obstacle and the plan has a scale. items: the
    // view's item of each plan thing.
    void begin(const PlanModel &model, const QHash<PlanId, GraphicsItemBase *> &items, GraphicsItemBase *dragged);
    bool following() const { return m_sight.active(); }
    // The dragged item may have moved: a step soon, at most one a frame.
    void moved();
    // A step now, should the item have moved since the last.
    void step();
    // The drag is over: a last step where the item was let go, so the
    // bands show that place whatever the plan then makes of it.
    void finish();
    // The same without the last step.
    void end();

    // The cameras the last step worked out again.
    int lastCameraCount() const { return m_lastCount; }

signals:
    // A step clipped the bands of these cameras anew; rects: where their
    // bands lie (scene). Some of it may lie where the obstacle went by,
    // which a view takes for the obstacle's own change.
    void bandsChanged(const QVector<PlanId> &cameras, const QList<QRectF> &rects);

private:
    // The dragged obstacle where it is now, in metres.
    QPolygonF outlineNow() const;

    ObstacleDragSight m_sight;
    QPointer<GraphicsItemBase> m_item;
    // The camera items in the order of the sight's cameras.
    QVector<QPointer<ipcGraphicsItem>> m_cameras;
    double m_metresPerPixel = 0.0;
    QTimer m_timer;
    QElapsedTimer m_sinceStep;
    int m_lastCount = 0;
};

#endif // OBSTACLEDRAGFOLLOWER_H
