// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERPLACEDIALOG_H
#define PERIMETERPLACEDIALOG_H

#include "DocumentDialog.h"
#include "PlanId.h"
#include "ThermalModel.h"
#include "VisibilityLevel.h"

#include <QList>
#include <QPair>
#include <QString>

class KXClientBaseComboBox;
class KXClientBaseDoubleSpinBox;
class KXClientBaseLabel;
class QGridLayout;

// Asks how cameras are to be placed along a perimeter: which perimeter,
// which catalogue model, how high and how steep it is mounted, the level
// every stretch must reach and the overlap between neighbours.
class PerimeterPlaceDialog : public DocumentDialog
{
    Q_OBJECT

public:
    enum Result { Cancelled = 0, Accepted = 1 };

    struct Settings
    {
        PlanId perimeter = NoPlanId;
        QString model;
        double height = 6.0;  // m
        double pitch = 10.0;  // degrees down
        VisibilityLevel level = VisibilityLevel::Detection;
        double overlap = 2.0; // m
    };

    explicit PerimeterPlaceDialog(QWidget *parent = nullptr);

    // The perimeters to choose from (id, name shown) and the models.
    void setPerimeters(const QList<QPair<PlanId, QString>> &perimeters);
    void setModels(const QList<ThermalModel> &models);
    // Takes the settings; a perimeter or model not offered leaves the
    // choice on the first one.
    void setSettings(const Settings &settings);
    Settings settings() const;

    KXClientBaseComboBox *perimeterBox() const { return m_perimeter; }
    KXClientBaseComboBox *modelBox() const { return m_model; }
    KXClientBaseDoubleSpinBox *heightBox() const { return m_height; }
    KXClientBaseDoubleSpinBox *pitchBox() const { return m_pitch; }
    KXClientBaseComboBox *levelBox() const { return m_level; }
    KXClientBaseDoubleSpinBox *overlapBox() const { return m_overlap; }

    void SetScale(double scale) override;

private:
    void addRow(int entry, QWidget *field);
    KXClientBaseComboBox *comboBox();
    KXClientBaseDoubleSpinBox *doubleBox(double min, double max, int decimals, double step);

    QGridLayout *m_grid = nullptr;
    QList<KXClientBaseLabel *> m_captions;
    KXClientBaseComboBox *m_perimeter = nullptr;
    KXClientBaseComboBox *m_model = nullptr;
    KXClientBaseDoubleSpinBox *m_height = nullptr;
    KXClientBaseDoubleSpinBox *m_pitch = nullptr;
    KXClientBaseComboBox *m_level = nullptr;
    KXClientBaseDoubleSpinBox *m_overlap = nullptr;
};

#endif // PERIMETERPLACEDIALOG_H
