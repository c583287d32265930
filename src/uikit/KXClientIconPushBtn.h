// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTICONPUSHBTN_H
#define KXCLIENTICONPUSHBTN_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "IiconBase.h"

#include <QFont>
#include <QPushButton>
#include <QSizeF>
#include <QStringList>
#include <QVector>

// The application's styled push button: a rounded, filled text button, or
// a 30 x 30 icon button whose icon always fills it.
class KXClientIconPushBtn : public QPushButton,
                            public IWidgetBase,
                            public IStyleSheetBase,
                            public IiconBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase IiconBase)

public:
    // Positions in m_colors. The constructor fills that list in this same order, so a new or moved
    // entry must change both; its fifth value, for example, is the normal background.
    enum ColorIndex {
        ColorText = 0,
        ColorHoverText = 1,
        ColorPressedText = 2,
        ColorDisabledText = 3,
        ColorBackground = 4,
        ColorHoverBackground = 5,
        ColorDisabledBackground = 6,
        ColorBorder = 7,
    };
    // Positions in m_metrics, in the order SetMetrics takes its arguments. Values stay unscaled
    // and are multiplied by the factor when the sheet is built.
    enum MetricIndex {
        MetricRadius = 0,
        MetricPadding = 1,
        MetricPressedMargin = 2,
        MetricBorderWidth = 3,
    };

    explicit KXClientIconPushBtn(QWidget *parent = nullptr);

    // Stores the colours without touching the screen; call RefreshStyle or SetScale to show them.
    void SetTextColors(const QColor &normal, const QColor &hover, const QColor &pressed,
                       const QColor &disabled);
    void SetBackgroundColors(const QColor &normal, const QColor &hover, const QColor &disabled,
                             const QColor &border);
    void SetBorderColor(const QColor &color);
    void SetMetrics(double radius, double padding, double pressedMargin, double borderWidth);
    void SetFont(const QFont &font);
    void SetIcon(const QString &path) override;
    // Rebuilds the sheet now, at the last factor given to SetScale.
    void RefreshStyle();

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

    QSize sizeHint() const override;

    // An index out of range gives an empty string here, and 0 from MetricValue, instead of
    // failing.
    QString Color(int index) const { return m_colors.value(index); }
    double MetricValue(int index) const { return m_metrics.value(index); }
    QString IconPath() const { return m_iconPath; }
    double CurrentScale() const { return m_scale; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyIcon();

    QStringList m_colors;
    QVector<double> m_metrics;
    QString m_iconPath;
    // Size from the last resize event, 30 x 30 before the first. It already includes the scale
    // factor, so it must not be multiplied again.
    QSizeF m_iconSize;
    // Kept unscaled so that successive SetScale calls do not compound.
    QFont m_font;
    double m_scale = 1.0;
};

#endif // KXCLIENTICONPUSHBTN_H
