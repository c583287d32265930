// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COLORSELECTEDWIDGET_H
#define COLORSELECTEDWIDGET_H

#include "KXClientBaseFrame.h"

#include <QColor>
#include <QMap>
#include <QVector>

#include <memory>

class KXClientIconPushBtn;

namespace Ui {
class colorSelectedWidget;
}

// A picker of the 15 fixed plan colours, with an optional title. The swatch
// of the current colour wears a black border.
class colorSelectedWidget : public KXClientBaseFrame
{
    Q_OBJECT

public:
    explicit colorSelectedWidget(QWidget *parent = nullptr);
    ~colorSelectedWidget() override;

    // The swatch colours, m_btn1 to m_btn15.
    static QVector<QColor> swatchColors();

    // Marks the swatch of c (its alpha is ignored). A colour that is not one
    // of the swatches leaves none marked. Emits nothing.
    void setColor(QColor c);
    // The colour of the marked swatch, or an invalid colour.
    QColor selectedColor() const;

    void setTitle(const QString &text);

signals:
    void colorChanged(QColor color);

public slots:
    void btnClicked();

private:
    void markSwatch(KXClientIconPushBtn *selected);

    std::unique_ptr<Ui::colorSelectedWidget> ui;
    QVector<KXClientIconPushBtn *> m_swatches;
    QMap<KXClientIconPushBtn *, QColor> m_swatchColors;
    KXClientIconPushBtn *m_selected = nullptr;
    // Whether every swatch has been given its border once; after that only
    // the swatches whose mark changes are restyled.
    bool m_marksShown = false;
};

#endif // COLORSELECTEDWIDGET_H
