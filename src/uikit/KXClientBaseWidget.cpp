// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseWidget.h"

#include "ScaleRules.h"

#include <QColor>

// Builds the background, border and corner look of a container from stored colours and unscaled
// pixel metrics. The setters only store values. UpdateStyleSheet turns them into a style sheet,
// called directly or by SetScale once the layouts and children have been scaled.
KXClientBaseWidget::KXClientBaseWidget(QWidget *parent)
    : QWidget(parent)
    , m_metrics{0, 0}
    , m_colors{QStringLiteral("#00000000"), QStringLiteral("#FFFFFFFF")}
{
    // Without it a plain QWidget ignores the background rule of its sheet.
    setAttribute(Qt::WA_StyledBackground, true);
}

void KXClientBaseWidget::SetBackgroundColor(const QColor &color)
{
    m_colors[ColorBackground] = color.name();
}

void KXClientBaseWidget::SetBorderColor(const QColor &color)
{
    m_colors[ColorBorder] = color.name();
}

void KXClientBaseWidget::SetBorderWidth(int width)
{
    m_metrics[MetricBorderWidth] = width;
}

void KXClientBaseWidget::SetBorderRadius(int radius)
{
    m_metrics[MetricBorderRadius] = radius;
}

void KXClientBaseWidget::SetScale(double scale)
{
    // A false result ends the call before the sheet is rebuilt, so a colour or metric changed at
    // an unchanged factor needs a direct UpdateStyleSheet call to show.
    if (!ScaleRules::ScaleContainer(this, GetBaseWidth(), GetBaseHeight(), m_layoutScaler, m_scale,
                                    scale))
        return;
    UpdateStyleSheet(scale);
}

void KXClientBaseWidget::UpdateStyleSheet(double scale)
{
    // A border width of 2 at scale 1.5 is written as 3px.
    setStyleSheet(QStringLiteral("KXClientBaseWidget{background-color: %1;border-radius: %2px;"
                                 "border: %3px solid %4;}")
                      .arg(m_colors.at(ColorBackground))
                      .arg(m_metrics.at(MetricBorderRadius) * scale)
                      .arg(m_metrics.at(MetricBorderWidth) * scale)
                      .arg(m_colors.at(ColorBorder)));
}
