#include "painterWidget.h"

#include "LanguageTable.h"

#include <QPainter>
#include <QPaintEvent>

painterWidget::painterWidget(QWidget *parent)
    : QWidget(parent)
{
    // Tooltips over cut-off labels follow the pointer without a pressed button.
    setMouseTracking(true);
}

void painterWidget::setSceneParam(const sceneParam &param)
{
    m_param = param;
    update();
}

void painterWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // A copy: a slot answering the signals below may set a new record and
    // repaint before this one has finished drawing.
    const CoverageResult r = m_engine.compute(m_param);

    if (r.computed) {
        emit RangeValueSignal(r.L1, r.W1, r.L2, r.W2, r.L3, r.W3, r.L4, r.W4);
        if (r.hasPixelRanges) {
            emit IdentificationPixelValue(CoverageEngine::pixelRangeText(r.plateFar, r.plateNear),
                                          CoverageEngine::pixelRangeText(r.vehicleFar, r.vehicleNear),
                                          CoverageEngine::pixelRangeText(r.faceFar, r.faceNear),
                                          CoverageEngine::pixelRangeText(r.humanFar, r.humanNear));
        }
    }

    {
        QPainter painter(this);
        drawScene(painter, r);
    }

    emit error(r.errorEntry != 0 ? LanguageTable::text(r.errorEntry) : QString());
}

void painterWidget::drawScene(QPainter &painter, const CoverageResult &result)
{
    Q_UNUSED(result)
    painter.fillRect(rect(), palette().window());
}
