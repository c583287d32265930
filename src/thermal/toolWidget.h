// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef TOOLWIDGET_H
#define TOOLWIDGET_H

#include "KXClientBaseWidget.h"

#include <memory>

class KXClientBaseComboBox;
class KXClientBaseLabel;
class KXClientToolButton;

namespace Ui {
class toolWidget;
}

// The plan's tool bar: a button for each operation of the plan view. It only reports the choice; the view decides what it means.
class toolWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    // The numbers the view understands. OpNone is the view's own idle
    // state and never comes from a button.
    enum Operation {
        OpNone = 1,
        OpLoadPicture = 2,
        OpPlaceMarker = 3,
        OpPlaceCar = 4,
        OpPlacePerson = 5,
        OpDrawLine = 6,
        OpDrawPolygon = 7,
        OpCalibrate = 8,
        // Shows the whole plan; nothing is armed.
        OpFitPlan = 9,
        OpDrawPolyline = 10,
    };
    Q_ENUM(Operation)

    explicit toolWidget(QWidget *parent = nullptr);
    ~toolWidget() override;

    void retranslateUi();

    // Shows the button of operation as held down (an armed tool) and every
    // other one as released; OpNone releases them all.
    void setArmed(int operation);
    int armed() const { return m_armed; }
    // The level whose uncovered ground is hatched, as a VisibilityLevel
    // index; -1 for none.
    int uncoveredLevel() const;
    KXClientBaseComboBox *uncoveredBox() const { return m_uncovered; }

    KXClientToolButton *densityLevelsButton() const { return m_densityLevels; }

signals:
    void operationSig(int operation);
    // The plan's levels of pixel density are to be edited.
    void densityLevelsSig();
    void uncoveredLevelSig(int level);

private:
    struct Tool
    {
        KXClientToolButton *button;
        const char *icon;
        int tooltipEntry;
        Operation operation;
    };

    std::unique_ptr<Ui::toolWidget> ui;
    QVector<Tool> m_tools;
    int m_armed = OpNone;
    KXClientBaseLabel *m_uncoveredLabel = nullptr;
    KXClientBaseComboBox *m_uncovered = nullptr;
    KXClientToolButton *m_densityLevels = nullptr;
};

#endif // TOOLWIDGET_H
