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

// The plan's tool bar: seven buttons, each choosing one operation of the
// plan view. It only reports the choice; the view decides what it means.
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
    };
    Q_ENUM(Operation)

    explicit toolWidget(QWidget *parent = nullptr);
    ~toolWidget() override;

    void retranslateUi();

    // The level whose uncovered ground is hatched, as a VisibilityLevel
    // index; -1 for none.
    int uncoveredLevel() const;
    KXClientBaseComboBox *uncoveredBox() const { return m_uncovered; }

signals:
    void operationSig(int operation);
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
    KXClientBaseLabel *m_uncoveredLabel = nullptr;
    KXClientBaseComboBox *m_uncovered = nullptr;
};

#endif // TOOLWIDGET_H
