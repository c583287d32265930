/*
 * Lets the user pick one camera record from the catalogue in a modal window. The constructor loads
 * the catalogue, feeds it to the table model and makes the first entry current. After that the
 * selection changes either through selectCamera, which is silent, or through a double-click, which
 * signals. The map's key order doubles as the table's row order, which is how showCurrentRow finds
 * its row.
 */
#include "cameraSelectedWidget.h"
#include "ui_cameraSelectedWidget.h"

#include "LanguageTable.h"
#include "ThermalCatalogue.h"
#include "cameraSelectedModel.h"

#include <QAbstractItemView>
#include <QColor>
#include <QItemSelectionModel>

cameraSelectedWidget::cameraSelectedWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(std::make_unique<Ui::cameraSelectedWidget>())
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
    // The last column is the header's stretched section and takes the rest.
    ui->tableView->SetColumnWidths({135, 100, 125, 130, 115});

    ui->m_customBar->SetBackgroundColor(QColor(46, 58, 77));
    ui->m_customBar->SetBaseHeight(30);
    ui->m_customBar->init(false);
    ui->m_customBar->setSubtitleVisible(true);
    ui->m_customBar->setMinimizeVisible(false);
    ui->m_customBar->setIconVisible(false);
    ui->m_customBar->setSubtitle(LanguageTable::text(153));

    m_catalogue = ThermalCatalogue::models();
    // values() comes in ascending key order, so row n holds the record of the nth key; showing the
    // rows in another order would make showCurrentRow highlight the wrong one.
    m_model->setCameras(m_catalogue.values());
    if (!m_catalogue.isEmpty())
        m_currentCamera = m_catalogue.first();
    // Has to follow setCameras, whose model reset clears the selection.
    showCurrentRow();

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    SetBackgroundColor(Qt::white);
    SetBaseWidth(860);
    SetBaseHeight(150);

    connect(ui->tableView, &QAbstractItemView::doubleClicked, this,
            &cameraSelectedWidget::cameraChosen);
}

// Defined here, where the generated Ui class is complete, because unique_ptr needs the full type
// to delete it.
cameraSelectedWidget::~cameraSelectedWidget() = default;

void cameraSelectedWidget::selectCamera(const QString &model)
{
    m_currentCamera = m_catalogue.value(model, ipcInfo());
    showCurrentRow();
}

void cameraSelectedWidget::retranslateUi()
{
    m_model->retranslateHeaders();
    ui->m_customBar->setSubtitle(LanguageTable::text(153));
}

void cameraSelectedWidget::cameraChosen(const QModelIndex &index)
{
    const QVariant value = index.data(cameraSelectedModel::RecordRole);
    const ipcInfo chosen = value.canConvert<ipcInfo>() ? value.value<ipcInfo>() : ipcInfo();
    // Double-clicking the model already in use only closes the window.
    if (chosen.model != m_currentCamera.model) {
        // Stored before the signal, so a slot that calls currentCamera already gets the new
        // record.
        m_currentCamera = chosen;
        emit selectedCameraChanged();
    }
    hide();
}

void cameraSelectedWidget::showCurrentRow()
{
    // The next time the picker opens, the model in use is the highlighted
    // row; a model the catalogue does not know highlights nothing.
    const int row = m_catalogue.keys().indexOf(m_currentCamera.model);
    if (row < 0 || m_currentCamera.model.isEmpty())
        ui->tableView->clearSelection();
    else
        ui->tableView->selectRow(row);
}
