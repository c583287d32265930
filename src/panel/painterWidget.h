// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PAINTERWIDGET_H
#define PAINTERWIDGET_H

#include "CoverageEngine.h"
#include "KXClientBaseWidget.h"
#include "SceneDiagram.h"
#include "sceneParam.h"

class QPainter;

// The visible-light diagram. A new record is computed at once and its
// figures reported (the error last, so that the main window can clear an
// earlier message); a repaint only draws what was computed. The figures
// therefore follow the inputs even while the diagram is hidden or has no
// room to paint.
class painterWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit painterWidget(QWidget *parent = nullptr);

    // Replaces the whole record, computes it, reports the figures and
    // schedules a repaint.
    void setSceneParam(const sceneParam &param);
    const sceneParam &sceneParameters() const { return m_param; }

    // The values of the last computation, including the extents kept
    // across computations that stopped at the early checks.
    const CoverageEngine &engine() const { return m_engine; }
    const CoverageResult &result() const { return m_result; }
    const SceneDiagram &diagram() const { return m_diagram; }

signals:
    void RangeValueSignal(qreal L1, qreal W1, qreal L2, qreal W2, qreal L3, qreal W3, qreal L4,
                          qreal W4);
    void IdentificationPixelValue(QString plate, QString vehicle, QString face, QString human);
    // The early checks stopped the computation: there are no figures for
    // the current record (sent in place of RangeValueSignal).
    void rangeUnavailable();
    void error(QString text);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Shows the full text of a label cut off at the border.
    void mouseMoveEvent(QMouseEvent *event) override;
    // Draws the diagram of the last computation.
    virtual void drawScene(QPainter &painter, const CoverageResult &result);

private:
    sceneParam m_param;
    CoverageEngine m_engine;
    CoverageResult m_result;
    SceneDiagram m_diagram;
};

#endif // PAINTERWIDGET_H
