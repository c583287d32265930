// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASELINEEDIT_H
#define KXCLIENTBASELINEEDIT_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QFont>
#include <QLineEdit>
#include <QMargins>
#include <QStringList>

// The kit's line edit: rounded border that darkens on hover.
class KXClientBaseLineEdit : public QLineEdit, public IStyleSheetBase, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IStyleSheetBase IWidgetBase)

public:
    enum Color { ColorBorder = 0, ColorHoverBorder = 1, ColorBackground = 2, ColorText = 3 };
    enum Metric { MetricBorderWidth = 0, MetricRadius = 1 };

    explicit KXClientBaseLineEdit(QWidget *parent = nullptr);

    void SetColors(const QColor &border, const QColor &hoverBorder, const QColor &background);
    void SetMetrics(double borderWidth, double radius);

    // The unscaled base size; a free (0) dimension keeps the line edit's own.
    QSize sizeHint() const override;

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    QStringList m_colors;
    QList<double> m_metrics;
    QMargins m_textMargins;
};

#endif // KXCLIENTBASELINEEDIT_H
