// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SHAPEMARKSPANEL_H
#define SHAPEMARKSPANEL_H

#include "CoverageMarks.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// The properties of a line or polygon on the plan, shown beside it on a
// right click with its delete button: its name, whether it is an obstacle
// and how high, for a polygon whether it is an area to cover, and whether
// it is a perimeter (a fence whose protection is checked). Every
// change is told at once; the view makes it an undoable step.
class ShapeMarksPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ShapeMarksPanel(QWidget *parent = nullptr);

    // Shows the marks of a shape without telling a change.
    void setMarks(const CoverageMarks &marks, bool polygon);
    CoverageMarks marks() const;
    void retranslateUi();

    QLineEdit *nameEdit() const { return m_name; }
    QCheckBox *obstacleBox() const { return m_obstacle; }
    QDoubleSpinBox *heightBox() const { return m_height; }
    QCheckBox *fullHeightBox() const { return m_fullHeight; }
    QCheckBox *areaBox() const { return m_area; }
    QCheckBox *perimeterBox() const { return m_perimeter; }

signals:
    void marksEdited(const CoverageMarks &marks);

private:
    void edited();
    void enableHeight();

    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_obstacle = nullptr;
    QLabel *m_heightLabel = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QCheckBox *m_fullHeight = nullptr;
    QCheckBox *m_area = nullptr;
    QCheckBox *m_perimeter = nullptr;
};

#endif // SHAPEMARKSPANEL_H
