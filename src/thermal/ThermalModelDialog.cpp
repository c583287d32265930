// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalModelDialog.h"

#include "CatalogueTexts.h"
#include "DocumentTexts.h"
#include "IColorConfig.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseSpinBox.h"
#include "KXClientBaseWidget.h"
#include "LanguageTable.h"
#include "ThermalRangeCalculator.h"
#include "ipcInfo.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// This colour is read once, during static initialisation, so GetColor has to work before main()
// runs, and a later change in what it returns does not reach the form.
const QColor kBorder(IColorConfig::GetColor(85));
const QColor kCaption(80, 80, 80);
const QColor kNote(110, 110, 110);
const QColor kHint(200, 40, 40);

// Fields of view are typed and shown with a point, whatever the language:
// the same figures as the picker and the files.
QString fovText(double v)
{
    // Three decimals match the precision the validator below accepts, so a shown figure can be
    // typed back as it stands: 22.85714 becomes "22.857".
    return QString::number(v, 'f', 3);
}

} // namespace

// Builds the widgets first, then the connections, and fills the form last. setModel() ends in
// updateComputed(), which uses the boxes, the formula, the preview and the hint, so it cannot run
// before they all exist. From then on each edit of a connected field goes through model() and back
// into the computed texts, and done() decides whether the form may close.
ThermalModelDialog::ThermalModelDialog(QWidget *parent)
    : DocumentDialog(parent)
{
    // Two columns, the model on the left and its criteria on the right, so
    // the form stays low enough for a laptop screen at a large factor.
    SetBaseWidth(1000);
    setTitle(LanguageTable::text(CatalogueTexts::FormTitleAdd));

    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    bodyLayout()->addLayout(columns);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    columns->addLayout(grid, 1);
    auto *right = new QGridLayout;
    right->setHorizontalSpacing(12);
    right->setVerticalSpacing(8);
    columns->addLayout(right, 1);
    // One counter places the rows of both grids: the caption takes the current row and the field
    // beside it moves the counter on. It restarts at 0 before the right column is filled.
    int row = 0;

    m_name = lineEdit();
    m_name->setMaxLength(ThermalModel::MaxNameLength);
    grid->addWidget(caption(CatalogueTexts::FieldName), row, 0);
    grid->addWidget(m_name, row++, 1);

    m_maker = lineEdit();
    m_maker->setMaxLength(ThermalModel::MaxMakerLength);
    grid->addWidget(caption(CatalogueTexts::FieldMaker), row, 0);
    grid->addWidget(m_maker, row++, 1);

    m_width = intBox(1, ThermalModel::MaxResolution);
    m_height = intBox(1, ThermalModel::MaxResolution);
    auto *times = new KXClientBaseLabel(body());
    times->SetText(QStringLiteral("×"));
    times->SetFontPixelSize(13);
    times->setAlignment(Qt::AlignCenter);
    auto *sensor = new QHBoxLayout;
    sensor->setSpacing(8);
    sensor->addWidget(m_width);
    sensor->addWidget(times);
    sensor->addWidget(m_height);
    sensor->addStretch();
    grid->addWidget(caption(CatalogueTexts::FieldResolution), row, 0);
    grid->addLayout(sensor, row++, 1);

    m_pitch = intBox(1, ThermalModel::MaxPixelSize);
    grid->addWidget(caption(CatalogueTexts::FieldPitch), row, 0);
    grid->addWidget(m_pitch, row++, 1, Qt::AlignLeft);

    m_focal = doubleBox(0.1, ThermalModel::MaxFocalLength, 2);
    grid->addWidget(caption(CatalogueTexts::FieldFocal), row, 0);
    grid->addWidget(m_focal, row++, 1, Qt::AlignLeft);

    // One validator serves both fields of view and belongs to the dialog. It filters typing only:
    // an empty field or a "0" on the way to "0.5" counts as intermediate and can stay in the
    // field, so done() still has to check the result.
    auto *validator = new QDoubleValidator(0.001, ThermalModel::MaxFov, 3, this);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    m_hfov = lineEdit();
    m_hfov->setValidator(validator);
    m_vfov = lineEdit();
    m_vfov->setValidator(validator);
    for (KXClientBaseLineEdit *edit : {m_hfov, m_vfov}) {
        edit->SetBaseWidth(190);
        edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    grid->addWidget(caption(CatalogueTexts::FieldHfov), row, 0);
    grid->addWidget(m_hfov, row++, 1, Qt::AlignLeft);
    grid->addWidget(caption(CatalogueTexts::FieldVfov), row, 0);
    grid->addWidget(m_vfov, row++, 1, Qt::AlignLeft);
    m_formula = note(kNote);
    grid->addWidget(m_formula, row++, 1);

    m_minFocus = doubleBox(0, ThermalModel::MaxMinimumFocus, 2);
    grid->addWidget(caption(CatalogueTexts::FieldMinFocus), row, 0);
    grid->addWidget(m_minFocus, row++, 1, Qt::AlignLeft);
    // After the last increment, row names an empty row; giving it the stretch keeps the filled
    // rows together at the top when the other column is taller.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    row = 0;

    // The criteria: a person and a vehicle by detection, recognition and
    // identification, then the fire and the sized target.
    auto *heading = caption(CatalogueTexts::CriteriaHeading, Qt::AlignLeft | Qt::AlignVCenter);
    heading->SetTextColor(QColor(1, 140, 160));
    right->addWidget(heading, row++, 0, 1, 2);
    // The position in m_criteria is also the index used with ThermalCriteria: 0 to 2 are the
    // person, 3 to 5 the vehicle, 6 the fire, 7 and 8 the target's width and height. Changing this
    // order would make setModel() and model() exchange the wrong values with the boxes.
    for (int i = 0; i < ThermalCriteria::Count; ++i)
        m_criteria.append(doubleBox(0.1, ThermalModel::MaxCriterion, 2));
    auto *criteriaGrid = new QGridLayout;
    criteriaGrid->setHorizontalSpacing(12);
    criteriaGrid->setVerticalSpacing(8);
    const int columnTexts[] = {145, 146, 147};   // Detection, Recognition, Identification
    for (int c = 0; c < 3; ++c)
        criteriaGrid->addWidget(caption(columnTexts[c], Qt::AlignCenter), 0, c + 1);
    const int rowTexts[] = {143, 144};           // Person, Vehicle
    // Row and column give the index as r * 3 + c, with grid row 0 and column 0 left to the
    // captions. Vehicle recognition has r = 1 and c = 1, so it is box 4 and sits in grid row 2,
    // column 2.
    for (int r = 0; r < 2; ++r) {
        criteriaGrid->addWidget(caption(rowTexts[r]), r + 1, 0);
        for (int c = 0; c < 3; ++c)
            criteriaGrid->addWidget(m_criteria.at(r * 3 + c), r + 1, c + 1);
    }
    // Column 4 holds no widget; it takes the spare width so that the three columns of boxes stay
    // close together.
    criteriaGrid->setColumnStretch(4, 1);
    right->addLayout(criteriaGrid, row++, 0, 1, 2);
    right->addWidget(caption(CatalogueTexts::CriteriaFire), row, 0);
    right->addWidget(m_criteria.at(6), row++, 1, Qt::AlignLeft);
    right->addWidget(caption(CatalogueTexts::CriteriaTargetWidth), row, 0);
    right->addWidget(m_criteria.at(7), row++, 1, Qt::AlignLeft);
    right->addWidget(caption(CatalogueTexts::CriteriaTargetHeight), row, 0);
    right->addWidget(m_criteria.at(8), row++, 1, Qt::AlignLeft);
    auto *criteriaNote = note(kNote);
    criteriaNote->SetText(LanguageTable::text(CatalogueTexts::CriteriaNote));
    right->addWidget(criteriaNote, row++, 0, 1, 2);

    m_preview = note(QColor(51, 51, 51));
    right->setRowStretch(row, 1);
    right->setColumnStretch(1, 1);
    bodyLayout()->addWidget(m_preview);
    m_hint = note(kHint);
    m_hint->hide();
    bodyLayout()->addWidget(m_hint);

    for (KXClientBaseSpinBox *box : {m_width, m_height, m_pitch})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &ThermalModelDialog::updateComputed);
    connect(m_focal, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ThermalModelDialog::updateComputed);
    for (KXClientBaseDoubleSpinBox *box : qAsConst(m_criteria))
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &ThermalModelDialog::updateComputed);
    // textEdited fires for what the user types and not for setText(), so setModel() can fill these
    // fields without blocking their signals.
    for (KXClientBaseLineEdit *edit : {m_hfov, m_vfov, m_name})
        connect(edit, &QLineEdit::textEdited, this, &ThermalModelDialog::updateComputed);
    // Typing in a field the hint may be about takes the old message away. The form keeps its
    // height at that point, so it does not jump under the user's hands.
    for (KXClientBaseLineEdit *edit : {m_hfov, m_vfov, m_name})
        connect(edit, &QLineEdit::textEdited, m_hint, &QWidget::hide);

    addButton(LanguageTable::text(DocumentTexts::ButtonOk), Accepted, true);
    addButton(LanguageTable::text(DocumentTexts::ButtonCancel), Cancelled, false);
    setRejectCode(Cancelled);

    ThermalModel start;
    start.resolutionWidth = 640;
    start.resolutionHeight = 512;
    start.pixelSize = 12;
    start.focalLength = 19;
    start.criteria = ThermalCriteria::defaults();
    setModel(start);
    // Comes after the model is loaded, because fitHeight() measures the wrapped texts and they
    // must already hold their words.
    SetScale(1.0);
}

// The text is looked up once, when the label is built, so a form that is already open does not
// follow a change of language.
KXClientBaseLabel *ThermalModelDialog::caption(int entry, Qt::Alignment alignment)
{
    auto *label = new KXClientBaseLabel(body());
    label->SetText(LanguageTable::text(entry));
    label->SetFontPixelSize(13);
    label->SetTextColor(kCaption);
    label->setAlignment(alignment);
    return label;
}

KXClientBaseLineEdit *ThermalModelDialog::lineEdit()
{
    auto *edit = new KXClientBaseLineEdit(body());
    edit->SetColors(kBorder, kBorder, Qt::white);
    edit->SetMetrics(1, 2);
    edit->SetBaseHeight(30);
    edit->SetBaseWidth(0);
    // The field grows with its grid column. The constructor replaces this policy with a fixed one
    // for the two fields of view, which hold short figures.
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return edit;
}

KXClientBaseDoubleSpinBox *ThermalModelDialog::doubleBox(double min, double max, int decimals)
{
    auto *box = new KXClientBaseDoubleSpinBox(body());
    box->setLocale(QLocale::c());
    // Set before the range, because a double spin box rounds its bounds to the decimals it has at
    // that moment.
    box->setDecimals(decimals);
    box->setRange(min, max);
    box->SetBaseWidth(120);
    box->SetBaseHeight(30);
    return box;
}

KXClientBaseSpinBox *ThermalModelDialog::intBox(int min, int max)
{
    auto *box = new KXClientBaseSpinBox(body());
    // A value outside the range is clamped by setValue() without any message, so a loaded model
    // can come back from model() with different figures.
    box->setRange(min, max);
    box->SetBaseWidth(120);
    box->SetBaseHeight(30);
    return box;
}

KXClientBaseLabel *ThermalModelDialog::note(const QColor &color)
{
    auto *label = new KXClientBaseLabel(body());
    label->SetFontPixelSize(12);
    label->SetTextColor(color);
    label->setWordWrap(true);
    // Hints can contain a name the user typed. As plain text, a name such as "<b>A</b>" is shown
    // letter by letter instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void ThermalModelDialog::setModel(const ThermalModel &model)
{
    // With the boxes blocked, loading does not run updateComputed() on a mix of old and new
    // figures; it runs once, at the end. The blockers last until the method returns.
    const QSignalBlocker width(m_width);
    const QSignalBlocker height(m_height);
    const QSignalBlocker pitch(m_pitch);
    const QSignalBlocker focal(m_focal);
    m_name->setText(model.name);
    m_maker->setText(model.maker);
    m_width->setValue(model.resolutionWidth);
    m_height->setValue(model.resolutionHeight);
    m_pitch->setValue(model.pixelSize);
    m_focal->setValue(model.focalLength);
    const double h = ThermalModel::fieldOfView(model.resolutionWidth, model.pixelSize, model.focalLength);
    const double v = ThermalModel::fieldOfView(model.resolutionHeight, model.pixelSize, model.focalLength);
    // A stored angle fills the field only if it is positive and differs from the computed one;
    // otherwise the field stays empty and keeps following the sensor and the lens. The comparison
    // is exact: with 22.8571 computed, a stored 22.857 counts as the user's own figure and is
    // shown.
    m_hfov->setText(model.horizontalFov > 0 && model.horizontalFov != h ? fovText(model.horizontalFov) : QString());
    m_vfov->setText(model.verticalFov > 0 && model.verticalFov != v ? fovText(model.verticalFov) : QString());
    m_minFocus->setValue(model.minimumFocus);
    // A model without criteria gets the defaults here, and model() will then return them as if
    // they had been entered.
    const ThermalCriteria criteria = model.criteria.isSet() ? model.criteria : ThermalCriteria::defaults();
    for (int i = 0; i < ThermalCriteria::Count; ++i) {
        const QSignalBlocker block(m_criteria.at(i));
        m_criteria.at(i)->setValue(criteria.value(i));
    }
    m_hint->hide();
    updateComputed();
}

// Gives the angle a field stands for: the computed one if it is blank, else the typed one. Text
// that cannot be read, such as a lone ".", gives 0 and not the computed angle, so it is not
// mistaken for an empty field.
double ThermalModelDialog::fieldOf(const KXClientBaseLineEdit *edit, double computed) const
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return computed;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? v : 0.0;
}

// Reads the form as it stands, without judging it; done() does that. Names lose their outer spaces
// here, so " A " and "A" are the same name in the later checks. Empty fields of view come back
// filled with their computed angles, which setModel() recognises and shows as empty again.
ThermalModel ThermalModelDialog::model() const
{
    ThermalModel m;
    m.name = m_name->text().trimmed();
    m.maker = m_maker->text().trimmed();
    m.resolutionWidth = m_width->value();
    m.resolutionHeight = m_height->value();
    m.pixelSize = m_pitch->value();
    m.focalLength = m_focal->value();
    m.horizontalFov = fieldOf(m_hfov, ThermalModel::fieldOfView(m.resolutionWidth, m.pixelSize, m.focalLength));
    m.verticalFov = fieldOf(m_vfov, ThermalModel::fieldOfView(m.resolutionHeight, m.pixelSize, m.focalLength));
    m.minimumFocus = m_minFocus->value();
    for (int i = 0; i < ThermalCriteria::Count; ++i)
        m.criteria.setValue(i, m_criteria.at(i)->value());
    return m;
}

void ThermalModelDialog::updateComputed()
{
    const ThermalModel m = model();
    // Computed again from sensor and lens, because the angles in m may be typed ones. With 30
    // typed over a computed 22.857, the formula line still shows 22.857 while m carries the 30 on
    // to the preview.
    const double h = ThermalModel::fieldOfView(m.resolutionWidth, m.pixelSize, m.focalLength);
    const double v = ThermalModel::fieldOfView(m.resolutionHeight, m.pixelSize, m.focalLength);
    // An empty field says what it stands for; the words keep it from
    // reading as a figure typed in.
    const QString computed = LanguageTable::text(CatalogueTexts::FovComputed);
    m_hfov->setPlaceholderText(computed.arg(fovText(h)));
    m_vfov->setPlaceholderText(computed.arg(fovText(v)));
    m_formula->SetText(LanguageTable::text(CatalogueTexts::FovFormula).arg(fovText(h), fovText(v)));

    // What the figures give for a person and a fire of 1 m, as the plan
    // would draw them.
    ipcInfo record;
    m.applyTo(record);
    // The targets are set after applyTo(), so they hold whatever it writes to the record, and
    // before calculate(), which needs them to work out the distances read below.
    record.detectionTarget = 0;
    record.firePointWidth = record.firePointHeight = 1.0;
    ThermalRangeCalculator::calculate(record);
    auto metres = [](double d) { return QString::number(d, 'f', 1); };
    // The first arg() fills the four lowest place markers in one pass, in the order detection,
    // recognition, identification, fire; the second fills the next one with the pixel size. A
    // translation may move the markers but has to keep their numbers.
    m_preview->SetText(LanguageTable::text(CatalogueTexts::RangesPreview)
                           .arg(metres(record.detectionDistance), metres(record.recognitionDistance),
                                metres(record.identificationDistance), metres(record.fireDistance))
                           .arg(m.pixelSize));
}

void ThermalModelDialog::showHint(const QString &text)
{
    m_hint->SetText(text);
    m_hint->show();
    // A hidden label takes no room in the layout, so showing it needs a new height or the rows
    // above would be squeezed.
    fitHeight();
}

void ThermalModelDialog::SetScale(double scale)
{
    DocumentDialog::SetScale(scale);
    fitHeight();
}

void ThermalModelDialog::fitHeight()
{
    // The wrapped notes need the height their text takes at the form's
    // width; a size from the layout's minimum alone would squeeze the rows.
    adjustSize();
    if (QLayout *l = layout()) {
        l->activate();
        // Wrapped text is taller in a narrow form, so the height is asked for at the present
        // width. If 820 is needed and the form is 760 high, it grows to 820, and the new minimum
        // keeps the user from dragging it lower.
        const int needed = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
        if (needed > height())
            resize(width(), needed);
        setMinimumHeight(needed);
    }
}

void ThermalModelDialog::showEvent(QShowEvent *event)
{
    DocumentDialog::showEvent(event);
    fitHeight();
    // Centred over a lower window, the form may stand out past the screen:
    // it is kept on it, its title bar first.
    if (QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        QRect frame = frameGeometry();
        // right() is the last pixel inside the area, hence the + 1: on an area from 0 to 1919, a
        // frame 1000 wide may start at 920 at most, so one at 1100 moves to 920. For a frame wider
        // than the area that limit would be negative; std::max then holds it at the left edge.
        frame.moveLeft(qBound(area.left(), frame.left(), std::max(area.left(), area.right() - frame.width() + 1)));
        // The same vertically: a frame taller than the area starts at its top, so the title bar
        // stays in reach and the lower end stands out.
        frame.moveTop(qBound(area.top(), frame.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
        move(frame.topLeft());
    }
}

// Accepting passes through the checks here, and a return without calling the base class keeps the
// form open with a hint about the first problem found. Any other code closes the form without
// looking at the fields.
void ThermalModelDialog::done(int code)
{
    if (code == Accepted) {
        const ThermalModel m = model();
        if (m.name.isEmpty()) {
            showHint(LanguageTable::text(CatalogueTexts::NameEmpty));
            m_name->setFocus();
            return;
        }
        // The match is case-sensitive, so "Cam 1" and "cam 1" are two names. A name in m_taken is
        // refused even if the form was loaded with it.
        if (m_taken.contains(m.name)) {
            showHint(LanguageTable::text(CatalogueTexts::NameTaken).arg(m.name));
            m_name->setFocus();
            m_name->selectAll();
            return;
        }
        const ThermalModel::Problem problem = m.check();
        if (!problem.isNull()) {
            // Every box holds its own range: what is left are the fields
            // of view (and texts no keyboard types).
            const bool vertical = problem.field == QLatin1String("vertical_fov");
            // An empty field of view is checked by its computed angle, so a short lens on a large
            // sensor can lead here too, with nothing typed in the field that gets the focus.
            if (vertical || problem.field == QLatin1String("horizontal_fov")) {
                showHint(LanguageTable::text(CatalogueTexts::FovTooWide));
                (vertical ? m_vfov : m_hfov)->setFocus();
            } else {
                showHint(problem.field + QStringLiteral(": ") + problem.reason);
            }
            return;
        }
    }
    // Reached by an accepted form without problems and by every other code.
    DocumentDialog::done(code);
}
