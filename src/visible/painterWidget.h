#ifndef PAINTERWIDGET_H
#define PAINTERWIDGET_H

#include "CoverageEngine.h"
#include "KXClientBaseWidget.h"
#include "SceneDiagram.h"
#include "sceneParam.h"

class QPainter;

// The visible-light diagram. Every repaint recomputes the coverage from the
// current record, reports the figures, draws, and reports the error last so
// that the main window can clear an earlier message.
class painterWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit painterWidget(QWidget *parent = nullptr);

    // Replaces the whole record; the work happens in the next repaint.
    void setSceneParam(const sceneParam &param);
    const sceneParam &sceneParameters() const { return m_param; }

    // The values of the last repaint, including the extents kept across
    // repaints that stopped at the early checks.
    const CoverageEngine &engine() const { return m_engine; }
    const SceneDiagram &diagram() const { return m_diagram; }

signals:
    void RangeValueSignal(qreal L1, qreal W1, qreal L2, qreal W2, qreal L3, qreal W3, qreal L4,
                          qreal W4);
    void IdentificationPixelValue(QString plate, QString vehicle, QString face, QString human);
    void error(QString text);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Shows the full text of a label cut off at the border.
    void mouseMoveEvent(QMouseEvent *event) override;
    // Draws the diagram for one repaint. result is also reachable through
    // engine().result() and is only valid during this repaint.
    virtual void drawScene(QPainter &painter, const CoverageResult &result);

private:
    sceneParam m_param;
    CoverageEngine m_engine;
    SceneDiagram m_diagram;
};

#endif // PAINTERWIDGET_H
