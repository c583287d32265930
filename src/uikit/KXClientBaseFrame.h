// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASEFRAME_H
#define KXCLIENTBASEFRAME_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "LayoutScaler.h"

#include <QColor>
#include <QFrame>
#include <QRectF>
#include <QStringList>
#include <QVector>

// A transparent frame that scales its subtree like KXClientBaseWidget. In
// floating mode (SetFloating) it becomes a frameless popup panel: its
// content moves into a white, rounded inner frame and the outer margin
// carries a drawn soft shadow.
class KXClientBaseFrame : public QFrame, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    enum MetricIndex { MetricBorderWidth = 0, MetricBorderRadius = 1 };
    enum ColorIndex { ColorBorder = 0, ColorBackground = 1 };

    // One outline of the shadow.
    struct ShadowRing
    {
        QRectF rect;
        double radius = 0.0;
        QColor color;
    };

    explicit KXClientBaseFrame(QWidget *parent = nullptr);

    // Stored with alpha ("#aarrggbb").
    void SetBackgroundColor(const QColor &color);
    void SetBorderColor(const QColor &color);
    void SetBorderWidth(int width);
    void SetBorderRadius(int radius);

    // Turns the frame into a floating panel for good. A second call does
    // nothing.
    void SetFloating();
    bool IsFloating() const { return m_floating; }
    // The frame that holds the content once floating, else null.
    KXClientBaseFrame *InnerFrame() const { return m_inner; }

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

    double CurrentScale() const { return m_scale; }
    QString Color(int index) const { return m_colors.value(index); }
    int MetricValue(int index) const { return m_metrics.value(index); }

    // The shadow drawn inside bounds at scale: trunc(4 * scale) rings, the
    // innermost and most opaque first, each next one a pixel further out
    // and fainter, the last one a pixel inside the edge.
    static QVector<ShadowRing> ShadowRings(const QRect &bounds, double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<int> m_metrics;
    QStringList m_colors;
    LayoutScaler m_layoutScaler;
    double m_scale = 0.0;
    bool m_floating = false;
    KXClientBaseFrame *m_inner = nullptr;
};

#endif // KXCLIENTBASEFRAME_H
