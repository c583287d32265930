// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterPlaceDialog.h"

#include "CoverageTexts.h"
#include "IColorConfig.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseWidget.h"
#include "LanguageTable.h"
#include "PerimeterTexts.h"
#include "ScaleRules.h"

#include <QGridLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Builds a form of six captioned fields and moves their values to and from a Settings record. The
// constructor makes the fields through comboBox(), doubleBox() and addRow(), and fills the level
// list itself; perimeters and models come from the caller. Those two lists have to be filled
// before setSettings(), which looks up the wanted entries in them. settings() reads the fields
// back, and SetScale() resizes everything from the unscaled base sizes.
const QColor kBorder(IColorConfig::GetColor(85));
const QColor kCaption(80, 80, 80);

} // namespace

PerimeterPlaceDialog::PerimeterPlaceDialog(QWidget *parent)
    : DocumentDialog(parent)
{
    SetBaseWidth(480);
    setTitle(LanguageTable::text(PerimeterTexts::PlaceTitle));
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    bodyLayout()->addLayout(m_grid);

    m_perimeter = comboBox();
    m_model = comboBox();
    // The panel's limits: a camera on a pole up to almost 100 m, looking at
    // most 45° down.
    m_height = doubleBox(0.1, 99.99, 2, 0.5);
    m_pitch = doubleBox(0.0, 45.0, 1, 1.0);
    m_level = comboBox();
    // The entries are added in the order of levelAt(), so an entry's position is its level index.
    // setSettings() and settings() both rely on this.
    for (int i = 0; i < VisibilityLevelCount; ++i)
        m_level->addItem(LanguageTable::text(CoverageTexts::levelText(levelAt(i))), i);
    m_overlap = doubleBox(0.0, 50.0, 1, 0.5);
    addRow(PerimeterTexts::PlacePerimeter, m_perimeter);
    addRow(PerimeterTexts::PlaceModel, m_model);
    addRow(PerimeterTexts::PlaceHeight, m_height);
    addRow(PerimeterTexts::PlacePitch, m_pitch);
    addRow(PerimeterTexts::PlaceLevel, m_level);
    addRow(PerimeterTexts::PlaceOverlap, m_overlap);
    m_grid->setColumnStretch(1, 1);

    addButton(LanguageTable::text(PerimeterTexts::PlaceOk), Accepted, true);
    addButton(LanguageTable::text(PerimeterTexts::PlaceCancel), Cancelled, false);
    setRejectCode(Cancelled);
    // The perimeter and model lists are still empty here, so only the numbers and the level take
    // their defaults.
    setSettings(Settings());
    // Comes last because it goes through all captions and fields, which must exist by then.
    SetScale(1.0);
}

void PerimeterPlaceDialog::addRow(int entry, QWidget *field)
{
    auto *caption = new KXClientBaseLabel(body());
    caption->SetText(LanguageTable::text(entry));
    caption->SetFontPixelSize(13);
    caption->SetTextColor(kCaption);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_captions.append(caption);
    // An empty QGridLayout already counts one row, so the first field lands in row 1 and row 0
    // stays empty.
    const int row = m_grid->rowCount();
    m_grid->addWidget(caption, row, 0);
    m_grid->addWidget(field, row, 1);
}

KXClientBaseComboBox *PerimeterPlaceDialog::comboBox()
{
    auto *box = new KXClientBaseComboBox(body());
    box->SetBaseHeight(30);
    box->SetBaseWidth(0);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

KXClientBaseDoubleSpinBox *PerimeterPlaceDialog::doubleBox(double min, double max, int decimals, double step)
{
    auto *box = new KXClientBaseDoubleSpinBox(body());
    // The C locale keeps the decimal point whatever the language of the system.
    box->setLocale(QLocale::c());
    // Set before the range, because the limits are rounded to the decimals in force: with one
    // decimal 99.99 would become 100.
    box->setDecimals(decimals);
    box->setRange(min, max);
    box->setSingleStep(step);
    box->SetBaseWidth(140);
    box->SetBaseHeight(30);
    return box;
}

void PerimeterPlaceDialog::setPerimeters(const QList<QPair<PlanId, QString>> &perimeters)
{
    m_perimeter->clear();
    // Stored as quint32, the type that setSettings() searches for and settings() reads back; the
    // three must stay alike.
    for (const auto &p : perimeters)
        m_perimeter->addItem(p.second, QVariant::fromValue<quint32>(p.first));
}

void PerimeterPlaceDialog::setModels(const QList<ThermalModel> &models)
{
    m_model->clear();
    // The name is also the key by which setSettings() finds the model and which settings()
    // returns.
    for (const ThermalModel &m : models)
        m_model->addItem(m.name, m.name);
}

void PerimeterPlaceDialog::setSettings(const Settings &s)
{
    const int perimeter = m_perimeter->findData(QVariant::fromValue<quint32>(s.perimeter));
    m_perimeter->setCurrentIndex(perimeter >= 0 ? perimeter : 0);
    const int model = m_model->findData(s.model);
    m_model->setCurrentIndex(model >= 0 ? model : 0);
    m_height->setValue(s.height);
    m_pitch->setValue(s.pitch);
    m_level->setCurrentIndex(levelIndex(s.level));
    m_overlap->setValue(s.overlap);
}

PerimeterPlaceDialog::Settings PerimeterPlaceDialog::settings() const
{
    Settings s;
    // With no perimeters to choose from the index is -1, and the result is NoPlanId.
    s.perimeter = m_perimeter->currentIndex() >= 0 ? m_perimeter->currentData().value<quint32>() : NoPlanId;
    s.model = m_model->currentData().toString();
    s.height = m_height->value();
    s.pitch = m_pitch->value();
    // An index of -1 becomes 0, so levelAt() gets a valid index even when nothing is chosen.
    s.level = levelAt(qBound(0, m_level->currentIndex(), VisibilityLevelCount - 1));
    s.overlap = m_overlap->value();
    return s;
}

void PerimeterPlaceDialog::SetScale(double scale)
{
    if (ScaleRules::IsNullScale(scale))
        return;
    DocumentDialog::SetScale(scale);
    for (KXClientBaseLabel *caption : qAsConst(m_captions))
        caption->SetScale(scale);
    // The boxes are of different classes and are reached through the interface they share.
    for (IWidgetBase *field : std::initializer_list<IWidgetBase *>{m_perimeter, m_model, m_height, m_pitch,
                                                                   m_level, m_overlap})
        field->SetScale(scale);
    // Scaled from the base values 12 and 8 rather than from the present spacing, so repeated calls
    // do not add up.
    m_grid->setHorizontalSpacing(ScaleRules::Truncated(12, scale));
    m_grid->setVerticalSpacing(ScaleRules::Truncated(8, scale));
    adjustSize();
}
