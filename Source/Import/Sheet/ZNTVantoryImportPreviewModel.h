#pragma once
// The import sheet's preview of the parsed rows: a line-number column, then one column per
// field name. It reads its cells from the sheet, the table's data source.

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class ZNTVantoryImportWindowController;

class ZNTVantoryImportPreviewModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ZNTVantoryImportPreviewModel(ZNTVantoryImportWindowController *dataSource,
                                          QObject *parent = nullptr);

    // Rebuilds the columns (the line-number column, then `fieldNames`) and reloads the rows;
    // `update` changes the data source's rows inside the reset.
    void setColumns(const QStringList &fieldNames, const std::function<void()> &update = {});
    const QStringList &columnIdentifiers() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ZNTVantoryImportWindowController *m_dataSource;
    QStringList m_columns;
};
