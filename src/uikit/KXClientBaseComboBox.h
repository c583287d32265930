// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASECOMBOBOX_H
#define KXCLIENTBASECOMBOBOX_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QComboBox>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>

class QLineEdit;

// The kit's combo box. It is editable with a read-only line edit by default,
// so that a long entry is shown from its start (the cursor is moved home on
// every text change) and can be read in full from the tool tip.
class KXClientBaseComboBox : public QComboBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    // Indices into the colour list.
    enum Color {
        ColorBorder = 0,
        ColorHoverBorder = 1,
        ColorBackground = 2,
        ColorText = 3,
        ColorPopupBorder = 4,
        ColorPopupBackground = 5,
        ColorItemSelectedText = 6,
        ColorItemSelectedBackground = 7,
    };
    // Indices into the metric list (unscaled pixels).
    enum Metric {
        MetricBorderWidth = 0,
        MetricRadius = 1,
        MetricArrowSize = 2,
        MetricPopupBorderWidth = 3,
        MetricPopupRadius = 4,
        MetricItemHeight = 5,
    };

    explicit KXClientBaseComboBox(QWidget *parent = nullptr);

    void SetColors(const QColor &border, const QColor &hoverBorder, const QColor &background,
                   const QColor &text);
    void SetMetrics(double borderWidth, double radius, double arrowSize);
    void SetFont(const QFont &font);
    void SetEditable(bool editable);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    void connectCursorToStart();
    void moveCursorToStart();

    QFont m_baseFont;
    QStringList m_colors;
    QList<double> m_metrics;
    // Padding of a non-editable box, text margins of an editable one.
    int m_paddingLeft = 10;
    int m_paddingTop = 0;
    int m_paddingRight = 0;
    int m_paddingBottom = 0;
    // The line edit whose textChanged moves its cursor home. Guarded, since
    // QComboBox replaces and deletes its line edit on its own.
    QPointer<QLineEdit> m_cursorConnectedEdit;
};

#endif // KXCLIENTBASECOMBOBOX_H
