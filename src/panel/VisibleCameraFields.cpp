// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibleCameraFields.h"

#include "ComboRefill.h"
#include "EditCameraFieldCommand.h"
#include "IColorConfig.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "LanguageTable.h"
#include "PanelMessages.h"
#include "PanelMode.h"
#include "PlanModel.h"
#include "PlanSchema.h"
#include "VisiblePanel.h"
#include "VisiblePlanTexts.h"

#include <QSignalBlocker>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Builds a column of captioned inputs for one visible-light camera of the plan and keeps them in
// step with that camera's record. refresh() copies the record into the inputs with their signals
// blocked. A change by the user goes through editSettings(), editName() or editRotation(), which
// alter one property in a copy of the record and hand a command to push(). m_camera says which
// camera is meant; while it is NoPlanId, refreshing and editing do nothing. setPlan() has to
// supply a plan before showCamera() can fill the fields.
QString entry(int n)
{
    return LanguageTable::text(n);
}

// Captions, from the visible-light page's and the thermal fields' own.
constexpr int kEntryName = 125;
constexpr int kEntryMode = 11;
constexpr int kEntrySensor = 15;
constexpr int kEntryFocalLength = 19;
constexpr int kEntryResolution = 36;
constexpr int kEntryHeight = 124;
constexpr int kEntryPitch = 122;
constexpr int kEntryTargetHeight = 22;
constexpr int kEntryRotation = 123;
constexpr int kEntryEmptyName = 126;

// Must be spelled like the entries of VisiblePanel::resolutions(), spaces included: refresh()
// looks the text up with findText(), and "1920*1080" would be added as a second entry beside "1920
// * 1080".
QString resolutionText(int width, int height)
{
    return QStringLiteral("%1 * %2").arg(width).arg(height);
}

} // namespace

VisibleCameraFields::VisibleCameraFields(PanelMessages *messages, QUndoStack *undoStack, QWidget *parent)
    : KXClientBaseWidget(parent)
    , m_messages(messages)
    , m_undoStack(undoStack)
{
    setObjectName(QStringLiteral("visibleCameraFields"));
    // build() comes first because retranslate() writes to the heading, the captions and the mode
    // box it creates.
    build();
    retranslate();
}

// Captions and inputs are added in turn, and the order of the captions decides which text
// retranslate() gives them. The signals are connected last, so filling the boxes here counts as no
// edit.
void VisibleCameraFields::build()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);

    m_heading = new KXClientBaseLabel(this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->SetFont(bold);
    m_heading->SetFontPixelSize(14);
    m_heading->SetTextColor(QColor(1, 150, 170));
    m_heading->SetBaseHeight(26);
    m_layout->addWidget(m_heading);

    auto spin = [this](double minimum, double maximum, int decimals, double step) {
        auto *box = new KXClientBaseDoubleSpinBox(this);
        box->setRange(minimum, maximum);
        box->setDecimals(decimals);
        box->setSingleStep(step);
        // With tracking on, valueChanged comes while the user types, not just on Enter or when the
        // focus leaves, so the camera follows the typing.
        box->setKeyboardTracking(true);
        return box;
    };
    auto combo = [this] {
        auto *box = new KXClientBaseComboBox(this);
        box->SetEditable(false);
        box->SetMetrics(1, 2, 20);
        box->SetColors(QColor(IColorConfig::GetColor(85)), QColor(IColorConfig::GetColor(85)),
                       QColor(IColorConfig::GetColor(4)), QColor(IColorConfig::GetColor(0)));
        return box;
    };

    addCaption();
    m_name = new KXClientBaseLineEdit(this);
    m_name->setObjectName(QStringLiteral("visibleName"));
    m_name->SetColors(QColor(IColorConfig::GetColor(85)), QColor(IColorConfig::GetColor(85)),
                      QColor(IColorConfig::GetColor(4)));
    m_name->SetMetrics(1, 2);
    m_name->setMaxLength(PlanSchema::MaxTextLength);
    addInput(m_name);

    addCaption();
    m_use = combo();
    m_use->setObjectName(QStringLiteral("visibleUse"));
    addInput(m_use);

    addCaption();
    m_sensor = combo();
    m_sensor->setObjectName(QStringLiteral("visibleSensor"));
    // The map hands out its keys sorted as text, so the list starts with 1/1.8'' and ends with
    // 1/3''.
    m_sensor->addItems(VisiblePanel::sensorSizes().keys());
    addInput(m_sensor);

    addCaption();
    m_focalLength = spin(1.0, 400.0, 1, 0.1);
    m_focalLength->setObjectName(QStringLiteral("visibleFocalLength"));
    addInput(m_focalLength);

    addCaption();
    m_resolution = combo();
    m_resolution->setObjectName(QStringLiteral("visibleResolution"));
    m_resolution->addItems(VisiblePanel::resolutions());
    addInput(m_resolution);

    addCaption();
    m_height = spin(0.1, 99.99, 2, 0.1);
    m_height->setObjectName(QStringLiteral("visibleHeight"));
    addInput(m_height);

    addCaption();
    m_pitch = spin(0.0, 89.9, 1, 0.5);
    m_pitch->setObjectName(QStringLiteral("visiblePitch"));
    addInput(m_pitch);

    addCaption();
    m_targetHeight = spin(0.0, 99.99, 2, 0.1);
    m_targetHeight->setObjectName(QStringLiteral("visibleTargetHeight"));
    addInput(m_targetHeight);

    addCaption();
    m_rotation = spin(0.0, 359.9, 1, 1.0);
    m_rotation->setObjectName(QStringLiteral("visibleRotation"));
    // Stepping up from 359.9 goes on to 0.0, and stepping down from 0.0 goes to 359.9.
    m_rotation->setWrapping(true);
    addInput(m_rotation);

    using E = EditVisibleCameraCommand;
    // The name is taken over when editing ends rather than per keystroke, so a box emptied for a
    // moment while retyping raises no complaint.
    connect(m_name, &QLineEdit::editingFinished, this, &VisibleCameraFields::editName);
    connect(m_use, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { editSettings(E::Use); });
    connect(m_sensor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { editSettings(E::SensorFormat); });
    connect(m_focalLength, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this] { editSettings(E::FocalLength); });
    connect(m_resolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { editSettings(E::Resolution); });
    connect(m_height, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this] { editSettings(E::PoleHeight); });
    connect(m_pitch, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this] { editSettings(E::PitchAngle); });
    connect(m_targetHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this] { editSettings(E::TargetHeight); });
    connect(m_rotation, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &VisibleCameraFields::editRotation);
}

// The caption stays without text until retranslate() runs, which finds it by its place in
// m_captions.
KXClientBaseLabel *VisibleCameraFields::addCaption()
{
    auto *caption = new KXClientBaseLabel(this);
    caption->SetFontPixelSize(13);
    caption->SetTextColor(QColor(80, 80, 80));
    caption->SetBaseHeight(20);
    caption->setWordWrap(true);
    m_captions.append(caption);
    m_layout->addWidget(caption);
    return caption;
}

void VisibleCameraFields::addInput(QWidget *input)
{
    // As wide and high as the panel's other fields.
    IWidgetBase *scalable = IWidgetBase::FromObject(input);
    scalable->SetBaseWidth(305);
    scalable->SetBaseHeight(35);
    m_layout->addWidget(input);
}

void VisibleCameraFields::retranslate()
{
    m_heading->SetText(entry(VisiblePlanTexts::KindVisible));
    // Same order as the addCaption() calls in build(). A field inserted there needs its entry at
    // the same place here, or the captions after it shift by one.
    const int captions[] = {kEntryName,       kEntryMode,   kEntrySensor,       kEntryFocalLength, kEntryResolution,
                            kEntryHeight,     kEntryPitch,  kEntryTargetHeight, kEntryRotation};
    for (int i = 0; i < m_captions.size() && i < int(sizeof captions / sizeof captions[0]); ++i)
        m_captions.at(i)->SetText(entry(captions[i]));
    // Refilling changes the current item; unblocked, that would reach editSettings() as if the
    // user had chosen another mode.
    const QSignalBlocker blocker(m_use);
    refillCombo(m_use, PanelModes::modeTexts(CameraType::Visible));
}

// Moves the fields to another plan, or to none when given null. The camera is forgotten, since its
// id belongs to the plan left behind, so showCamera() has to follow.
void VisibleCameraFields::setPlan(PlanModel *plan)
{
    // Drops the lambdas below as well, because they were connected with this object as context.
    // Without it, setting the same plan twice would make its signals arrive twice.
    if (m_plan)
        m_plan->disconnect(this);
    m_plan = plan;
    m_camera = NoPlanId;
    if (!plan)
        return;
    connect(plan, &PlanModel::cameraChanged, this, &VisibleCameraFields::cameraChanged);
    connect(plan, &PlanModel::densityTableChanged, this, &VisibleCameraFields::refresh);
    // The fields keep their last values but edit nothing from here on. Should the camera come
    // back, it takes another showCamera() to select it.
    connect(plan, &PlanModel::itemRemoved, this, [this](PlanId id) {
        if (id == m_camera)
            m_camera = NoPlanId;
    });
    connect(plan, &PlanModel::reset, this, [this] { m_camera = NoPlanId; });
}

void VisibleCameraFields::showCamera(PlanId id)
{
    // The id of another kind of camera counts as none, because the visible settings read in
    // refresh() are meant for visible-light cameras.
    if (m_plan && id != NoPlanId && m_plan->cameraKind(id) != PlanCamera::Visible)
        id = NoPlanId;
    // A complaint about an empty name concerns the camera being left. Showing the same camera
    // again leaves it up.
    if (id != m_camera)
        m_messages->withdraw(entry(kEntryEmptyName));
    m_camera = id;
    refresh();
}

void VisibleCameraFields::cameraChanged(PlanId id)
{
    // An undo or redo, a turn by the handle, another window's edit: the
    // fields follow the camera.
    if (id == m_camera && !m_pushing)
        refresh();
}

void VisibleCameraFields::refresh()
{
    if (!m_plan || m_camera == NoPlanId || !m_plan->contains(m_camera))
        return;
    const PlanCamera c = m_plan->camera(m_camera);
    const VisibleCameraSettings &s = c.visible;
    const QList<QWidget *> inputs = {m_name,   m_use,   m_sensor,       m_focalLength, m_resolution,
                                     m_height, m_pitch, m_targetHeight, m_rotation};
    // A QSignalBlocker cannot be copied, so the list holds shared pointers to them. The signals
    // stay blocked until the list goes out of scope at the end of the method.
    QList<QSharedPointer<QSignalBlocker>> blockers;
    for (QWidget *input : inputs)
        blockers.append(QSharedPointer<QSignalBlocker>::create(input));

    // A field being typed in keeps what the user typed; it is that value.
    if (!m_name->hasFocus() || m_name->text() != c.info.name)
        m_name->setText(c.info.name);
    // The modes count from 1 and the items from 0, so use 1 shows item 0. A number outside the
    // list shows the nearest end; the camera's own value stays, as no signal gets out.
    m_use->setCurrentIndex(qBound(0, s.use - 1, m_use->count() - 1));
    // A format missing from the list is added so that it can be shown. editSettings() finds no
    // size for it in sensorSizes() and so leaves the settings alone if it is picked.
    if (m_sensor->findText(s.sensorFormat) < 0)
        m_sensor->addItem(s.sensorFormat);
    m_sensor->setCurrentText(s.sensorFormat);
    // Set only where they differ: setting a box rewrites its text, under
    // the user's typing.
    auto show = [](QDoubleSpinBox *box, double value) {
        // The box rounds to its decimals: a focal length of 12.34 shows as 12.3, while the camera
        // keeps 12.34 until that very field is edited.
        if (box->value() != value)
            box->setValue(value);
    };
    show(m_focalLength, s.focalLength);
    const QString resolution = resolutionText(s.resolutionWidth, s.resolutionHeight);
    // A resolution of a plan made elsewhere is offered beside the usual ones.
    if (m_resolution->findText(resolution) < 0)
        m_resolution->addItem(resolution);
    m_resolution->setCurrentText(resolution);
    show(m_height, s.poleHeight);
    show(m_pitch, s.pitchAngle);
    show(m_targetHeight, s.targetHeight);
    // An angle that is not a finite number shows as 0.0, and the record keeps it until the user
    // turns the camera.
    show(m_rotation, std::isfinite(c.info.horizontalAngle) ? c.info.horizontalAngle : 0.0);
}

// Reads the one input that belongs to field and pushes a step only if the settings really differ,
// so a signal without a change leaves nothing on the undo stack.
void VisibleCameraFields::editSettings(EditVisibleCameraCommand::Field field)
{
    if (!m_plan || m_camera == NoPlanId || !m_plan->contains(m_camera))
        return;
    const VisibleCameraSettings before = m_plan->camera(m_camera).visible;
    // Only the field edited changes: the others stay exactly as the camera
    // has them, whatever rounding their boxes show.
    VisibleCameraSettings after = before;
    using E = EditVisibleCameraCommand;
    switch (field) {
    case E::Use:
        // The reverse of refresh(): item 0 is use 1.
        after.use = m_use->currentIndex() + 1;
        break;
    case E::SensorFormat: {
        const QString format = m_sensor->currentText();
        // Format, width and height change together or not at all. Choosing 1/2.7'' sets 5.76 by
        // 3.24; a format not in the table gives an empty list and changes nothing.
        const QList<double> size = VisiblePanel::sensorSizes().value(format);
        if (size.size() == 2) {
            after.sensorFormat = format;
            after.sensorWidth = size.at(0);
            after.sensorHeight = size.at(1);
        }
        break;
    }
    case E::FocalLength:
        after.focalLength = m_focalLength->value();
        break;
    case E::Resolution: {
        // "1920 * 1080" splits into 1920 and 1080 once trimmed. Text of another form, or a number
        // that is not above zero, leaves the old resolution in place.
        const QStringList wh = m_resolution->currentText().split(QLatin1Char('*'));
        bool okW = false, okH = false;
        const int w = wh.size() == 2 ? wh.at(0).trimmed().toInt(&okW) : 0;
        const int h = wh.size() == 2 ? wh.at(1).trimmed().toInt(&okH) : 0;
        if (okW && okH && w > 0 && h > 0) {
            after.resolutionWidth = w;
            after.resolutionHeight = h;
        }
        break;
    }
    case E::PoleHeight:
        after.poleHeight = m_height->value();
        break;
    case E::PitchAngle:
        after.pitchAngle = m_pitch->value();
        break;
    case E::TargetHeight:
        after.targetHeight = m_targetHeight->value();
        break;
    default:
        break;
    }
    if (after == before)
        return;
    push(new EditVisibleCameraCommand(m_plan, m_camera, field, after));
}

void VisibleCameraFields::push(QUndoCommand *command)
{
    // The fields already show what the step sets.
    m_pushing = true;
    // The stack takes over the command and runs its redo() before push() returns. A
    // cameraChanged() sent during that time meets m_pushing and does not refresh the boxes under
    // the user's typing.
    m_undoStack->push(command);
    m_pushing = false;
}

void VisibleCameraFields::editName()
{
    if (!m_plan || m_camera == NoPlanId || !m_plan->contains(m_camera))
        return;
    const QString name = m_name->text();
    // Blanks alone count as empty, but a name that passes is stored as typed, outer spaces
    // included. After the complaint the camera still has its old name.
    if (name.trimmed().isEmpty()) {
        // No camera without a name: the complaint stays until it has one.
        m_messages->showError(entry(kEntryEmptyName));
        return;
    }
    m_messages->withdraw(entry(kEntryEmptyName));
    ipcInfo after = m_plan->camera(m_camera).info;
    // Editing also ends when the focus merely leaves the box, and that must not add a step.
    if (after.name == name)
        return;
    after.name = name;
    push(new EditCameraFieldCommand(m_plan, m_camera, EditCameraFieldCommand::Name, after));
}

void VisibleCameraFields::editRotation(double degrees)
{
    if (!m_plan || m_camera == NoPlanId || !m_plan->contains(m_camera))
        return;
    // Name and rotation lie in the camera's info, not in its visible settings, hence the other
    // command class here and in editName().
    ipcInfo after = m_plan->camera(m_camera).info;
    if (after.horizontalAngle == degrees)
        return;
    after.horizontalAngle = degrees;
    push(new EditCameraFieldCommand(m_plan, m_camera, EditCameraFieldCommand::HorizontalAngle, after));
}
