// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorSettingWidget.h"
#include "ui_colorSettingWidget.h"

#include "IFontConfig.h"
#include "KXClientBaseFrame.h"
#include "KXClientBaseLabel.h"
#include "KXClientToolButton.h"
#include "LanguageTable.h"
#include "colorSelectedWidget.h"
#include "driColorSelectWidget.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QColor kLineColor(144, 135, 130);
const QColor kCaptionColor(80, 80, 80);


// How far left of its start point showPopup moves a popup, before fitting it to the screen.
constexpr int kSinglePopupOffset = 100;
constexpr int kDriPopupOffset = 200;

} // namespace

// The three popups have no parent widget, so the unique_ptr members own them and delete them with
// the strip. Picks come back through the signals connected at the end: each one names its swatch,
// its field in PlanColors and the matching field in ipcInfo, and pickColor does the rest.
colorSettingWidget::colorSettingWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(new Ui::colorSettingWidget)
    , m_targetPopup(new colorSelectedWidget)
    , m_firePopup(new colorSelectedWidget)
    , m_driPopup(new driColorSelectWidget)
{
    ui->setupUi(this);

    QFont captionFont = IFontConfig::GetFont();
    captionFont.setWeight(50);
    captionFont.setPixelSize(13);
    for (KXClientBaseLabel *caption : {ui->m_labVcaStr, ui->m_labFireStr, ui->m_labDriStr}) {
        caption->SetFont(captionFont);
        caption->SetTextColor(kCaptionColor);
        caption->SetBaseHeight(20);
    }
    for (KXClientBaseLabel *swatch : {ui->m_labVca, ui->m_labFire}) {
        swatch->SetBaseWidth(18);
        swatch->SetBaseHeight(18);
    }
    for (KXClientBaseLabel *swatch : {ui->m_labD, ui->m_labR, ui->m_labI}) {
        swatch->SetBaseWidth(6);
        swatch->SetBaseHeight(18);
    }
    for (KXClientBaseFrame *frame : {ui->m_frameVca, ui->m_frameFire, ui->m_frameDri}) {
        frame->SetBorderColor(kLineColor);
        frame->SetBorderWidth(1);
        frame->SetBorderRadius(4);
        frame->SetBaseHeight(26);
    }
    for (KXClientToolButton *button : {ui->m_btnVca, ui->m_btnFire, ui->m_btnDri}) {
        button->setText(QStringLiteral("..."));
        button->SetIcon(QStringLiteral(
            ":/res/darkgreen/png/Equipmentmanagement/Scrollbar_down.png"));
        button->SetIconSize(QSizeF(18, 18));
        button->SetBaseWidth(18);
        button->SetBaseHeight(18);
    }

    m_targetPopup->SetFloating();
    m_targetPopup->SetBaseWidth(185);
    m_targetPopup->SetBaseHeight(120);
    m_firePopup->SetFloating();
    m_firePopup->SetBaseWidth(185);
    m_firePopup->SetBaseHeight(120);
    m_driPopup->SetFloating();

    retranslateUi();

    // The colours of a camera nobody has recoloured yet.
    const PlanColors initial = PlanColors::defaults();
    // Fills the strip and the popups before any camera is set, without touching a record or the
    // new camera colours.
    showColors(initial.target, initial.fire, initial.detection, initial.recognition,
               initial.identification);

    SetBackgroundColor(Qt::white);
    SetBorderColor(kLineColor);
    SetBorderWidth(1);
    SetBorderRadius(0);
    SetBaseHeight(36);

    connect(ui->m_btnVca, &QToolButton::clicked, this,
            [this] { showPopup(m_targetPopup.get(), ui->m_btnVca, kSinglePopupOffset); });
    connect(ui->m_btnFire, &QToolButton::clicked, this,
            [this] { showPopup(m_firePopup.get(), ui->m_btnFire, kSinglePopupOffset); });
    connect(ui->m_btnDri, &QToolButton::clicked, this,
            [this] { showPopup(m_driPopup.get(), ui->m_btnDri, kDriPopupOffset); });

    // A target or fire popup holds a single choice, so it is hidden after the pick. The handlers
    // of the three DRI colours leave their popup alone, so that several can be picked in one go.
    connect(m_targetPopup.get(), &colorSelectedWidget::colorChanged, this, [this](QColor c) {
        pickColor(ui->m_labVca, &PlanColors::target, &ipcInfo::targetColor, c);
        m_targetPopup->hide();
    });
    connect(m_firePopup.get(), &colorSelectedWidget::colorChanged, this, [this](QColor c) {
        pickColor(ui->m_labFire, &PlanColors::fire, &ipcInfo::fireColor, c);
        m_firePopup->hide();
    });
    connect(m_driPopup.get(), &driColorSelectWidget::dColorChanged, this, [this](QColor c) {
        pickColor(ui->m_labD, &PlanColors::detection, &ipcInfo::detectionColor, c);
    });
    connect(m_driPopup.get(), &driColorSelectWidget::rColorChanged, this, [this](QColor c) {
        pickColor(ui->m_labR, &PlanColors::recognition, &ipcInfo::recognitionColor, c);
    });
    connect(m_driPopup.get(), &driColorSelectWidget::iColorChanged, this, [this](QColor c) {
        pickColor(ui->m_labI, &PlanColors::identification, &ipcInfo::identificationColor, c);
    });
}

colorSettingWidget::~colorSettingWidget() = default;

// With null the strip keeps showing the last colours and the new camera colours stay as they are;
// picks then change only those. Otherwise the camera's five colours go to the swatches, the popups
// and the new camera colours.
void colorSettingWidget::setCurrentIpc(QSharedPointer<ipcInfo> ipc)
{
    m_currentIpc = ipc;
    if (!ipc)
        return;
    showColors(ipc->targetColor, ipc->fireColor, ipc->detectionColor, ipc->recognitionColor,
               ipc->identificationColor);
    // The camera selected last is the one a new camera is modelled on.
    setNewCameraColors(PlanColors{ipc->targetColor, ipc->fireColor, ipc->detectionColor,
                                  ipc->recognitionColor, ipc->identificationColor});
}

// The plan model's colours win while there is one. m_model is a QPointer, so it turns null when
// the model is destroyed and the strip falls back to m_colors by itself.
PlanColors colorSettingWidget::newCameraColors() const
{
    return m_model ? m_model->newCameraColors() : m_colors;
}

// Only swaps the pointer: the strip's own colours are not copied into the model, and the swatches
// are not redrawn from it.
void colorSettingWidget::setPlanModel(PlanModel *model)
{
    m_model = model;
}

void colorSettingWidget::setNewCameraColors(const PlanColors &colors)
{
    // The strip's own copy is written even when a model takes the colours too, so that
    // newCameraColors still has the last ones set here once the model is gone.
    m_colors = colors;
    if (m_model)
        m_model->setNewCameraColors(colors);
}

void colorSettingWidget::SetScale(double scale)
{
    KXClientBaseWidget::SetScale(scale);
    // Must follow the base class call, so that the size is worked out from the content at the new
    // factor.
    adjustSize();
}

// Also called from the constructor, after the popups exist, since it passes the call on to the DRI
// popup.
void colorSettingWidget::retranslateUi()
{
    ui->m_labVcaStr->SetText(LanguageTable::text(138));
    ui->m_labFireStr->SetText(LanguageTable::text(154));
    ui->m_labDriStr->SetText(LanguageTable::text(137));
    m_driPopup->retranslateUi();
}

// The order is scale, place, show: the fitting below reads the popup's size, which depends on the
// factor set first.
void colorSettingWidget::showPopup(KXClientBaseFrame *popup, KXClientToolButton *button,
                                   int xOffset)
{
    // Sized for the strip's factor before it is placed; the DPI watcher
    // corrects it on show should its screen differ.
    popup->SetScale(CurrentScale());
    QPoint topLeft = button->mapToGlobal(button->pos());
    topLeft += QPoint(-xOffset, button->width());
    // The offsets are fixed pixels while the popups grow with the factor, so
    // near a screen edge the popup is pulled back in rather than cut off.
    if (QScreen *screen = QGuiApplication::screenAt(button->mapToGlobal(QPoint(0, 0)))) {
        const QRect area = screen->availableGeometry();
        const QSize size = popup->frameGeometry().size();
        // QRect::right() is the last pixel inside, hence the + 1. On an area from 0 to 1919, a
        // popup 185 wide can start at 1735 at most, so a wanted 1800 becomes 1735. The outer qMax
        // has the last word: a popup wider than the area starts at its left edge and runs over on
        // the right.
        topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - size.width())));
        topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - size.height())));
    }
    popup->move(topLeft);
    popup->show();
}

// The two member pointers must name the same colour in both structures, as in PlanColors::fire
// with ipcInfo::fireColor; the compiler cannot check that, because all the fields are QColor. The
// swatch and the new camera colours change even when there is no current camera.
void colorSettingWidget::pickColor(KXClientBaseLabel *swatch, QColor PlanColors::*defaultColor,
                                   QColor ipcInfo::*field, const QColor &c)
{
    swatch->SetBackgroundColor(c);
    swatch->RefreshStyle();
    // Starts from the full set in force, the model's if there is one, so that the other four
    // colours survive when the set is written back.
    PlanColors colors = newCameraColors();
    colors.*defaultColor = c;
    setNewCameraColors(colors);
    if (!m_currentIpc)
        return;
    if (m_colourEditor) {
        // An installed editor takes over completely: the record is not written here and
        // updateCurIpc is not emitted.
        m_colourEditor(m_currentIpc, field, c);
        return;
    }
    (*m_currentIpc).*field = c;
    emit updateCurIpc();
}

// Keeps the strip and its popups in step. The target and fire popups mark a colour without
// emitting, so showing one does not come back as a pick. A colour outside their 15 still appears
// on the strip, but no swatch is marked for it.
void colorSettingWidget::showColors(const QColor &target, const QColor &fire,
                                    const QColor &detection, const QColor &recognition,
                                    const QColor &identification)
{
    const QList<QPair<KXClientBaseLabel *, QColor>> swatches = {
        {ui->m_labVca, target},      {ui->m_labFire, fire},
        {ui->m_labD, detection},     {ui->m_labR, recognition},
        {ui->m_labI, identification}};
    for (const auto &swatch : swatches) {
        swatch.first->SetBackgroundColor(swatch.second);
        swatch.first->RefreshStyle();
    }
    m_targetPopup->setColor(target);
    m_firePopup->setColor(fire);
    m_driPopup->setColors(detection, recognition, identification);
}
