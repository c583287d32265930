// SPDX-License-Identifier: GPL-3.0-or-later
#include "cameraSelectedModel.h"

#include "CatalogueTexts.h"
#include "InterfaceTexts.h"
#include "LanguageTable.h"

#include <QColor>

// Presents a list of catalogue entries to a view as a flat, read-only table. The owner hands over
// the complete, already ordered list through setEntries, and data() formats one entry per row on
// demand, so no formatted text is cached. Header texts are the exception: they are fetched once
// and kept until retranslateHeaders runs again. Beside the visible text, two custom roles give
// code that holds only an index the row's full camera record and whether the model is the user's
// own.
cameraSelectedModel::cameraSelectedModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    ipcInfo::registerMetaTypes();
    retranslateHeaders();
}

int cameraSelectedModel::rowCount(const QModelIndex &parent) const
{
    // Entries have no children. Answering 0 for a valid parent keeps a view from finding the whole
    // list again beneath each cell.
    return parent.isValid() ? 0 : m_entries.size();
}

int cameraSelectedModel::columnCount(const QModelIndex &parent) const
{
    // The column count follows the header list, so it is right only once retranslateHeaders has
    // filled it, which the constructor does.
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant cameraSelectedModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const ThermalCatalogue::Entry &entry = m_entries.at(index.row());
    const ThermalModel &m = entry.model;
    const bool user = entry.source == ThermalCatalogue::User;
    const bool plan = entry.source == ThermalCatalogue::Plan;

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColumnModel:
            return m.name;
        case ColumnResolution:
            return QStringLiteral("%1*%2").arg(m.resolutionWidth).arg(m.resolutionHeight);
        case ColumnFocal:
            return QString::number(m.focalLength, 'f', 2);
        case ColumnHorizontalFov:
            return QStringLiteral("%1°").arg(m.horizontalFov, 0, 'f', 3);
        case ColumnVerticalFov:
            return QStringLiteral("%1°").arg(m.verticalFov, 0, 'f', 3);
        case ColumnMinimumFocus:
            // 0 is "not known", not a focus at the lens.
            return m.minimumFocus > 0 ? QString::number(m.minimumFocus, 'f', 2) : QStringLiteral("–");
        case ColumnPitch:
            return QString::number(m.pixelSize);
        case ColumnMaker:
            return m.maker;
        case ColumnSource:
            // Looked up on each call, so this cell follows a language change as soon as the view
            // asks again.
            return LanguageTable::text(user ? CatalogueTexts::SourceUser
                                            : plan ? CatalogueTexts::SourcePlan : CatalogueTexts::SourceBuiltIn);
        default:
            return QVariant();
        }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        // The user's own models stand out from the built-in ones.
        if (index.column() == ColumnSource && user)
            return QColor(1, 140, 160);
        if (index.column() == ColumnSource && plan)
            return QColor(190, 110, 20);
        return QVariant();
    // The record is built afresh from the model and travels by value, so it stays usable after the
    // row is gone.
    case RecordRole: {
        ipcInfo record;
        m.applyTo(record);
        return QVariant::fromValue(record);
    }
    case UserModelRole:
        return user;
    default:
        return QVariant();
    }
}

QVariant cameraSelectedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags cameraSelectedModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void cameraSelectedModel::setEntries(const QList<ThermalCatalogue::Entry> &entries)
{
    // The reset makes attached views drop their selection and old indexes; whoever calls this has
    // to select a row again.
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int cameraSelectedModel::rowOf(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).model.name == name)
            return i;
    }
    return -1;
}

void cameraSelectedModel::retranslateHeaders()
{
    // The order must match the Column enum, because headerData indexes this list by section
    // number: the ninth text belongs to ColumnSource, which is 8.
    m_headers = QStringList{LanguageTable::text(InterfaceTexts::ModelColumn),
                            LanguageTable::text(148),
                            LanguageTable::text(149),
                            LanguageTable::text(150),
                            LanguageTable::text(151),
                            LanguageTable::text(152),
                            LanguageTable::text(CatalogueTexts::ColumnPitch),
                            LanguageTable::text(CatalogueTexts::ColumnMaker),
                            LanguageTable::text(CatalogueTexts::ColumnSource)};
    emit headerDataChanged(Qt::Horizontal, 0, m_headers.size() - 1);
}
