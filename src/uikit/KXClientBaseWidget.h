// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASEWIDGET_H
#define KXCLIENTBASEWIDGET_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "LayoutScaler.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QColor;

// Base of every window and panel: an opaque white, optionally bordered and
// rounded widget that scales its whole subtree. SetScale scales its layouts
// from their recorded design values and hands the factor to its direct
// scalable children; a factor equal to the current one is ignored, subtree
// and all.
class KXClientBaseWidget : public QWidget, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    enum MetricIndex { MetricBorderWidth = 0, MetricBorderRadius = 1 };
    enum ColorIndex { ColorBorder = 0, ColorBackground = 1 };

    explicit KXClientBaseWidget(QWidget *parent = nullptr);

    // Stored as "#rrggbb": a window background is always opaque.
    void SetBackgroundColor(const QColor &color);
    void SetBorderColor(const QColor &color);
    void SetBorderWidth(int width);
    void SetBorderRadius(int radius);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

    double CurrentScale() const { return m_scale; }
    QString Color(int index) const { return m_colors.value(index); }
    int MetricValue(int index) const { return m_metrics.value(index); }

private:
    QVector<int> m_metrics;
    QStringList m_colors;
    LayoutScaler m_layoutScaler;
    double m_scale = 0.0;
};

#endif // KXCLIENTBASEWIDGET_H
