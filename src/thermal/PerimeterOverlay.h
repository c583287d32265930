// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETEROVERLAY_H
#define PERIMETEROVERLAY_H

#include "PerimeterCheck.h"
#include "PerimeterPlanInput.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QPolygonF>
#include <QTimer>

#include <vector>

class PlanModel;
class QGraphicsItem;
class QGraphicsObject;
class QGraphicsScene;

// Draws every perimeter of the plan over its line: each stretch in the
// colour of the best level some camera reaches there (identification,
// recognition, detection, then the sized target and the fire), stretches
// no camera covers in red, and the chainage at the corners and at both ends
// of every red stretch. It follows the plan: any change of a camera, a
// shape or the scale has the check run again a moment later, once for a
// burst of changes. While the user drags a camera, an obstacle or a
// perimeter's corner, it follows the drag as well, from where the thing is
// on the way (follow()), a few times a second at most, so the drag stays
// fluid; the plan's own figures take over again once it is let go.
class PerimeterOverlay : public QObject
{
    Q_OBJECT

public:
    // The red of uncovered stretches.
    static QColor uncoveredColor() { return QColor(220, 30, 30); }

    PerimeterOverlay(PlanModel *model, QGraphicsScene *scene, QObject *parent = nullptr);
    ~PerimeterOverlay() override;

    // Runs the check and redraws now.
    void refresh();

    // A plan thing being dragged, where it is now (scene): a camera's place
    // and direction, a shape's points.
    struct Moving
    {
        PlanId id = NoPlanId;
        bool camera = false;
        QPointF position;
        qreal direction = 0.0; // degrees clockwise on screen, as the record's
        QPolygonF points;
    };
    // The check and the drawing follow the drag: run again shortly, from
    // the plan with the thing where it is now; a thing that bears on no
    // perimeter is let be.
    void follow(const Moving &moving);
    // The drag is over (or dropped): the plan's own state counts again.
    void stopFollowing();
    bool following() const { return m_moving.id != NoPlanId; }
    // How long the drawing waits at least between two runs during a drag, ms.
    static constexpr int FollowIntervalMs = 30;
    // Whether the item is one the overlay draws: no part of the plan, a
    // click goes through it to what lies beneath.
    bool owns(const QGraphicsItem *item) const;
    // Scene units per screen pixel: the chainages keep their size on screen.
    void setLabelScale(qreal unitsPerPixel);
    // The screen factor: the stretches are as many pixels wider.
    void setMarkScale(qreal factor);

    // What is drawn, for the tests: one entry per stretch of one colour.
    struct Stretch
    {
        PlanId perimeter = NoPlanId;
        double from = 0.0; // chainage, m
        double to = 0.0;
        int level = -1; // VisibilityLevel index; -1 uncovered
    };
    const std::vector<Stretch> &stretches() const { return m_stretches; }
    const PerimeterCheck &check() const { return m_check; }
    const PerimeterPlanInput &input() const { return m_input; }
    int labelCount() const { return m_labels; }
    // The chainage texts, for the plan's label pass.
    const std::vector<QGraphicsItem *> &labelItems() const { return m_labelItems; }

signals:
    // The check ran again (and the drawing follows it): what check() and
    // input() hold is new.
    void checked();
    // The drawing followed a drag in progress; check() holds the figures
    // as they would be were the thing let go here.
    void followed();

private:
    void redraw();
    void schedule();
    void followNow();
    // The plan as the check takes it, with a thing being dragged where it
    // is now.
    PerimeterPlanInput currentInput() const;
    bool bearsOnPerimeters(const Moving &moving) const;
    void clearItems();
    QColor colorOf(int level) const;

    PlanModel *m_model;
    QPointer<QGraphicsScene> m_scene;
    // Everything drawn hangs from this item; the scene may take it (and
    // them) away when it is cleared or goes first.
    QPointer<QGraphicsObject> m_root;
    QTimer m_timer;
    QTimer m_followTimer;
    Moving m_moving;
    int m_lastRunMs = 0;
    PerimeterPlanInput m_input;
    PerimeterCheck m_check;
    std::vector<Stretch> m_stretches;
    std::vector<QGraphicsItem *> m_items;
    int m_labels = 0;
    qreal m_labelScale = 1.0;
    qreal m_markScale = 1.0;
    std::vector<QGraphicsItem *> m_stretchItems;
    std::vector<QGraphicsItem *> m_labelItems;
};

#endif // PERIMETEROVERLAY_H
