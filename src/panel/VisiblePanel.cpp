// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisiblePanel.h"
#include "ui_Widget.h"

#include "ComboRefill.h"
#include "DiagramUnits.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PanelMessages.h"
#include "PanelTexts.h"
#include "PlanData.h"
#include "VisibleReportData.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// Runs the visible-light page: it gathers the form's values into a sceneParam, hands that to the
// painter widget and writes the figures that come back into the result labels. The inputs lead to
// updateScene(), directly or through a handler that first adjusts related fields, and the painter
// answers by signals connected in connectControls(). The form's widgets themselves hold the
// inputs, so a plan is saved from them and restored into them; when restoring, applySelectors()
// has to run before applyValues(). Pixel limits that contradict each other are put right by a
// timer, and m_mode decides which inputs and complaints count.
QString entry(int n)
{
    return LanguageTable::text(n);
}

constexpr int kPixelLimitMs = 2000;
// Upper end of both pixel limits, also for pictures with more rows than this.
constexpr int kPixelCap = 1080;
// What a result label shows while the inputs give no result.
const QString kNoResult = QStringLiteral("-");

// "W * H" as two integers; false unless the text has exactly one "*".
bool splitResolution(const QString &text, int *width, int *height)
{
    // Numbers are not checked here: toInt() gives 0 for a part it cannot read, and the result is
    // still true. With a false result width and height are left untouched, so callers set them
    // beforehand or afterwards.
    const QStringList parts = text.split(QLatin1Char('*'));
    if (parts.size() != 2)
        return false;
    *width = parts.at(0).trimmed().toInt();
    *height = parts.at(1).trimmed().toInt();
    return true;
}

} // namespace

VisiblePanel::VisiblePanel(Ui::Widget *form, PanelMessages *messages, QObject *parent)
    : QObject(parent)
    , ui(form)
    , m_messages(messages)
    , m_pixelLimitTimer(this)
{
    m_sensorSizes = sensorSizes();

    m_pixelLimitTimer.setObjectName(QStringLiteral("pixelLimitTimer"));
    // Fires once per clash of the two limits; minPixelsChanged() and maxPixelsChanged() start it
    // again when the next one comes.
    m_pixelLimitTimer.setSingleShot(true);
    m_pixelLimitTimer.setInterval(kPixelLimitMs);
}

// Width first, then height; the four sizes share the ratio 16:9, as 5.76 / 3.24 = 1.78. The keys
// are also the lookup texts: updateScene() searches with the text of the sensor box, so the two
// spellings must agree.
const QMap<QString, QList<double>> &VisiblePanel::sensorSizes()
{
    static const QMap<QString, QList<double>> sizes = {
        {QStringLiteral("1/3''"), {5.088, 2.862}},
        {QStringLiteral("1/2.8''"), {5.568, 3.132}},
        {QStringLiteral("1/2.7''"), {5.76, 3.24}},
        {QStringLiteral("1/1.8''"), {7.68, 4.32}},
    };
    return sizes;
}

// Each text holds two whole numbers around a single "*". splitResolution() and
// VisibleCameraFields::editSettings() take it apart that way, so a new entry has to keep this
// form.
const QStringList &VisiblePanel::resolutions()
{
    static const QStringList list = {
        QStringLiteral("3072 * 1728"), QStringLiteral("2880 * 1620"), QStringLiteral("2592 * 1944"),
        QStringLiteral("2048 * 1536"), QStringLiteral("3840 * 2160"), QStringLiteral("2592 * 1520"),
        QStringLiteral("2560 * 1440"), QStringLiteral("2304 * 1296"), QStringLiteral("1920 * 1080"),
        QStringLiteral("1280 * 960"),  QStringLiteral("1280 * 720"),  QStringLiteral("640 * 480"),
        QStringLiteral("320 * 240"),   QStringLiteral("256 * 192"),
    };
    return list;
}

// The captions that get a tool tip and that fitResultRows() may cut short. A result caption left
// out here would keep its full width on a narrow window.
QList<KXClientBaseLabel *> VisiblePanel::resultCaptions() const
{
    return {ui->m_labIpcScreenWidth, ui->m_labL2,      ui->m_labL1,
            ui->m_labL23,            ui->m_labW23,     ui->m_labLicensePlate,
            ui->m_labVehicle,        ui->m_labHumanFace, ui->m_labHuman};
}

// To be called once: a second call would connect everything again, and each change would then be
// handled twice.
void VisiblePanel::connectControls()
{
    // Another sensor size puts the fields back to their defaults, whereas a new focal length or
    // target height just recomputes the scene.
    connect(ui->m_comboSensorSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VisiblePanel::initScene);
    connect(ui->m_dSpinBoxFocalLength, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &VisiblePanel::updateScene);
    connect(ui->m_dSpinBoxTargetHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &VisiblePanel::updateScene);
    connect(ui->m_painterWidget, &painterWidget::RangeValueSignal, this,
            &VisiblePanel::updateRangeValue);
    connect(ui->m_painterWidget, &painterWidget::rangeUnavailable, this,
            &VisiblePanel::clearRangeValue);
    connect(ui->m_painterWidget, &painterWidget::error, this, &VisiblePanel::showSceneError);
    connect(ui->m_spinBoxLanesNum, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VisiblePanel::updateScene);
    connect(ui->m_dSpinBoxLanesWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &VisiblePanel::updateScene);
    connect(ui->m_comboLicensePlateType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VisiblePanel::updateScene);
    connect(ui->m_toolBtnReset, &QToolButton::clicked, this, &VisiblePanel::initScene);
    connect(ui->m_dSpinBoxCaptureDistanceValue,
            QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &VisiblePanel::updateScene);
    connect(ui->m_spinBoxMinPixels, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VisiblePanel::minPixelsChanged);
    connect(ui->m_spinBoxMaxPixels, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VisiblePanel::maxPixelsChanged);
    connect(&m_pixelLimitTimer, &QTimer::timeout, this, &VisiblePanel::settlePixelLimits);
    connect(ui->m_comboInstallModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VisiblePanel::installModeChanged);
    // The popup is one shared instance, so the message that has just closed need not be this
    // panel's. The checks run inside the delayed call because mode and popup may have changed by
    // then.
    connect(KXClientMsgPopup::Instance(), &QDialog::finished, this, [this](int) {
        // A complaint that an export message pushed aside comes back once
        // that message has gone (and only then: this runs while the next
        // message may still be on its way in).
        QTimer::singleShot(0, this, [this] {
            if (!PanelModes::isThermal(m_mode) && !m_sceneError.isEmpty()
                && !KXClientMsgPopup::Instance()->isVisible()) {
                m_messages->showError(m_sceneError);
            }
        });
    });
    connect(ui->m_comboResolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VisiblePanel::resolutionChanged);
    connect(ui->m_painterWidget, &painterWidget::IdentificationPixelValue, this,
            &VisiblePanel::showPixelRanges);
    connect(ui->m_dSpinBoxIpcHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &VisiblePanel::sharedValueChanged);
    connect(ui->m_spinBoxPitchAngle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &VisiblePanel::sharedValueChanged);
    connect(ui->m_spinBoxHorizontalAngle, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, &VisiblePanel::sharedValueChanged);
}

void VisiblePanel::retranslate()
{
    ui->m_labTip1->SetText(entry(0));
    ui->m_labTip2->SetText(entry(1));
    ui->m_labIpcScreenWidth->SetText(entry(6));
    ui->m_labL2->SetText(entry(3));
    ui->m_labL1->SetText(entry(2));
    ui->m_labL23->SetText(entry(4));
    ui->m_labW23->SetText(entry(5));
    ui->m_labLicensePlate->SetText(entry(7));
    ui->m_labVehicle->SetText(entry(8));
    ui->m_labHumanFace->SetText(entry(9));
    ui->m_labHuman->SetText(entry(10));
    ui->m_toolBtnReset->setText(entry(40));

    // The order of the items carries meaning: updateScene() turns index 0, 1 and 2 into plate
    // types 1, 2 and 3.
    refillCombo(ui->m_comboLicensePlateType,
                {entry(PanelTexts::PlateEuropean), entry(PanelTexts::PlateUs),
                 entry(PanelTexts::PlateOther)});
    // Index 1 has to stay the mounting beside the lanes; updateScene(), initScene() and
    // installModeChanged() test for that number.
    refillCombo(ui->m_comboInstallModel,
                {entry(PanelTexts::InstallAboveLanes), entry(PanelTexts::InstallBesideLanes)});

    ui->m_labSensorSize->SetText(entry(15));
    ui->m_labInstallModel->SetText(entry(16));
    ui->m_labFocalLength->SetText(entry(19));
    ui->m_labTargetHeight->SetText(entry(22));
    ui->m_labCaptureDistance->SetText(entry(23));
    ui->m_labLanesNum->SetText(entry(24));
    ui->m_labLanesWidth->SetText(entry(25));
    ui->m_labLicensePlateType->SetText(entry(26));
    ui->m_labResolution->SetText(entry(36));

    // Captions may be cut short on a narrow window; the tool tip keeps them readable.
    for (KXClientBaseLabel *caption : resultCaptions())
        caption->setToolTip(caption->Text());
}

// Opens five spacers in the general mode and the other two in the remaining modes; a closed one is
// fixed at zero width.
void VisiblePanel::applyResultSpacers()
{
    const bool general = m_mode == ModeGeneral;
    auto setSpacer = [](QSpacerItem *spacer, bool open) {
        if (open)
            spacer->changeSize(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        else
            spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    };
    for (QSpacerItem *spacer : {ui->horizontalSpacer_screenWidth, ui->horizontalSpacer_L2,
                                ui->horizontalSpacer_plate, ui->horizontalSpacer_vehicle,
                                ui->horizontalSpacer_face}) {
        setSpacer(spacer, general);
    }
    for (QSpacerItem *spacer : {ui->horizontalSpacer_L23, ui->horizontalSpacer_W23})
        setSpacer(spacer, !general);
    // changeSize() does not tell the layout about the new size. Without invalidate() the rows
    // could keep the old arrangement.
    ui->horizontalLayout_3->invalidate();
    ui->horizontalLayout_4->invalidate();
    fitResultRows();
}

// Decides for each result row whether its captions may be cut. It has to run again whenever a
// figure changes its text or the available width changes, because the setting holds until the next
// call.
void VisiblePanel::fitResultRows()
{
    const QMargins pageMargins = ui->verticalLayout_2->contentsMargins();
    const int available =
        ui->normalIPC_installWidget->width() - pageMargins.left() - pageMargins.right();
    const QList<KXClientBaseLabel *> captions = resultCaptions();

    for (QBoxLayout *row : {static_cast<QBoxLayout *>(ui->horizontalLayout_3),
                            static_cast<QBoxLayout *>(ui->horizontalLayout_4)}) {
        // The width the row needs with every caption in full.
        const QMargins margins = row->contentsMargins();
        int needed = margins.left() + margins.right();
        int shown = 0;
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem *item = row->itemAt(i);
            if (QWidget *widget = item->widget()) {
                // isHidden() asks whether the widget itself was hidden, so the sum also works
                // while the whole page is not on screen. Hidden widgets take neither width nor
                // spacing.
                if (widget->isHidden())
                    continue;
                // The size hint is summed, not minimumWidth(), which may still be the 1 set by an
                // earlier call.
                needed += widget->minimumSizeHint().width();
                ++shown;
            } else {
                // An open spacer is Expanding and may shrink to nothing, so it adds 0 here and
                // does not cause captions to be cut.
                needed += item->minimumSize().width();
            }
        }
        // Spacing lies between the shown widgets: four of them at a spacing of 6 add 18. The max()
        // calls cover a row with nothing shown and a negative spacing.
        needed += std::max(0, shown - 1) * std::max(0, row->spacing());

        // Captions stay whole while the figures fit; only when they do not
        // are the captions cut (the tool tip keeps the whole text), so the
        // window never has to grow past the screen for long figures.
        const int captionMinimum = needed > available ? 1 : 0;
        // A minimum of 1 overrides the label's own size hint, so the layout may squeeze the
        // caption. 0 means no minimum is set, and the hint counts again.
        for (int i = 0; i < row->count(); ++i) {
            auto *label = qobject_cast<KXClientBaseLabel *>(row->itemAt(i)->widget());
            // Spacers have no widget and give a null label. The figures are not in captions, so
            // their minimum width is left as it is.
            if (label && captions.contains(label))
                label->setMinimumWidth(captionMinimum);
        }
    }
}

// Puts the inputs back to their defaults. Sensor size and installation mode are left out, because
// changing either of them is what leads here. Signals stay on for most fields, so a value that
// really changes may already run updateScene() on the way.
void VisiblePanel::initScene()
{
    ui->m_dSpinBoxFocalLength->setValue(12);
    ui->m_spinBoxPitchAngle->setValue(10);
    ui->m_dSpinBoxTargetHeight->setValue(1.6);
    ui->m_comboResolution->setCurrentIndex(0);
    ui->m_dSpinBoxIpcHeight->setValue(2.5);
    ui->m_spinBoxLanesNum->setValue(1);
    ui->m_dSpinBoxLanesWidth->setValue(3.75);
    ui->m_comboLicensePlateType->setCurrentIndex(0);
    {
        // Set one at a time with signals on, the limits could clash in passing: with 50 and 100 in
        // the boxes, a minimum of 120 would exceed the old maximum and start the timer.
        const QSignalBlocker minBlocker(ui->m_spinBoxMinPixels);
        const QSignalBlocker maxBlocker(ui->m_spinBoxMaxPixels);
        // Range first, so the reset values are not clamped by a smaller
        // range left behind by another resolution.
        ui->m_spinBoxMinPixels->setRange(0, kPixelCap);
        ui->m_spinBoxMaxPixels->setRange(0, kPixelCap);
        ui->m_spinBoxMinPixels->setValue(120);
        ui->m_spinBoxMaxPixels->setValue(320);
    }
    ui->m_dSpinBoxCaptureDistanceValue->setValue(40);
    // The pan only exists where its field is shown.
    if (m_mode == ModePlateCapture && ui->m_comboInstallModel->currentIndex() == 1)
        ui->m_spinBoxHorizontalAngle->setValue(10);
    // Needed although the fields above report their changes: the pixel limits were set silently,
    // and fields already at their defaults send no signal.
    updateScene();
}

// Reads the inputs afresh on each call instead of tracking single changes, so it may be called at
// any time and in any mode.
void VisiblePanel::updateScene()
{
    sceneParam p;
    // Side mounting is the second installation item.
    p.sideMount = ui->m_comboInstallModel->currentIndex() == 1;
    p.modelType = PanelModes::sceneModelType(m_mode);
    // Plate types 1..3 follow the items; a selector without a choice means
    // the last one.
    const int plate = ui->m_comboLicensePlateType->currentIndex();
    p.plateType = plate == 0 ? 1 : plate == 1 ? 2 : 3;

    p.minPixels = ui->m_spinBoxMinPixels->value();
    p.maxPixels = ui->m_spinBoxMaxPixels->value();
    if (!splitResolution(ui->m_comboResolution->currentText(), &p.resolutionWidth,
                         &p.resolutionHeight)) {
        // Text without exactly one "*", such as that of an empty box, counts as a picture of 0 by
        // 0.
        p.resolutionWidth = 0;
        p.resolutionHeight = 0;
    }
    p.laneCount = ui->m_spinBoxLanesNum->value();
    p.pitchAngle = ui->m_spinBoxPitchAngle->value();
    // A value the user cannot see must not change the result.
    p.horizontalAngle = m_mode == ModePlateCapture ? ui->m_spinBoxHorizontalAngle->value() : 0.0;
    p.laneWidth = ui->m_dSpinBoxLanesWidth->value();
    p.focalLength = ui->m_dSpinBoxFocalLength->value();
    p.targetHeight = ui->m_dSpinBoxTargetHeight->value();

    const QList<double> sensor = m_sensorSizes.value(ui->m_comboSensorSize->currentText());
    // For a text that is not in the table the list is empty, and p keeps the sensor size it was
    // created with.
    if (sensor.size() >= 2) {
        p.sensorWidth = sensor.at(0);
        p.sensorHeight = sensor.at(1);
    }
    p.poleHeight = ui->m_dSpinBoxIpcHeight->value();
    p.captureDistance = ui->m_dSpinBoxCaptureDistanceValue->value();

    // Kept for reportData(), which takes the model type from here.
    m_lastSceneParam = p;
    ui->m_painterWidget->setSceneParam(p);
    // Sent on each pass, whether or not a value differs from the last one.
    emit sceneUpdated();
}

// The numbers of the parameters and of the labels do not match: m_labL2Size shows L4, and the
// screen width runs from W1 to W4. L2 to L3 and W2 to W3 go to the labels named 23.
void VisiblePanel::updateRangeValue(qreal L1, qreal W1, qreal L2, qreal W2, qreal L3, qreal W3,
                                    qreal L4, qreal W4)
{
    // The units as the language writes them, a space after the figure
    // ("2.98 м"); -1 is the engine's mark for a view without far edge.
    ui->m_labIpcScreenWidthValue->SetText(DiagramUnits::metresRange(W1, W4));
    ui->m_labL2Size->SetText(DiagramUnits::metres(L4));
    ui->m_labL1Size->SetText(DiagramUnits::metres(L1));
    ui->m_labL23Size->SetText(DiagramUnits::metresRange(L2, L3));
    ui->m_labW23Size->SetText(DiagramUnits::metresRange(W2, W3));
    m_hasResult = true;
    // Longer figures may no longer leave room for whole captions, and shorter ones may give it
    // back.
    fitResultRows();
}

// Puts the dash into nine labels, the four pixel figures included. updateRangeValue() fills just
// the first five again; the other four wait for showPixelRanges().
void VisiblePanel::clearRangeValue()
{
    for (KXClientBaseLabel *label :
         {ui->m_labIpcScreenWidthValue, ui->m_labL2Size, ui->m_labL1Size, ui->m_labL23Size,
          ui->m_labW23Size, ui->m_labLicensePlateValue, ui->m_labVehicleValue,
          ui->m_labHumanFaceValue, ui->m_labHumanValue}) {
        label->SetText(kNoResult);
    }
    m_hasResult = false;
    fitResultRows();
}

void VisiblePanel::showPixelRanges(QString plate, QString vehicle, QString face, QString human)
{
    ui->m_labLicensePlateValue->SetText(plate);
    ui->m_labVehicleValue->SetText(vehicle);
    ui->m_labHumanFaceValue->SetText(face);
    ui->m_labHumanValue->SetText(human);
    fitResultRows();
}

void VisiblePanel::showSceneError(QString error)
{
    // The diagram is computed in every mode so that its figures stay
    // current, but its complaints only matter while it is shown.
    if (PanelModes::isThermal(m_mode))
        return;
    // Remembered so that the popup handler in connectControls() can show it again and
    // closeSceneError() can withdraw it by its text.
    m_sceneError = error;
    m_messages->showError(error);
}

void VisiblePanel::closeSceneError()
{
    m_messages->withdraw(m_sceneError);
}

// Takes the values as they stand in the fields, not from m_lastSceneParam, so a plan also keeps
// what the present mode ignores.
void VisiblePanel::fillInputs(PanelInputs &p) const
{
    p.sensorFormat = ui->m_comboSensorSize->currentText();
    // A selector without a choice has index -1 and is stored as the first item, 0.
    p.installMode = std::max(0, ui->m_comboInstallModel->currentIndex());
    p.focalLength = ui->m_dSpinBoxFocalLength->value();
    p.pitchAngle = ui->m_spinBoxPitchAngle->value();
    // Stored in every mode, while updateScene() counts the angle as 0 outside plate capture.
    p.horizontalAngle = ui->m_spinBoxHorizontalAngle->value();
    p.targetHeight = ui->m_dSpinBoxTargetHeight->value();
    p.captureDistance = ui->m_dSpinBoxCaptureDistanceValue->value();
    p.laneCount = ui->m_spinBoxLanesNum->value();
    p.laneWidth = ui->m_dSpinBoxLanesWidth->value();
    p.plateType = std::max(0, ui->m_comboLicensePlateType->currentIndex());
    p.minPixels = ui->m_spinBoxMinPixels->value();
    p.maxPixels = ui->m_spinBoxMaxPixels->value();
    p.resolution = ui->m_comboResolution->currentText();
    p.poleHeight = ui->m_dSpinBoxIpcHeight->value();
}

// Has to run before applyValues(): a change of sensor size or installation mode calls initScene(),
// which would overwrite values already restored with the defaults.
void VisiblePanel::applySelectors(const PanelInputs &p)
{
    // A format the box does not offer leaves the present choice alone; the same holds for the
    // resolution below.
    const int sensor = ui->m_comboSensorSize->findText(p.sensorFormat);
    if (sensor >= 0)
        ui->m_comboSensorSize->setCurrentIndex(sensor);
    // An index past the end selects the last item: with two items, a stored 5 becomes 1.
    ui->m_comboInstallModel->setCurrentIndex(
        std::min(p.installMode, ui->m_comboInstallModel->count() - 1));
    // Comes last because the two selectors above may have reset the resolution to item 0. It also
    // sets the range of the pixel boxes, which must be in place before applyValues() fills them.
    const int resolution = ui->m_comboResolution->findText(p.resolution);
    if (resolution >= 0)
        ui->m_comboResolution->setCurrentIndex(resolution);
}

void VisiblePanel::applyValues(const PanelInputs &p)
{
    ui->m_dSpinBoxFocalLength->setValue(p.focalLength);
    ui->m_spinBoxPitchAngle->setValue(p.pitchAngle);
    ui->m_spinBoxHorizontalAngle->setValue(p.horizontalAngle);
    ui->m_dSpinBoxTargetHeight->setValue(p.targetHeight);
    ui->m_dSpinBoxCaptureDistanceValue->setValue(p.captureDistance);
    ui->m_spinBoxLanesNum->setValue(p.laneCount);
    ui->m_dSpinBoxLanesWidth->setValue(p.laneWidth);
    ui->m_comboLicensePlateType->setCurrentIndex(
        std::min(p.plateType, ui->m_comboLicensePlateType->count() - 1));
    {
        // Both limits at once: one at a time the pair could pass through a
        // state the 2-second settling would correct.
        const QSignalBlocker minBlocker(ui->m_spinBoxMinPixels);
        const QSignalBlocker maxBlocker(ui->m_spinBoxMaxPixels);
        // A pair stored the wrong way round is swapped: 320 and 120 become a minimum of 120 and a
        // maximum of 320.
        ui->m_spinBoxMinPixels->setValue(std::min(p.minPixels, p.maxPixels));
        ui->m_spinBoxMaxPixels->setValue(std::max(p.minPixels, p.maxPixels));
    }
    ui->m_dSpinBoxIpcHeight->setValue(p.poleHeight);
}

// Takes a copy of the page for the report: captions and figures as the labels show them, inputs as
// numbers, and the diagram as a picture. The texts are therefore in the language shown at the time
// of the call.
VisibleReportData VisiblePanel::reportData() const
{
    VisibleReportData d;
    d.modelType = m_lastSceneParam.modelType;
    // grab() renders the widget as it stands now, at its present size; that size and the scale are
    // handed over below.
    d.diagram = ui->m_painterWidget->grab();

    d.labModel = ui->m_labModel->text();
    d.comboModel = ui->m_comboModel->currentText();
    d.labSensorSize = ui->m_labSensorSize->text();
    d.comboSensorSize = ui->m_comboSensorSize->currentText();
    d.ipcHeight = ui->m_dSpinBoxIpcHeight->value();
    d.focalLength = ui->m_dSpinBoxFocalLength->value();
    d.pitchAngle = ui->m_spinBoxPitchAngle->value();
    d.labResolution = ui->m_labResolution->text();
    d.comboResolution = ui->m_comboResolution->currentText();
    d.labL1 = ui->m_labL1->text();
    d.labL1Size = ui->m_labL1Size->text();

    d.targetHeight = ui->m_dSpinBoxTargetHeight->value();

    d.minPixels = ui->m_spinBoxMinPixels->value();
    d.maxPixels = ui->m_spinBoxMaxPixels->value();
    d.labW23 = ui->m_labW23->text();
    d.labW23Size = ui->m_labW23Size->text();
    d.labL23 = ui->m_labL23->text();
    d.labL23Size = ui->m_labL23Size->text();

    d.labInstallModel = ui->m_labInstallModel->text();
    d.comboInstallModel = ui->m_comboInstallModel->currentText();
    d.labHorizontAlangle = ui->m_labHorizontAlangle->text();
    d.horizontalAngle = ui->m_spinBoxHorizontalAngle->value();
    d.labLanesNum = ui->m_labLanesNum->text();
    d.lanesNum = ui->m_spinBoxLanesNum->value();
    d.labLanesWidth = ui->m_labLanesWidth->text();
    d.lanesWidth = ui->m_dSpinBoxLanesWidth->value();

    d.labLicensePlateType = ui->m_labLicensePlateType->text();
    d.comboLicensePlateType = ui->m_comboLicensePlateType->currentText();

    d.labLicensePlate = ui->m_labLicensePlate->text();
    d.labLicensePlateValue = ui->m_labLicensePlateValue->text();
    d.labVehicle = ui->m_labVehicle->text();
    d.labVehicleValue = ui->m_labVehicleValue->text();
    d.captureDistance = ui->m_dSpinBoxCaptureDistanceValue->value();
    d.labHumanFace = ui->m_labHumanFace->text();
    d.labHumanFaceValue = ui->m_labHumanFaceValue->text();
    d.labHuman = ui->m_labHuman->text();
    d.labHumanValue = ui->m_labHumanValue->text();
    d.labIpcScreenWidth = ui->m_labIpcScreenWidth->text();
    d.labIpcScreenWidthValue = ui->m_labIpcScreenWidthValue->text();
    d.labL2 = ui->m_labL2->text();
    d.labL2Size = ui->m_labL2Size->text();

    // Parameters and result are both read from the painter widget, not put together again from the
    // fields.
    d.param = ui->m_painterWidget->sceneParameters();
    d.result = ui->m_painterWidget->engine().result();
    d.diagramSize = ui->m_painterWidget->size();
    // A scale of zero or less is passed on as 1.0.
    d.diagramScale =
        ui->m_painterWidget->CurrentScale() > 0 ? ui->m_painterWidget->CurrentScale() : 1.0;
    return d;
}

// Equal limits are allowed and recomputed at once. A minimum above the maximum, say 400 over 320,
// leaves the scene as it was until settlePixelLimits() runs.
void VisiblePanel::minPixelsChanged(int value)
{
    if (ui->m_spinBoxMaxPixels->value() >= value) {
        updateScene();
        return;
    }
    // Give the user time to finish typing before the other limit is moved.
    m_lastEditedMin = true;
    // A running timer is not started afresh, so the pause counts from the first clash and not from
    // the last keystroke. If the user has cleared the clash by then, settlePixelLimits() finds
    // nothing to move.
    if (!m_pixelLimitTimer.isActive())
        m_pixelLimitTimer.start();
}

// The wait matters most here: typed digit by digit, a maximum of 320 passes through 3 and 32, both
// below a minimum of 120, and an immediate correction would pull the minimum down.
void VisiblePanel::maxPixelsChanged(int value)
{
    if (value >= ui->m_spinBoxMinPixels->value()) {
        updateScene();
        return;
    }
    m_lastEditedMin = false;
    if (!m_pixelLimitTimer.isActive())
        m_pixelLimitTimer.start();
}

// Moves the limit that was not edited last. With a minimum of 400 typed over a maximum of 320, the
// maximum becomes 401; with a maximum of 100 typed under a minimum of 120, the minimum becomes 99.
void VisiblePanel::settlePixelLimits()
{
    const int minimum = ui->m_spinBoxMinPixels->value();
    const int maximum = ui->m_spinBoxMaxPixels->value();
    if (maximum < minimum) {
        // What the user typed stays; the other limit moves next to it. The
        // boxes clamp that to their ranges: should it still clash (a
        // minimum typed at the top of the range), the typed value gives
        // way as far as needed.
        const QSignalBlocker minBlocker(ui->m_spinBoxMinPixels);
        const QSignalBlocker maxBlocker(ui->m_spinBoxMaxPixels);
        if (m_lastEditedMin) {
            // At the top of the range the two may end up equal: for a minimum of 1080 the box is
            // asked for 1081, holds 1080, and the pair is accepted.
            ui->m_spinBoxMaxPixels->setValue(minimum + 1);
            if (ui->m_spinBoxMaxPixels->value() < minimum)
                ui->m_spinBoxMinPixels->setValue(ui->m_spinBoxMaxPixels->value());
        } else {
            ui->m_spinBoxMinPixels->setValue(maximum - 1);
            if (ui->m_spinBoxMinPixels->value() > maximum)
                ui->m_spinBoxMaxPixels->setValue(ui->m_spinBoxMinPixels->value());
        }
    }
    // Runs even when nothing had to be moved, since the handlers skipped the update while the
    // limits clashed.
    updateScene();
}

void VisiblePanel::resolutionChanged(int index)
{
    Q_UNUSED(index)
    int width = 0;
    int height = 0;
    // 640 * 480 gives a cap of 480, while 3072 * 1728 gives 1080 because of kPixelCap. Text that
    // cannot be split leaves the ranges as they are.
    if (splitResolution(ui->m_comboResolution->currentText(), &width, &height)) {
        // A wanted pixel count beyond the picture's rows cannot be met.
        const int cap = std::min(height, kPixelCap);
        // The minimum goes first. With limits of 500 and 600 and a cap of 480, lowering the
        // maximum first would leave 480 under 500 and start the timer; this way both settle at
        // 480.
        ui->m_spinBoxMinPixels->setMaximum(cap);
        ui->m_spinBoxMaxPixels->setMaximum(cap);
    }
    updateScene();
}

void VisiblePanel::installModeChanged(int index)
{
    // The angle can be edited with side mounting alone. Without a choice, index -1, the field is
    // disabled too but keeps its value.
    ui->m_spinBoxHorizontalAngle->setEnabled(index == 1);
    if (index == 0)
        ui->m_spinBoxHorizontalAngle->setValue(0);
    // Comes after the angle is cleared, because initScene() gives side mounting in plate capture
    // its default of 10. Switching to the side thus yields 10, and switching back yields 0.
    initScene();
}

// A value changed in a thermal mode reaches the diagram with the next updateScene(), which reads
// the fields anew.
void VisiblePanel::sharedValueChanged()
{
    // In the thermal modes the same fields edit the selected camera.
    if (!PanelModes::isThermal(m_mode))
        updateScene();
}
