// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXDIALOGBASETITLEBAR_H
#define KXDIALOGBASETITLEBAR_H

#include <QFrame>
#include <QPoint>

class KXClientBaseLabel;
class KXClientBaseWidget;
class KXClientSvgPushBtn;
class QHBoxLayout;

// The compact title bar of the kit's dialogs: an icon, a centred title with
// an optional subtitle, and a close button. It reports drags so that the
// owner can move its window; it moves nothing itself. Not scaled by the
// containers: its owner calls SetScale.
class KXDialogBaseTitleBar : public QFrame
{
    Q_OBJECT

public:
    explicit KXDialogBaseTitleBar(QWidget *parent = nullptr);

    void SetCloseButtonVisible(bool visible);
    void SetIconVisible(bool visible);
    void SetTitleVisible(bool visible);
    void SetTitleColor(const QColor &color);

    // Height trunc(32 s), every scalable descendant scaled, and the side
    // margins scaled with it.
    void SetScale(double scale);

    int BaseHeight() const { return m_baseHeight; }
    KXClientBaseLabel *IconLabel() const { return m_iconLabel; }
    KXClientBaseLabel *TitleLabel() const { return m_titleLabel; }
    KXClientBaseLabel *SubtitleLabel() const { return m_subtitleLabel; }
    KXClientSvgPushBtn *CloseButton() const { return m_closeButton; }

signals:
    void closeRequest();
    // The mouse moved by point since the last report while dragging.
    void moveWindowRequest(QPoint point);

protected:
    // All three pass the event on (ignored) so the window sees it too.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    KXClientBaseLabel *m_iconLabel = nullptr;
    KXClientBaseLabel *m_titleLabel = nullptr;
    KXClientBaseLabel *m_subtitleLabel = nullptr;
    KXClientSvgPushBtn *m_closeButton = nullptr;
    KXClientBaseWidget *m_centre = nullptr;
    QHBoxLayout *m_mainLayout = nullptr;
    int m_baseHeight = 32;
    bool m_dragging = false;
    QPoint m_lastPos;
};

#endif // KXDIALOGBASETITLEBAR_H
