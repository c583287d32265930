// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALMODELDIALOG_H
#define THERMALMODELDIALOG_H

#include "DocumentDialog.h"
#include "ThermalModel.h"

#include <QList>
#include <QSet>

class KXClientBaseDoubleSpinBox;
class KXClientBaseLabel;
class KXClientBaseLineEdit;
class KXClientBaseSpinBox;
class QGridLayout;

// The form for one of the user's thermal camera models: name, maker,
// sensor, pitch, lens, fields of view (computed from sensor and lens when
// left empty, with the formula shown), nearest focus and the pixel criteria
// of its ranges. A preview line shows what the figures give, so a model can
// be checked before it is kept.
class ThermalModelDialog : public DocumentDialog
{
    Q_OBJECT

public:
    enum Result { Cancelled = 0, Accepted = 1 };

    explicit ThermalModelDialog(QWidget *parent = nullptr);

    // Fills the form. A field of view equal to what sensor and lens give is
    // shown as empty (computed).
    void setModel(const ThermalModel &model);
    // What the form holds; empty fields of view computed.
    ThermalModel model() const;
    // Names OK refuses (every other model's).
    void setTakenNames(const QSet<QString> &names) { m_taken = names; }

    KXClientBaseLineEdit *nameEdit() const { return m_name; }
    KXClientBaseLineEdit *makerEdit() const { return m_maker; }
    KXClientBaseSpinBox *widthBox() const { return m_width; }
    KXClientBaseSpinBox *heightBox() const { return m_height; }
    KXClientBaseSpinBox *pitchBox() const { return m_pitch; }
    KXClientBaseDoubleSpinBox *focalBox() const { return m_focal; }
    KXClientBaseLineEdit *horizontalFovEdit() const { return m_hfov; }
    KXClientBaseLineEdit *verticalFovEdit() const { return m_vfov; }
    KXClientBaseDoubleSpinBox *minimumFocusBox() const { return m_minFocus; }
    KXClientBaseDoubleSpinBox *criterionBox(int i) const { return m_criteria.value(i); }
    KXClientBaseLabel *formulaLabel() const { return m_formula; }
    KXClientBaseLabel *previewLabel() const { return m_preview; }
    // Why OK was refused; hidden until then.
    KXClientBaseLabel *hintLabel() const { return m_hint; }

    void SetScale(double scale) override;

protected:
    void done(int code) override;
    void showEvent(QShowEvent *event) override;

private:
    KXClientBaseLabel *caption(int entry, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    KXClientBaseLineEdit *lineEdit();
    KXClientBaseDoubleSpinBox *doubleBox(double min, double max, int decimals);
    KXClientBaseSpinBox *intBox(int min, int max);
    KXClientBaseLabel *note(const QColor &color);
    void updateComputed();
    // The field of view an edit holds, or the computed one when it is empty.
    double fieldOf(const KXClientBaseLineEdit *edit, double computed) const;
    void showHint(const QString &text);
    void fitHeight();

    KXClientBaseLineEdit *m_name = nullptr;
    KXClientBaseLineEdit *m_maker = nullptr;
    KXClientBaseSpinBox *m_width = nullptr;
    KXClientBaseSpinBox *m_height = nullptr;
    KXClientBaseSpinBox *m_pitch = nullptr;
    KXClientBaseDoubleSpinBox *m_focal = nullptr;
    KXClientBaseLineEdit *m_hfov = nullptr;
    KXClientBaseLineEdit *m_vfov = nullptr;
    KXClientBaseDoubleSpinBox *m_minFocus = nullptr;
    QList<KXClientBaseDoubleSpinBox *> m_criteria;
    KXClientBaseLabel *m_formula = nullptr;
    KXClientBaseLabel *m_preview = nullptr;
    KXClientBaseLabel *m_hint = nullptr;
    QSet<QString> m_taken;
};

#endif // THERMALMODELDIALOG_H
