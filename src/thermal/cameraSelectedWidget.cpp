// SPDX-License-Identifier: GPL-3.0-or-later
#include "cameraSelectedWidget.h"
#include "ui_cameraSelectedWidget.h"

#include "CatalogueTexts.h"
#include "DocumentTexts.h"
#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientIconPushBtn.h"
#include "LanguageTable.h"
#include "MessagePopup.h"
#include "PlanQuestionDialog.h"
#include "ScaleRules.h"
#include "ThermalModelDialog.h"
#include "cameraSelectedModel.h"

#include <QAbstractItemView>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Runs the window in which the user picks a camera model and maintains their own ones. Catalogue
// models and models that came with a plan are merged, sorted and narrowed by two filters into the
// table; m_currentCamera holds the chosen record apart from that list. Changes go through the
// catalogue, then saveCatalogue, which writes the file, rebuilds plan models, filters and table,
// and signals the change. Pointers to the highlighted entry reach into the table's list, so they
// end with the next rebuild. A choice is signalled only if its name or figures differ from the
// current ones.
const QColor kAccent(1, 185, 209);
const QColor kAccentDark(1, 170, 193);
// Upper limit on the errors listed one by one in the import question; the rest are given as a
// number.
constexpr int kErrorsShown = 12;

// Short form for the string table. The lookup happens at each call, so texts set earlier stay in
// the old language until retranslateUi sets them again.
QString entry(int n)
{
    return LanguageTable::text(n);
}

// A path as it is shown in messages: with the platform's separators, and escaped so that
// characters such as < or & in a folder name are not read as markup.
QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toHtmlEscaped();
}

} // namespace

// The order of the steps matters. The table model must exist before buildControls, which
// translates its headers, and the controls must exist before fillFilters and refill, which read
// the combo boxes and set the buttons.
cameraSelectedWidget::cameraSelectedWidget(QWidget *parent, const QString &userFile)
    : KXClientBaseWidget(parent)
    , ui(std::make_unique<Ui::cameraSelectedWidget>())
    , m_catalogue(userFile.isEmpty() ? ThermalCatalogue::defaultUserFile() : userFile)
{
    ipcInfo::registerMetaTypes();
    ui->setupUi(this);

    m_model = new cameraSelectedModel(this);
    ui->tableView->setModel(m_model);
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tableView->setSelectionMode(QAbstractItemView::SingleSelection);

    const QColor accent(1, 170, 193);
    ui->tableView->SetHeaderBackground(accent);
    ui->tableView->SetSelectionBackground(accent);
    // The last column is the header's stretched section and takes the rest;
    // the others are widened to their headings in retranslateUi.

    ui->m_customBar->SetBackgroundColor(QColor(46, 58, 77));
    ui->m_customBar->SetBaseHeight(30);
    ui->m_customBar->init(false);
    ui->m_customBar->setSubtitleVisible(true);
    ui->m_customBar->setMinimizeVisible(false);
    ui->m_customBar->setIconVisible(false);
    ui->m_customBar->setSubtitle(LanguageTable::text(153));

    buildControls();

    QString loadError;
    if (!m_catalogue.load(&loadError)) {
        // Told once the window it belongs to is up; the file stays as it is.
        const QString text = entry(CatalogueTexts::LoadFailed)
                                 .arg(nativeName(m_catalogue.userFile()), loadError.toHtmlEscaped());
        // The text is captured by value because loadError ends with the constructor. With the
        // widget as context, the call is dropped if the widget is destroyed before the event loop
        // gets to it.
        QTimer::singleShot(0, this, [text] { MessagePopup::showFailure(text, 20); });
    }
    fillFilters();
    refill();
    // A new camera starts with the first built-in model.
    m_currentCamera = ipcInfo();
    // Relies on the built-in list holding at least one model, since first() on an empty list is
    // not allowed.
    ThermalCatalogue::builtInModels().first().applyTo(m_currentCamera);
    showCurrentRow();

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    SetBackgroundColor(Qt::white);
    SetBaseHeight(560);
    fitColumns();

    connect(ui->tableView, &QAbstractItemView::doubleClicked, this,
            &cameraSelectedWidget::cameraChosen);
    // The selection model is the one the view made in setModel above. Setting another model on the
    // view would replace it and leave this connection on the old one.
    connect(ui->tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &cameraSelectedWidget::updateButtons);
    updateButtons();
}

// Defined here, where the generated header makes the Ui class complete, because deleting it
// through the unique_ptr needs the full type.
cameraSelectedWidget::~cameraSelectedWidget() = default;

// Creates the filter row and the button row around the table, fills in their texts and only then
// connects the signals, so setting up the combo boxes does not trigger a refill on a half-built
// window.
void cameraSelectedWidget::buildControls()
{
    auto makeLabel = [this](int size, const QColor &color) {
        auto *label = new KXClientBaseLabel(this);
        label->SetFontPixelSize(size);
        label->SetTextColor(color);
        return label;
    };
    auto makeCombo = [this] {
        auto *combo = new KXClientBaseComboBox(this);
        combo->SetMetrics(1, 2, 20);
        combo->SetColors(QColor(IColorConfig::GetColor(85)), QColor(IColorConfig::GetColor(85)),
                         Qt::white, QColor(51, 51, 51));
        combo->SetBaseWidth(150);
        combo->SetBaseHeight(30);
        return combo;
    };

    m_labResolution = makeLabel(13, QColor(80, 80, 80));
    m_labFocal = makeLabel(13, QColor(80, 80, 80));
    m_labCount = makeLabel(13, QColor(110, 110, 110));
    m_resolutionFilter = makeCombo();
    m_resolutionFilter->setObjectName(QStringLiteral("m_comboResolutionFilter"));
    m_focalFilter = makeCombo();
    m_focalFilter->setObjectName(QStringLiteral("m_comboFocalFilter"));

    auto *filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(8, 8, 8, 4);
    filterRow->setSpacing(8);
    filterRow->addWidget(m_labResolution);
    filterRow->addWidget(m_resolutionFilter);
    filterRow->addSpacing(16);
    filterRow->addWidget(m_labFocal);
    filterRow->addWidget(m_focalFilter);
    filterRow->addStretch();
    filterRow->addWidget(m_labCount);
    // Index 1 places the filters directly after the layout's first item, while the button row is
    // appended at the end.
    ui->verticalLayout->insertLayout(1, filterRow);

    auto makeButton = [this](const char *name, bool accent) {
        auto *button = new KXClientIconPushBtn(this);
        button->setObjectName(QLatin1String(name));
        styleButton(button, accent);
        return button;
    };
    m_btnAdd = makeButton("m_btnAddModel", false);
    m_btnDuplicate = makeButton("m_btnDuplicateModel", false);
    m_btnEdit = makeButton("m_btnEditModel", false);
    m_btnDelete = makeButton("m_btnDeleteModel", false);
    m_btnImport = makeButton("m_btnImportModels", false);
    m_btnExport = makeButton("m_btnExportModels", false);
    m_btnChoose = makeButton("m_btnChooseModel", true);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(8, 4, 8, 8);
    buttonRow->setSpacing(8);
    for (KXClientIconPushBtn *b : {m_btnAdd, m_btnDuplicate, m_btnEdit, m_btnDelete})
        buttonRow->addWidget(b);
    buttonRow->addSpacing(16);
    buttonRow->addWidget(m_btnImport);
    buttonRow->addWidget(m_btnExport);
    buttonRow->addStretch();
    buttonRow->addWidget(m_btnChoose);
    ui->verticalLayout->addLayout(buttonRow);

    retranslateUi();

    // The lens list depends on the resolution, so it is rebuilt first. fillFilters may put the
    // lens filter back to "all", and refill has to read that new value. A change of lens leaves
    // the resolutions alone and needs only the refill.
    connect(m_resolutionFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        fillFilters();
        refill();
    });
    connect(m_focalFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cameraSelectedWidget::refill);
    connect(m_btnAdd, &QPushButton::clicked, this, &cameraSelectedWidget::addModel);
    connect(m_btnDuplicate, &QPushButton::clicked, this, &cameraSelectedWidget::duplicateModel);
    connect(m_btnEdit, &QPushButton::clicked, this, &cameraSelectedWidget::editModel);
    connect(m_btnDelete, &QPushButton::clicked, this, &cameraSelectedWidget::deleteModel);
    connect(m_btnImport, &QPushButton::clicked, this, &cameraSelectedWidget::askImport);
    connect(m_btnExport, &QPushButton::clicked, this, &cameraSelectedWidget::askExport);
    // Takes the same path as a double click on the row, by passing the first selected index to
    // cameraChosen.
    connect(m_btnChoose, &QPushButton::clicked, this, [this] {
        const QModelIndexList rows = ui->tableView->selectionModel()->selectedRows();
        if (rows.isEmpty())
            MessagePopup::showFailure(entry(CatalogueTexts::NoModelSelected), 5);
        else
            cameraChosen(rows.first());
    });
}

// Gives a button one of two looks: filled and 150 wide with accent, or white with a coloured
// border and 110 wide without. Widths and heights are base values.
void cameraSelectedWidget::styleButton(KXClientIconPushBtn *button, bool accent)
{
    button->SetBaseHeight(30);
    button->SetBaseWidth(accent ? 150 : 110);
    button->SetMetrics(4, 4, 0, accent ? 0 : 1);
    QFont font = IFontConfig::GetFont();
    font.setPixelSize(13);
    button->SetFont(font);
    if (accent) {
        button->SetBackgroundColors(kAccent, kAccentDark, kAccentDark, QColor(200, 200, 200));
        button->SetTextColors(Qt::white, Qt::white, Qt::white, QColor(IColorConfig::GetColor(6)));
    } else {
        button->SetBackgroundColors(Qt::white, QColor(240, 250, 252), QColor(230, 245, 248), Qt::white);
        button->SetBorderColor(kAccent);
        button->SetTextColors(kAccentDark, kAccentDark, kAccentDark, QColor(180, 180, 180));
    }
}

// Scale for the dialogs opened from here. While this widget has no positive scale of its own they
// open at 1.0 rather than at zero size.
double cameraSelectedWidget::dialogScale() const
{
    return CurrentScale() > 0 ? CurrentScale() : 1.0;
}

// Sets the current camera by name without emitting selectedCameraChanged. A name that neither the
// catalogue nor the plan knows leaves an empty record and no highlighted row.
void cameraSelectedWidget::selectCamera(const QString &model)
{
    m_currentCamera = ipcInfo();
    if (const ThermalModel *m = findModel(model))
        m->applyTo(m_currentCamera);
    showCurrentRow();
}

// Fetches the texts of the permanent controls again after a language change. buildControls also
// uses it for the first fill, when the combo boxes and the table are still empty.
void cameraSelectedWidget::retranslateUi()
{
    m_model->retranslateHeaders();
    ui->m_customBar->setSubtitle(LanguageTable::text(153));
    m_labResolution->SetText(entry(CatalogueTexts::FilterResolution));
    m_labFocal->SetText(entry(CatalogueTexts::FilterFocal));
    m_btnChoose->setToolTip(entry(CatalogueTexts::PickerHint));
    m_btnAdd->setText(entry(CatalogueTexts::ButtonAdd));
    m_btnDuplicate->setText(entry(CatalogueTexts::ButtonDuplicate));
    m_btnEdit->setText(entry(CatalogueTexts::ButtonEdit));
    m_btnDelete->setText(entry(CatalogueTexts::ButtonDelete));
    m_btnImport->setText(entry(CatalogueTexts::ButtonImport));
    m_btnExport->setText(entry(CatalogueTexts::ButtonExport));
    m_btnChoose->setText(entry(CatalogueTexts::ButtonChoose));
    {
        const QSignalBlocker r(m_resolutionFilter);
        const QSignalBlocker f(m_focalFilter);
        // Index 0 is the "all" choice that fillFilters puts first. The other items are figures and
        // need no translation.
        if (m_resolutionFilter->count() > 0)
            m_resolutionFilter->setItemText(0, entry(CatalogueTexts::FilterAll));
        if (m_focalFilter->count() > 0)
            m_focalFilter->setItemText(0, entry(CatalogueTexts::FilterAll));
    }
    // The refill renews the count label and makes the view fetch the source column again. During
    // construction the table has no rows yet, so this is skipped.
    if (m_model->rowCount() > 0)
        refill();
    fitColumns();
}

void cameraSelectedWidget::fitColumns()
{
    // Every heading shown whole, in every language: a column is at least as
    // wide as its heading in the header's bold face, the window as wide as
    // its columns.
    QHeaderView *header = ui->tableView->horizontalHeader();
    header->ensurePolished();
    QFont font = header->font();
    font.setBold(true);
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    // Base widths of the first eight columns, in the order of the Column enum; the ninth,
    // ColumnSource, is added separately below because it stretches. A heading 140 pixels wide in
    // the 125 column gives max(125, 140 + 20) = 160.
    const int base[] = {170, 95, 125, 130, 115, 150, 110, 110};
    QList<int> widths;
    int total = 0;
    for (int column = 0; column < int(std::size(base)); ++column) {
        const QString text = m_model->headerData(column, Qt::Horizontal).toString();
        widths << std::max(base[column], metrics.horizontalAdvance(text) + 20);
        total += widths.last();
    }
    const QString last = m_model->headerData(cameraSelectedModel::ColumnSource, Qt::Horizontal).toString();
    total += std::max(110, metrics.horizontalAdvance(last) + 20);
    ui->tableView->SetColumnWidths(widths);
    // Margins and the scroll bar beside the columns.
    SetBaseWidth(std::max(1200, total + 40));
    // Without a positive scale only the base width is recorded. With one, the fixed width and the
    // table's scale are applied again so that the new widths take effect at once.
    const double scale = CurrentScale();
    if (scale > 0) {
        setFixedWidth(ScaleRules::Truncated(GetBaseWidth(), scale));
        ui->tableView->SetScale(scale);
    }
}

// Rebuilds both combo boxes from the models at hand and restores the user's choices where they are
// still offered. The choices are read first, because clearing the boxes loses them. The lens list
// is limited to the resolution chosen on entry; resolutions are listed in the order in which the
// sorted entries first show them.
void cameraSelectedWidget::fillFilters()
{
    const QSize resolution = m_resolutionFilter->currentData().toSize();
    const QVariant focal = m_focalFilter->currentData();
    const QList<ThermalCatalogue::Entry> all = allEntries();

    QList<QSize> sizes;
    for (const ThermalCatalogue::Entry &e : all) {
        const QSize s(e.model.resolutionWidth, e.model.resolutionHeight);
        if (!sizes.contains(s))
            sizes.append(s);
    }
    QList<double> lenses;
    for (const ThermalCatalogue::Entry &e : all) {
        const QSize s(e.model.resolutionWidth, e.model.resolutionHeight);
        // An invalid size is the data of the "all" item and lets each lens through. The same focal
        // length in several models is listed once.
        if ((!resolution.isValid() || s == resolution) && !lenses.contains(e.model.focalLength))
            lenses.append(e.model.focalLength);
    }
    std::sort(lenses.begin(), lenses.end());

    // Clearing and filling would emit currentIndexChanged, and the resolution filter's handler
    // calls this method again. The blockers stop that recursion, so callers have to run refill
    // themselves.
    const QSignalBlocker r(m_resolutionFilter);
    const QSignalBlocker f(m_focalFilter);
    m_resolutionFilter->clear();
    m_resolutionFilter->addItem(entry(CatalogueTexts::FilterAll), QSize());
    for (const QSize &s : qAsConst(sizes))
        m_resolutionFilter->addItem(QStringLiteral("%1*%2").arg(s.width()).arg(s.height()), s);
    // findData gives -1 for a resolution that is no longer listed, and max turns that into 0, the
    // "all" item.
    m_resolutionFilter->setCurrentIndex(std::max(0, m_resolutionFilter->findData(resolution)));

    m_focalFilter->clear();
    m_focalFilter->addItem(entry(CatalogueTexts::FilterAll), QVariant());
    for (double f : qAsConst(lenses))
        m_focalFilter->addItem(QStringLiteral("%1 mm").arg(f), f);
    // An invalid focal value means "all", which is index 0 without a search. If 25 mm was chosen
    // and the new list lacks it, findData gives -1 and the filter goes back to 0 as well.
    const int focalIndex = focal.isValid() ? m_focalFilter->findData(focal) : 0;
    m_focalFilter->setCurrentIndex(std::max(0, focalIndex));
}

// Puts the entries that pass both filters into the table, then restores the highlight and the
// button states. It reads the filters but does not rebuild them, so after a change of the models
// fillFilters has to run first.
void cameraSelectedWidget::refill()
{
    const QSize resolution = m_resolutionFilter->currentData().toSize();
    const QVariant focal = m_focalFilter->currentData();
    QList<ThermalCatalogue::Entry> shown;
    const QList<ThermalCatalogue::Entry> all = allEntries();
    for (const ThermalCatalogue::Entry &e : all) {
        if (resolution.isValid() && QSize(e.model.resolutionWidth, e.model.resolutionHeight) != resolution)
            continue;
        // An exact comparison of doubles works here because the filter's value was copied from a
        // model's focalLength, not computed or parsed from the item text.
        if (focal.isValid() && e.model.focalLength != focal.toDouble())
            continue;
        shown.append(e);
    }
    m_model->setEntries(shown);
    // The first number counts the catalogue without plan models and regardless of the filters: 43
    // entries of which 3 come from the plan show as 40. The second counts the user's own models.
    m_labCount->SetText(entry(CatalogueTexts::ModelCount)
                            .arg(all.size() - m_planModels.size())
                            .arg(m_catalogue.userModels().size()));
    // setEntries has reset the view's selection, so the row of the current camera is selected
    // anew. A reset sends no selectionChanged, hence the explicit updateButtons.
    showCurrentRow();
    updateButtons();
}

// Returns the entry of the selected row, or null if there is none. The pointer leads into the
// table model's own list and is valid only until the next setEntries, so callers copy what they
// need beyond a refill.
const ThermalCatalogue::Entry *cameraSelectedWidget::highlightedEntry() const
{
    const QModelIndexList rows = ui->tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const int row = rows.first().row();
    if (row < 0 || row >= m_model->entries().size())
        return nullptr;
    return &m_model->entries().at(row);
}

const ThermalModel *cameraSelectedWidget::highlightedModel() const
{
    const ThermalCatalogue::Entry *e = highlightedEntry();
    return e ? &e->model : nullptr;
}

QList<ThermalCatalogue::Entry> cameraSelectedWidget::allEntries() const
{
    QList<ThermalCatalogue::Entry> all = m_catalogue.entries();
    for (const ThermalModel &m : m_planModels)
        all.append({m, ThermalCatalogue::Plan});
    // Plan models were appended after the catalogue's, and the stable sort keeps that order
    // wherever lessThan finds two models equal.
    std::stable_sort(all.begin(), all.end(), [](const ThermalCatalogue::Entry &a, const ThermalCatalogue::Entry &b) {
        return ThermalCatalogue::lessThan(a.model, b.model);
    });
    return all;
}

// The catalogue takes precedence: if a plan model has the same name but other figures, the
// catalogue's model is returned. The pointer leads into the stored lists and must not be kept
// across a change to them.
const ThermalModel *cameraSelectedWidget::findModel(const QString &name) const
{
    if (const ThermalModel *m = m_catalogue.find(name))
        return m;
    for (const ThermalModel &m : m_planModels) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

// Replaces the plan's models, leaving out unnamed ones, repeats and those the catalogue already
// has with the same figures. A plan model whose name is known but whose figures differ stays, so
// both rows appear. The argument must not be m_planModels itself, which is cleared before the loop
// reads it.
void cameraSelectedWidget::setPlanModels(const QList<ThermalModel> &models)
{
    m_planModels.clear();
    // Taken by value because missing criteria are filled in. That happens before the comparisons,
    // so they see the model as it would be listed.
    for (ThermalModel m : models) {
        if (!m.criteria.isSet())
            m.criteria = ThermalCriteria::forLens(m.focalLength);
        if (m.name.isEmpty())
            continue;
        const ThermalModel *local = m_catalogue.find(m.name);
        if (local && local->sameFigures(m))
            continue;
        const bool listed = std::any_of(m_planModels.cbegin(), m_planModels.cend(),
                                        [&](const ThermalModel &p) { return p == m; });
        if (!listed)
            m_planModels.append(m);
    }
    fillFilters();
    refill();
}

// Duplicating and choosing need just a highlighted row, editing and deleting one of the user's own
// models. For other rows the edit button's tooltip says why it is disabled.
void cameraSelectedWidget::updateButtons()
{
    const ThermalCatalogue::Entry *e = highlightedEntry();
    const ThermalModel *m = e ? &e->model : nullptr;
    const bool user = e && e->source == ThermalCatalogue::User;
    m_btnDuplicate->setEnabled(m != nullptr);
    m_btnEdit->setEnabled(user);
    m_btnDelete->setEnabled(user);
    m_btnChoose->setEnabled(m != nullptr);
    m_btnEdit->setToolTip(m && !user ? entry(CatalogueTexts::BuiltInReadOnly) : QString());
}

void cameraSelectedWidget::cameraChosen(const QModelIndex &index)
{
    const QVariant value = index.data(cameraSelectedModel::RecordRole);
    const ipcInfo chosen = value.canConvert<ipcInfo>() ? value.value<ipcInfo>() : ipcInfo();
    // A model of the same name with other figures (edited since) is a
    // change too: the camera takes the figures the user now chose.
    if (chosen.model != m_currentCamera.model
        || !ThermalModel::fromRecord(chosen).sameFigures(ThermalModel::fromRecord(m_currentCamera))) {
        // Stored before the signal, so that a slot asking for the selected camera already gets the
        // new one. Choosing the same model with unchanged figures closes the window without a
        // signal.
        m_currentCamera = chosen;
        emit selectedCameraChanged();
    }
    hide();
}

void cameraSelectedWidget::showCurrentRow()
{
    // The next time the picker opens, the model in use is the highlighted
    // row; a model the list does not show highlights nothing.
    const int row = m_currentCamera.model.isEmpty() ? -1 : m_model->rowOf(m_currentCamera.model);
    if (row < 0) {
        ui->tableView->clearSelection();
    } else {
        ui->tableView->selectRow(row);
        ui->tableView->scrollTo(m_model->index(row, 0));
    }
}

// Writes the catalogue and brings the window in line with it. A failed write is reported and
// returned, but the list is refreshed and catalogueChanged emitted all the same, because the
// catalogue in memory has already changed.
bool cameraSelectedWidget::saveCatalogue()
{
    QString error;
    const bool saved = m_catalogue.save(&error);
    if (!saved)
        MessagePopup::showFailure(entry(CatalogueTexts::SaveFailed)
                                      .arg(nativeName(m_catalogue.userFile()), error.toHtmlEscaped()), 20);
    // A plan's model the user has now taken in is listed once, as theirs.
    const QList<ThermalModel> plan = m_planModels;
    setPlanModels(plan);
    emit catalogueChanged();
    return saved;
}

// Hands a model to the catalogue and saves; replacing names the user model it takes the place of.
// True means that the catalogue accepted the model, not that the file was written, which
// saveCatalogue reports itself.
bool cameraSelectedWidget::putUserModel(const ThermalModel &model, const QString &replacing)
{
    // The current selection keeps the figures it was chosen with: cameras
    // placed from it keep theirs, and choosing the edited model again is a
    // change the panel hears of.
    if (!m_catalogue.putUserModel(model, replacing))
        return false;
    saveCatalogue();
    return true;
}

// False if the catalogue removed nothing; in that case nothing is saved or signalled.
bool cameraSelectedWidget::deleteUserModel(const QString &name)
{
    if (!m_catalogue.removeUserModel(name))
        return false;
    saveCatalogue();
    return true;
}

// Appends 2, 3 and so on to the base until the catalogue has no such name: with "A" and "A 2"
// present the result is "A 3". Plan models are not consulted.
QString cameraSelectedWidget::freeName(const QString &base) const
{
    QString name = base;
    for (int n = 2; m_catalogue.find(name); ++n)
        name = QStringLiteral("%1 %2").arg(base).arg(n);
    return name;
}

// Names the form must refuse. An edited model passes its own name as the exception, so it can be
// kept unchanged; new models pass an empty string. Plan names are left out, so a plan's model can
// be taken in under its name.
QSet<QString> cameraSelectedWidget::takenNames(const QString &except) const
{
    QSet<QString> names;
    for (const ThermalCatalogue::Entry &e : m_catalogue.entries()) {
        if (e.model.name != except)
            names.insert(e.model.name);
    }
    return names;
}

void cameraSelectedWidget::addModel()
{
    ThermalModelDialog dialog(this);
    dialog.setTakenNames(takenNames(QString()));
    dialog.SetScale(dialogScale());
    if (dialog.ask() == ThermalModelDialog::Accepted)
        putUserModel(dialog.model());
    // Runs after a cancelled form too and moves the highlight back to the camera in use.
    showCurrentRow();
}

void cameraSelectedWidget::duplicateModel()
{
    const ThermalModel *source = highlightedModel();
    if (!source) {
        MessagePopup::showFailure(entry(CatalogueTexts::NoModelSelected), 5);
        return;
    }
    // A copy, because the name is changed below while the table's entry must stay as it is.
    ThermalModel copy = *source;
    // A model only the plan has keeps its name when the catalogue has none
    // of it: that is how a plan's model becomes one of the user's.
    const bool planOnly = highlightedEntry()->source == ThermalCatalogue::Plan && !m_catalogue.find(source->name);
    copy.name = planOnly ? source->name
                         : freeName(entry(CatalogueTexts::CopySuffix).arg(source->name)).left(ThermalModel::MaxNameLength);
    ThermalModelDialog dialog(this);
    dialog.setModel(copy);
    dialog.setTakenNames(takenNames(QString()));
    dialog.SetScale(dialogScale());
    if (dialog.ask() == ThermalModelDialog::Accepted)
        putUserModel(dialog.model());
}

void cameraSelectedWidget::editModel()
{
    const ThermalModel *source = highlightedModel();
    if (!source) {
        MessagePopup::showFailure(entry(CatalogueTexts::NoModelSelected), 5);
        return;
    }
    if (highlightedEntry()->source != ThermalCatalogue::User) {
        MessagePopup::showFailure(entry(CatalogueTexts::BuiltInReadOnly), 8);
        return;
    }
    // Kept as the name to replace, since the user may change the name in the form and
    // dialog.model() then carries only the new one.
    const QString name = source->name;
    ThermalModelDialog dialog(this);
    dialog.setTitle(entry(CatalogueTexts::FormTitleEdit));
    dialog.setModel(*source);
    dialog.setTakenNames(takenNames(name));
    dialog.SetScale(dialogScale());
    if (dialog.ask() == ThermalModelDialog::Accepted)
        putUserModel(dialog.model(), name);
}

// Asks before removing a user model; for other rows it returns without a message. Closing the
// question counts as cancel through the reject code 0.
void cameraSelectedWidget::deleteModel()
{
    const ThermalModel *source = highlightedModel();
    if (!source || highlightedEntry()->source != ThermalCatalogue::User)
        return;
    // Copied because source points into the table's list, which deleteUserModel rebuilds before it
    // is done.
    const QString name = source->name;
    PlanQuestionDialog question(this);
    question.setTitle(entry(CatalogueTexts::DeleteTitle));
    question.setText(entry(CatalogueTexts::DeleteQuestion).arg(name));
    question.addButton(entry(CatalogueTexts::ButtonDelete), 1, true);
    question.addButton(entry(DocumentTexts::ButtonCancel), 0, false);
    question.setRejectCode(0);
    question.SetScale(dialogScale());
    if (question.ask() == 1)
        deleteUserModel(name);
}

// Asks for a file with the platform's dialog, starting in the documents folder or, if that is not
// a directory, in the home folder. A cancelled dialog gives an empty path, on which both callers
// stop.
QString cameraSelectedWidget::defaultAsk(bool save)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString filter = entry(CatalogueTexts::FileFilterModels);
    // The picker stays on top of everything; a file dialog must come above it.
    if (save)
        return QFileDialog::getSaveFileName(this, entry(CatalogueTexts::ExportCaption),
                                            folder + QStringLiteral("/thermal-models.csv"), filter);
    return QFileDialog::getOpenFileName(this, entry(CatalogueTexts::ImportTitle), folder, filter);
}

void cameraSelectedWidget::askImport()
{
    // If m_askFile is set it takes the place of the file dialog; its argument is false for opening
    // and true for saving.
    const QString path = m_askFile ? m_askFile(false) : defaultAsk(false);
    if (!path.isEmpty())
        importFile(path, AskUser);
}

void cameraSelectedWidget::askExport()
{
    // Checked before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (m_catalogue.userModels().isEmpty()) {
        MessagePopup::showInfo(entry(CatalogueTexts::ExportNothing), 6);
        return;
    }
    QString path = m_askFile ? m_askFile(true) : defaultAsk(true);
    if (path.isEmpty())
        return;
    // A bare name such as "models" becomes "models.csv". The suffix matters because exportFile
    // derives the format from the path.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    exportFile(path);
}

// Lists what was wrong with the file and returns true only if the user chooses to import the valid
// rows. Without valid rows Cancel is the sole button, so the answer is false.
bool cameraSelectedWidget::askImportValid(const QString &fileName, const ThermalModelFile::Result &read)
{
    QString text = entry(CatalogueTexts::ImportErrors).arg(read.errors.size()).arg(read.rows).arg(fileName);
    for (int i = 0; i < read.errors.size() && i < kErrorsShown; ++i) {
        const ThermalModelFile::RowError &e = read.errors.at(i);
        text += QStringLiteral("\n• ") + entry(CatalogueTexts::ErrorLine).arg(e.line) + QStringLiteral(": ");
        if (!e.field.isEmpty())
            text += e.field + QLatin1Char(' ');
        text += e.reason;
    }
    // With 15 errors, 12 are listed and this line counts the other 3.
    if (read.errors.size() > kErrorsShown)
        text += QStringLiteral("\n") + entry(CatalogueTexts::MoreErrors).arg(read.errors.size() - kErrorsShown);

    PlanQuestionDialog question(this);
    question.SetBaseWidth(640);
    question.setTitle(entry(CatalogueTexts::ImportTitle));
    question.setText(text);
    if (!read.models.isEmpty()) {
        KXClientIconPushBtn *button =
            question.addButton(entry(CatalogueTexts::ImportValidRows).arg(read.models.size()), 1, true);
        // As wide as its words, which count the rows.
        QFont font = IFontConfig::GetFont();
        font.setPixelSize(14);
        button->SetBaseWidth(std::max(110, QFontMetrics(font).horizontalAdvance(button->text()) + 28));
    }
    question.addButton(entry(DocumentTexts::ButtonCancel), 0, read.models.isEmpty());
    question.setRejectCode(0);
    question.SetScale(dialogScale());
    return question.ask() == 1;
}

// Reads a file and merges its models into the user's catalogue. Returns the number of models taken
// from the file, or 0 when the import stops early: file unreadable as a whole, errors not
// accepted, no models, or the merge refused. The catalogue is untouched until mergeUserModels.
int cameraSelectedWidget::importFile(const QString &path, ImportChoice choice)
{
    // The names of the built-in models go to the reader as reserved, so they are known while the
    // rows are checked.
    QSet<QString> reserved;
    for (const ThermalModel &m : ThermalCatalogue::builtInModels())
        reserved.insert(m.name);
    const ThermalModelFile::Result read = ThermalModelFile::readFile(path, reserved);
    const QString fileName = QFileInfo(path).fileName();
    if (!read.fatal.isEmpty()) {
        MessagePopup::showFailure(entry(CatalogueTexts::ImportFatal)
                                      .arg(fileName.toHtmlEscaped(), read.fatal.toHtmlEscaped()), 20);
        return 0;
    }
    if (!read.errors.isEmpty()) {
        // ImportValidRows goes on without a question, AskUser goes on only after a yes, and
        // another choice stops at the first error. If AskUser meets a file with no valid rows, the
        // call below just shows the errors; valid is already false.
        const bool valid = choice == ImportValidRows
            || (choice == AskUser && !read.models.isEmpty() && askImportValid(fileName, read));
        if (choice == AskUser && read.models.isEmpty())
            askImportValid(fileName, read);
        if (!valid)
            return 0;
    }
    // Reached by a file that has neither errors nor models, and by ImportValidRows when each row
    // was bad.
    if (read.models.isEmpty()) {
        MessagePopup::showFailure(entry(CatalogueTexts::ImportNone).arg(fileName.toHtmlEscaped()), 10);
        return 0;
    }
    // A negative result means the merge was refused for size. Otherwise it is the number of
    // existing models replaced, which decides between the two success messages below.
    const int replaced = m_catalogue.mergeUserModels(read.models);
    if (replaced < 0) {
        MessagePopup::showFailure(entry(CatalogueTexts::ImportFatal)
                                      .arg(fileName.toHtmlEscaped(),
                                           QStringLiteral("your catalogue would hold more than %1 models")
                                               .arg(ThermalModelFile::MaxRows)), 20);
        return 0;
    }
    if (saveCatalogue()) {
        const QString done = replaced > 0
            ? entry(CatalogueTexts::ImportDone).arg(read.models.size()).arg(fileName.toHtmlEscaped()).arg(replaced)
            : entry(CatalogueTexts::ImportDoneNew).arg(read.models.size()).arg(fileName.toHtmlEscaped());
        MessagePopup::showSuccess(done, 8);
    }
    return read.models.size();
}

// Writes the user's own models only, whatever the filters show, in the format that the path's
// suffix selects. Both outcomes are reported here, so callers need no message of their own.
bool cameraSelectedWidget::exportFile(const QString &path)
{
    QString error;
    const QList<ThermalModel> &models = m_catalogue.userModels();
    if (!ThermalModelFile::writeFile(path, models, ThermalModelFile::formatOfPath(path), &error)) {
        MessagePopup::showFailure(entry(CatalogueTexts::ExportFailed).arg(nativeName(path), error.toHtmlEscaped()), 20);
        return false;
    }
    MessagePopup::showSuccess(entry(CatalogueTexts::ExportDone).arg(models.size()).arg(nativeName(path)), 8);
    return true;
}
