// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IPCCOVERAGEITEM_H
#define IPCCOVERAGEITEM_H

#include <QGraphicsItem>

class ipcGraphicsItem;

// The ground coverage of one camera: its distance bands and the dashed
// field-of-view edges. It is not part of the camera's own group but a
// separate item on the plan's coverage layer, below every line, polygon,
// icon and camera, so that one camera's translucent bands never hide
// another camera's icon or texts. The camera creates it, keeps it in the
// same scene, at the same place, turn and visibility as itself, and
// deletes it with itself.
//
// It draws nothing of its own and takes no mouse input: presses on a band
// fall through to what lies below, as they do on the camera's labels.
class ipcCoverageItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 41 };

    explicit ipcCoverageItem(ipcGraphicsItem *camera);
    ~ipcCoverageItem() override;

    // The camera these bands belong to; null once the camera is gone.
    ipcGraphicsItem *camera() const { return m_camera; }

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    friend class ipcGraphicsItem;
    ipcGraphicsItem *m_camera = nullptr;
};

#endif // IPCCOVERAGEITEM_H
