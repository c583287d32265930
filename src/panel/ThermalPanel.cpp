// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalPanel.h"
#include "ui_Widget.h"

#include "ComboRefill.h"
#include "EditCameraFieldCommand.h"
#include "LanguageTable.h"
#include "PanelMessages.h"
#include "PanelTexts.h"
#include "PlanData.h"
#include "PlanModel.h"
#include "ThermalModel.h"
#include "cameraSelectedWidget.h"
#include "thermalIPCinstallWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QUndoStack>

#include <algorithm>

namespace {

QString entry(int n)
{
    return LanguageTable::text(n);
}

constexpr int kEntryEmptyName = 126;
// Detector pitch of the thermal cameras the planner places, in µm.
constexpr int kThermalPixelSize = 12;

} // namespace

ThermalPanel::ThermalPanel(Ui::Widget *form, PanelMessages *messages,
                           thermalIPCinstallWidget *page, cameraSelectedWidget *picker,
                           QUndoStack *undoStack, QObject *parent)
    : QObject(parent)
    , ui(form)
    , m_messages(messages)
    , m_page(page)
    , m_picker(picker)
    , m_undoStack(undoStack)
{
    m_defaultIpcName = thermalIPCinstallWidget::defaultCameraName(1);
    ui->m_lineIpcName->setText(m_defaultIpcName);
    m_catalogueCamera = m_picker->currentCamera();
    ui->m_lineCamera->setText(m_catalogueCamera.model);
}

const QStringList &ThermalPanel::resolutions()
{
    static const QStringList list = {QStringLiteral("256 * 192")};
    return list;
}

void ThermalPanel::connectControls()
{
    connect(ui->m_lineIpcName, &QLineEdit::editingFinished, this,
            &ThermalPanel::updateThermalScene);
    connect(ui->m_dSpinBoxFirePWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ThermalPanel::updateThermalScene);
    connect(ui->m_comboDetectionTarget, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ThermalPanel::updateThermalScene);
    for (QCheckBox *box : {static_cast<QCheckBox *>(ui->m_cboxDetection),
                           static_cast<QCheckBox *>(ui->m_cboxRecognition),
                           static_cast<QCheckBox *>(ui->m_cboxIdentifcation)}) {
        connect(box, &QCheckBox::stateChanged, this, &ThermalPanel::updateThermalScene);
    }
    connect(ui->m_dSpinBoxFirePHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ThermalPanel::updateThermalScene);
    connect(m_page, &thermalIPCinstallWidget::selectedIpcSig, this,
            &ThermalPanel::selectedIpcSlot);
    connect(m_picker, &cameraSelectedWidget::selectedCameraChanged, this,
            &ThermalPanel::catalogueCameraChanged);
    connect(ui->m_dSpinBoxIpcHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ThermalPanel::installHeightChanged);
    connect(ui->m_spinBoxPitchAngle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ThermalPanel::pitchAngleChanged);
    connect(ui->m_spinBoxHorizontalAngle, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, &ThermalPanel::horizontalAngleChanged);
}

void ThermalPanel::retranslate()
{
    ui->m_labIpcHeightTips2->SetText(entry(124));
    refillCombo(ui->m_comboDetectionTarget,
                {entry(PanelTexts::DetectionPerson), entry(PanelTexts::DetectionVehicle)});
    ui->m_labCamera->SetText(entry(141));
    ui->m_labIpcName->SetText(entry(125));
    ui->m_labDetectionTarget->SetText(entry(142));
    ui->m_cboxDetection->setText(entry(145));
    ui->m_cboxRecognition->setText(entry(146));
    ui->m_cboxIdentifcation->setText(entry(147));
}

void ThermalPanel::retranslateIpcName()
{
    const QSignalBlocker blocker(ui->m_lineIpcName);
    if (m_currentIpc) {
        // The page has given a default-named camera its new name.
        ui->m_lineIpcName->setText(m_currentIpc->name);
        return;
    }
    if (ui->m_lineIpcName->text() != m_defaultIpcName)
        return;
    m_defaultIpcName = thermalIPCinstallWidget::defaultCameraName(1);
    ui->m_lineIpcName->setText(m_defaultIpcName);
}

void ThermalPanel::applyMode()
{
    if (m_currentIpc) {
        // The panel may have been reset by a visible-light mode meanwhile,
        // so it shows the whole camera again, not only its target size.
        showIpcValues(*m_currentIpc, m_mode == ModeFireDetection);
        const int mode = ui->m_comboModel->currentIndex();
        editCurrentIpc(EditCameraFieldCommand::Mode, [mode](ipcInfo &c) { c.mode = mode; });
    } else {
        initThermalScene();
    }
}

void ThermalPanel::initThermalScene()
{
    ui->m_dSpinBoxFocalLength->setValue(m_catalogueCamera.focalLength);
    ui->m_comboResolution->setCurrentText(QStringLiteral("%1 * %2")
                                              .arg(m_catalogueCamera.resolutionWidth)
                                              .arg(m_catalogueCamera.resolutionHeight));
    ui->m_spinBoxPitchAngle->setValue(10);
    // The rotation on the plan is a camera's own: a new one starts from the
    // record's default, never from a pan left by a visible-light mode.
    ui->m_spinBoxHorizontalAngle->setValue(ipcInfo().horizontalAngle);
    ui->m_dSpinBoxIpcHeight->setValue(2.5);
    ui->m_cboxDetection->setChecked(true);
    ui->m_cboxIdentifcation->setChecked(true);
    ui->m_cboxRecognition->setChecked(true);
    ui->m_comboDetectionTarget->setCurrentIndex(0);
    const bool fire = m_mode == ModeFireDetection;
    ui->m_dSpinBoxFirePWidth->setValue(fire ? 1.0 : 0.5);
    ui->m_dSpinBoxFirePHeight->setValue(fire ? 1.0 : 1.8);
}

void ThermalPanel::updateThermalScene()
{
    // Panel edits only reach a camera selected on the plan; without one the
    // panel just keeps the values for the next camera.
    if (!m_currentIpc)
        return;

    const QString name = ui->m_lineIpcName->text();
    if (name.isEmpty()) {
        if (sender() == ui->m_lineIpcName) {
            m_messages->showError(entry(kEntryEmptyName));
            return;
        }
        // Another field changed while the name box is still empty: the
        // camera keeps the name it has.
    } else {
        closeNameError();
    }

    // Which field this is decides which edits merge into one step.
    const QObject *source = sender();
    EditCameraFieldCommand::Field field = EditCameraFieldCommand::Name;
    if (source == ui->m_dSpinBoxFirePWidth)
        field = EditCameraFieldCommand::SizeWidth;
    else if (source == ui->m_dSpinBoxFirePHeight)
        field = EditCameraFieldCommand::SizeHeight;
    else if (source == ui->m_comboDetectionTarget)
        field = EditCameraFieldCommand::DetectionTarget;
    else if (source == ui->m_cboxDetection)
        field = EditCameraFieldCommand::ShowDetection;
    else if (source == ui->m_cboxRecognition)
        field = EditCameraFieldCommand::ShowRecognition;
    else if (source == ui->m_cboxIdentifcation)
        field = EditCameraFieldCommand::ShowIdentification;

    editCurrentIpc(field, [this, &name](ipcInfo &c) {
        if (!name.isEmpty())
            c.name = name;
        c.detectionTarget = ui->m_comboDetectionTarget->currentIndex();
        c.showDetection = ui->m_cboxDetection->isChecked();
        c.showRecognition = ui->m_cboxRecognition->isChecked();
        c.showIdentification = ui->m_cboxIdentifcation->isChecked();
        // The two size boxes mean the fire in fire detection and the target
        // in sized-target mode; D/R/I uses standard targets and keeps both.
        if (c.mode == 0) {
            c.firePointWidth = ui->m_dSpinBoxFirePWidth->value();
            c.firePointHeight = ui->m_dSpinBoxFirePHeight->value();
        } else if (c.mode == 2) {
            c.targetWidth = ui->m_dSpinBoxFirePWidth->value();
            c.targetHeight = ui->m_dSpinBoxFirePHeight->value();
        }
    });
}

void ThermalPanel::editCurrentIpc(int field, const std::function<void(ipcInfo &)> &change)
{
    if (!m_currentIpc)
        return;
    ipcInfo after = *m_currentIpc;
    change(after);
    // A value set back to what the camera has is no step of its own.
    if (!EditCameraFieldCommand::differs(*m_currentIpc, after))
        return;
    PlanModel *plan = m_page->planModel();
    m_undoStack->push(new EditCameraFieldCommand(plan, plan->cameraIdOf(m_currentIpc),
                                                 EditCameraFieldCommand::Field(field), after));
}

void ThermalPanel::closeNameError()
{
    // The complaint about an empty name has no close button; it goes once
    // the camera has a name again or another camera is chosen.
    m_messages->withdraw(entry(kEntryEmptyName));
}

void ThermalPanel::showIpcValues(const ipcInfo &info, bool fireSize)
{
    {
        const QSignalBlocker pitch(ui->m_spinBoxPitchAngle);
        const QSignalBlocker angle(ui->m_spinBoxHorizontalAngle);
        const QSignalBlocker height(ui->m_dSpinBoxIpcHeight);
        const QSignalBlocker width(ui->m_dSpinBoxFirePWidth);
        const QSignalBlocker targetHeight(ui->m_dSpinBoxFirePHeight);
        const QSignalBlocker name(ui->m_lineIpcName);
        ui->m_spinBoxPitchAngle->setValue(info.pitchAngle);
        ui->m_spinBoxHorizontalAngle->setValue(info.horizontalAngle);
        ui->m_dSpinBoxIpcHeight->setValue(info.installHeight);
        ui->m_dSpinBoxFirePWidth->setValue(fireSize ? info.firePointWidth : info.targetWidth);
        ui->m_dSpinBoxFirePHeight->setValue(fireSize ? info.firePointHeight : info.targetHeight);
        ui->m_lineIpcName->setText(info.name);
    }

    ui->m_lineCamera->setText(info.model);
    m_picker->selectCamera(info.model);
    // The camera's own model is the one in use, with the figures it was
    // placed with, whether or not the local catalogue knows it (or knows it
    // with other figures).
    m_catalogueCamera = ipcInfo();
    ThermalModel::fromRecord(info).applyTo(m_catalogueCamera);

    const QSignalBlocker target(ui->m_comboDetectionTarget);
    const QSignalBlocker detection(ui->m_cboxDetection);
    const QSignalBlocker recognition(ui->m_cboxRecognition);
    const QSignalBlocker identification(ui->m_cboxIdentifcation);
    ui->m_comboDetectionTarget->setCurrentIndex(info.detectionTarget);
    ui->m_cboxDetection->setChecked(info.showDetection);
    ui->m_cboxRecognition->setChecked(info.showRecognition);
    ui->m_cboxIdentifcation->setChecked(info.showIdentification);
}

void ThermalPanel::selectedIpcSlot(QSharedPointer<ipcInfo> info)
{
    // A visible-light camera is edited in fields of its own: for the
    // thermal fields no camera is current then.
    PlanModel *plan = m_page->planModel();
    if (info && plan->cameraKind(plan->cameraIdOf(info)) == PlanCamera::Visible)
        info.reset();
    m_currentIpc = info;
    if (!info)
        return;
    closeNameError();
    // The mode combo lists visible-light modes outside the thermal modes;
    // the camera is shown when a thermal mode is chosen again.
    if (!isThermalMode())
        return;

    showIpcValues(*info, info->mode == 0);
    // Not blocked: a camera of another mode switches the panel to it, and
    // the mode change writes the index back into the record.
    if (info->mode >= 0 && info->mode < ui->m_comboModel->count())
        ui->m_comboModel->setCurrentIndex(info->mode);
}

void ThermalPanel::catalogueCameraChanged()
{
    m_catalogueCamera = m_picker->currentCamera();
    ui->m_lineCamera->setText(m_catalogueCamera.model);
    if (!m_currentIpc)
        return;
    // The selected camera takes the new optics and keeps its place, angles,
    // height, name and colours.
    const ThermalModel model = ThermalModel::fromRecord(m_catalogueCamera);
    editCurrentIpc(EditCameraFieldCommand::CatalogueModel, [&model](ipcInfo &c) {
        model.applyTo(c);
        if (c.pixelSize <= 0)
            c.pixelSize = kThermalPixelSize;
    });
}

void ThermalPanel::chooseCatalogueModel(const QString &model)
{
    if (model.isEmpty())
        return;
    m_picker->selectCamera(model);
    const ipcInfo chosen = m_picker->currentCamera();
    if (!chosen.model.isEmpty()) {
        m_catalogueCamera = chosen;
        ui->m_lineCamera->setText(chosen.model);
    }
}

void ThermalPanel::fillInputs(PanelInputs &p) const
{
    p.sizeWidth = ui->m_dSpinBoxFirePWidth->value();
    p.sizeHeight = ui->m_dSpinBoxFirePHeight->value();
    p.detectionTarget = std::max(0, ui->m_comboDetectionTarget->currentIndex());
    p.showDetection = ui->m_cboxDetection->isChecked();
    p.showRecognition = ui->m_cboxRecognition->isChecked();
    p.showIdentification = ui->m_cboxIdentifcation->isChecked();
    p.cameraName = ui->m_lineIpcName->text();
    p.catalogueModel = m_catalogueCamera.model;
}

void ThermalPanel::applyValues(const PanelInputs &p)
{
    ui->m_dSpinBoxFirePWidth->setValue(p.sizeWidth);
    ui->m_dSpinBoxFirePHeight->setValue(p.sizeHeight);
    ui->m_comboDetectionTarget->setCurrentIndex(
        std::min(p.detectionTarget, ui->m_comboDetectionTarget->count() - 1));
    ui->m_cboxDetection->setChecked(p.showDetection);
    ui->m_cboxRecognition->setChecked(p.showRecognition);
    ui->m_cboxIdentifcation->setChecked(p.showIdentification);
    ui->m_lineIpcName->setText(p.cameraName);
}

ipcInfo ThermalPanel::ipcInfoFromPanel() const
{
    ipcInfo info;
    ThermalModel::fromRecord(m_catalogueCamera).applyTo(info);
    // A model without a pitch of its own is one of the first catalogue's.
    if (info.pixelSize <= 0)
        info.pixelSize = kThermalPixelSize;

    info.pitchAngle = ui->m_spinBoxPitchAngle->value();
    info.horizontalAngle = ui->m_spinBoxHorizontalAngle->value();
    info.installHeight = ui->m_dSpinBoxIpcHeight->value();
    info.showDetection = ui->m_cboxDetection->isChecked();
    info.showRecognition = ui->m_cboxRecognition->isChecked();
    info.showIdentification = ui->m_cboxIdentifcation->isChecked();
    info.mode = ui->m_comboModel->currentIndex();
    info.detectionTarget = ui->m_comboDetectionTarget->currentIndex();

    const PlanColors colors = m_page->planModel()->newCameraColors();
    info.targetColor = colors.target;
    info.fireColor = colors.fire;
    info.detectionColor = colors.detection;
    info.recognitionColor = colors.recognition;
    info.identificationColor = colors.identification;

    // The size boxes hold the fire in fire detection and the target in the
    // other modes; the size they do not show keeps its usual value.
    const double width = ui->m_dSpinBoxFirePWidth->value();
    const double height = ui->m_dSpinBoxFirePHeight->value();
    if (info.mode == 0) {
        info.firePointWidth = width;
        info.firePointHeight = height;
        info.targetWidth = 0.5;
        info.targetHeight = 1.8;
    } else {
        info.firePointWidth = 1.0;
        info.firePointHeight = 1.0;
        info.targetWidth = width;
        info.targetHeight = height;
    }
    return info;
}

void ThermalPanel::installHeightChanged(double value)
{
    // Thermal modes edit the selected camera; without one the value only
    // waits in the panel for the next camera.
    if (!isThermalMode() || !m_currentIpc)
        return;
    editCurrentIpc(EditCameraFieldCommand::InstallHeight,
                   [value](ipcInfo &c) { c.installHeight = value; });
}

void ThermalPanel::pitchAngleChanged(double value)
{
    if (!isThermalMode() || !m_currentIpc)
        return;
    editCurrentIpc(EditCameraFieldCommand::PitchAngle,
                   [value](ipcInfo &c) { c.pitchAngle = value; });
}

void ThermalPanel::horizontalAngleChanged(double value)
{
    if (!isThermalMode() || !m_currentIpc)
        return;
    editCurrentIpc(EditCameraFieldCommand::HorizontalAngle,
                   [value](ipcInfo &c) { c.horizontalAngle = value; });
}
