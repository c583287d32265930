// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTSVGPUSHBTN_H
#define KXCLIENTSVGPUSHBTN_H

#include "IWidgetBase.h"

#include <QFont>
#include <QPixmap>
#include <QPushButton>
#include <QRectF>
#include <QSizeF>

class QSvgRenderer;

// A push button drawn from a sprite: one image holding a frame per state
// (normal, hovered, pressed or checked, disabled), side by side or stacked.
// With fewer frames than states the last frame serves the remaining states.
class KXClientSvgPushBtn : public QPushButton, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    enum SpriteState { StateNormal = 0, StateHovered = 1, StatePressed = 2, StateDisabled = 3 };
    // How the frames are arranged in the image.
    enum Layout {
        LayoutTopDown = 0,    // stacked, first frame at the top
        LayoutBottomUp = 1,   // stacked, first frame at the bottom
        LayoutLeftRight = 2,  // side by side, first frame at the left
        LayoutRightLeft = 3,  // side by side, first frame at the right
    };

    explicit KXClientSvgPushBtn(QWidget *parent = nullptr);

    // Loads the sprite at path (an SVG when the path contains ".svg", else
    // a bitmap) with frameCount frames arranged by layout, and the caption
    // drawn over it. The base size becomes the frame size.
    void SetImage(const QString &path, const QString &text, int frameCount, int layout);

    void SetScale(double scale) override;

    QSize sizeHint() const override;

    int State() const { return m_state; }
    int FrameCount() const { return m_frameCount; }
    QSizeF FrameSize() const { return m_frameSize; }
    QRectF ImageRect() const { return m_imageRect; }
    // The part of the image shown for the current state.
    QRectF SourceRect() const { return m_sourceRect; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isShownChecked() const;
    int restingState() const;
    void setState(int state);
    void selectFrame();
    bool hasSvg() const;

    int m_state = StateNormal;
    int m_frameCount = 1;
    int m_layout = LayoutLeftRight;
    QSizeF m_frameSize;
    QRectF m_imageRect;
    QRectF m_sourceRect;
    QSvgRenderer *m_renderer = nullptr;
    QPixmap m_pixmap;
    bool m_svgImage = false;
    QString m_text;
    QFont m_font;
    bool m_hovered = false;
};

#endif // KXCLIENTSVGPUSHBTN_H
