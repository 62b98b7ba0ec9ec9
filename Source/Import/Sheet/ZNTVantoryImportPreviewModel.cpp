/*
 * Presents the import sheet's parsed rows as a read-only table without holding them: row counts
 * and cells are asked from the sheet at each call, and the column names alone are kept here.
 * Because the rows live elsewhere, they have to change inside the reset that setColumns() opens,
 * or an attached view would go on with stale counts.
 */
#include "ZNTVantoryImportPreviewModel.h"

#include "ZNTVantoryImportWindowController.h"

ZNTVantoryImportPreviewModel::ZNTVantoryImportPreviewModel(ZNTVantoryImportWindowController *dataSource,
                                                           QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSource(dataSource)
    , m_columns{ZNTVantoryImportWindowController::LineNumberColumn}
{}

void ZNTVantoryImportPreviewModel::setColumns(const QStringList &fieldNames,
                                              const std::function<void()> &update)
{
    // Rows and columns change together between begin and end. Field names "a" and "b" give three
    // columns, and an empty list leaves the line-number column by itself.
    beginResetModel();
    if (update)
        update();
    m_columns = QStringList{ZNTVantoryImportWindowController::LineNumberColumn} + fieldNames;
    endResetModel();
}

int ZNTVantoryImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataSource->numberOfRowsInTableView();
}

int ZNTVantoryImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ZNTVantoryImportPreviewModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects an index beyond the current rows or columns, so the column lookup
    // below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    const Value value = m_dataSource->tableView(m_columns.at(index.column()), index.row());
    // A row without this field gives a null value, shown as a blank cell.
    if (value.isNull())
        return {};
    if (value.isNumber())
        return QVariant::fromValue(value.toInt());
    return value.toString();
}

QVariant ZNTVantoryImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The line-number column is titled wide enough for the numbers it shows.
    return section == 0 ? QStringLiteral("1         ") : m_columns.at(section);
}

Qt::ItemFlags ZNTVantoryImportPreviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
