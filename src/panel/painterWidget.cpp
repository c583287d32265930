// SPDX-License-Identifier: GPL-3.0-or-later
#include "painterWidget.h"

#include "CurrentLanguage.h"
#include "DiagramUnits.h"
#include "LanguageTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>

painterWidget::painterWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
{
    // Tooltips over cut-off labels follow the pointer without a pressed button.
    setMouseTracking(true);
    // What a widget shows before its first record: the empty record's view.
    m_result = m_engine.compute(m_param);
}

void painterWidget::setSceneParam(const sceneParam &param)
{
    m_param = param;
    // A copy: a slot answering the signals below may hand in a new record
    // before these have all gone out.
    const CoverageResult r = m_engine.compute(m_param);
    m_result = r;
    update();

    if (r.computed) {
        emit RangeValueSignal(r.L1, r.W1, r.L2, r.W2, r.L3, r.W3, r.L4, r.W4);
        if (r.hasPixelRanges) {
            // In the language in use, as the distances are.
            emit IdentificationPixelValue(DiagramUnits::pixelRange(r.plateFar, r.plateNear),
                                          DiagramUnits::pixelRange(r.vehicleFar, r.vehicleNear),
                                          DiagramUnits::pixelRange(r.faceFar, r.faceNear),
                                          DiagramUnits::pixelRange(r.humanFar, r.humanNear));
        }
    } else {
        emit rangeUnavailable();
    }
    emit error(r.errorEntry != 0 ? LanguageTable::text(r.errorEntry) : QString());
}

void painterWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    drawScene(painter, m_result);
}

void painterWidget::drawScene(QPainter &painter, const CoverageResult &result)
{
    painter.fillRect(rect(), Qt::white);
    // Before the window is first shown no factor has been handed down yet.
    const double scale = CurrentScale() > 0 ? CurrentScale() : 1.0;
    m_diagram.paint(painter, size(), scale, m_param, result, currentLanguage);
}

void painterWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QVector<SceneDiagram::TipRegion> &regions = m_diagram.tipRegions();
    const int index = SceneDiagram::tooltipAt(regions, event->pos());
    if (index >= 0) {
        const SceneDiagram::TipRegion &tip = regions.at(index);
        QToolTip::showText(mapToGlobal(tip.rect.center()), tip.text, this, tip.rect);
    } else {
        QToolTip::hideText();
    }
    KXClientBaseWidget::mouseMoveEvent(event);
}
