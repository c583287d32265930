// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTTOOLBUTTON_H
#define KXCLIENTTOOLBUTTON_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "IiconBase.h"

#include <QFont>
#include <QPixmap>
#include <QSizeF>
#include <QStringList>
#include <QToolButton>
#include <QVector>

// The application's styled tool button: flat and transparent by default,
// nudged inwards while pressed. A bitmap icon is kept at its own size and
// scaled to the button's icon size at every SetScale.
class KXClientToolButton : public QToolButton,
                           public IWidgetBase,
                           public IStyleSheetBase,
                           public IiconBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase IiconBase)

public:
    // Index of the text and background colour lists and of the normal and
    // pressed entries of the padding and margin lists.
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };

    explicit KXClientToolButton(QWidget *parent = nullptr);

    void SetFont(const QFont &font);
    // The unscaled icon size; applied at the next SetScale.
    void SetIconSize(const QSizeF &size);
    // An SVG path shows at once; a bitmap shows from the next SetScale on.
    void SetIcon(const QString &path) override;

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

    QSizeF BaseIconSize() const { return m_iconSize; }
    bool HasStoredPixmap() const { return m_hasPixmap; }

private:
    QStringList m_textColors;
    QStringList m_backgroundColors;
    double m_borderWidth = 0.0;
    double m_borderRadius = 0.0;
    QVector<double> m_padding;
    QVector<double> m_margin;
    QSizeF m_iconSize;
    QPixmap m_pixmap;
    bool m_hasPixmap = false;
    QFont m_font;
};

#endif // KXCLIENTTOOLBUTTON_H
