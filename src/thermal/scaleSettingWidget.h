// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCALESETTINGWIDGET_H
#define SCALESETTINGWIDGET_H

#include "KXClientBaseWidget.h"

#include <memory>

namespace Ui {
class scaleSettingWidget;
}

// The metres input of the scale calibration: the user types the real length
// of the line just drawn and confirms. Only a positive, finite length leaves
// this widget; anything else is refused with the failure popup, and the text
// stays for correction.
class scaleSettingWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit scaleSettingWidget(QWidget *parent = nullptr);
    ~scaleSettingWidget() override;

    // What the input asks for: the real length of the line just drawn, or
    // the printed scale of the drawing shown as the site picture.
    enum Mode { DistanceMode, DrawingScaleMode };
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    void clearInput();
    // Puts the keyboard in the distance box, ready for typing.
    void focusInput();
    void retranslateUi();

    // The length text, if it is a usable calibration distance: a number
    // greater than 0 that is neither infinite nor NaN. A decimal comma is
    // taken as a point ("20,5" is 20.5 m), as many keyboards type it.
    static bool parseDistance(const QString &text, qreal *metres);

signals:
    void scaleChangeSig(qreal metres);
    // The user pressed Esc: the calibration is abandoned.
    void scaleCancelSig();
    // The drawing scale 1:N was confirmed; carries N.
    void drawingScaleSig(qreal denominator);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void confirm();

private:
    std::unique_ptr<Ui::scaleSettingWidget> ui;
    Mode m_mode = DistanceMode;
};

#endif // SCALESETTINGWIDGET_H
