// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASELABEL_H
#define KXCLIENTBASELABEL_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>

class QSvgRenderer;

// The kit's label. Besides text it can show an image (SVG or bitmap, whole
// or a part of it) stretched over the label; the image's size becomes the
// label's base size.
class KXClientBaseLabel : public QLabel, public IStyleSheetBase, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IStyleSheetBase IWidgetBase)

public:
    explicit KXClientBaseLabel(QWidget *parent = nullptr);

    void SetText(const QString &text);
    QString Text() const;

    // An empty path removes the image and frees the base size. A path
    // containing ".svg" is drawn as vector image, any other as bitmap; a
    // valid source selects the part of the image to show. When the image
    // cannot be loaded nothing is drawn and the base size stays as it was.
    void SetImage(const QString &path, const QRect &source = QRect());
    QString ImagePath() const;

    void SetTextColor(const QColor &color);
    void SetBackgroundColor(const QColor &color);
    void SetFont(const QFont &font);
    void SetFontPixelSize(int pixelSize);

    // Rebuilds the style sheet now, at the last scale given (initially 1).
    void RefreshStyle();

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void dropImage();

    QString m_text;
    QString m_imagePath;
    QSvgRenderer *m_svgRenderer = nullptr;
    QPixmap m_pixmap;
    QFont m_baseFont;
    QColor m_backgroundColor;
    QColor m_textColor;
    double m_radius = 0;
    double m_padding = 0;
    double m_currentScale = 1;
};

#endif // KXCLIENTBASELABEL_H
