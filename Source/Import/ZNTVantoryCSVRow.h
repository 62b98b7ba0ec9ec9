#pragma once
// One data row of a delimited text: the field texts of one line, keyed by column name.
// Rows of one parse share the decoded text and the column names, so a row costs a few bytes
// per field and its fields' texts are views of that text; a row is read-only, keeps the
// parsed text alive and stays valid after its reader is gone.

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

// What the rows of one parse share. The reader appends column names while it parses; a row
// only reads the columns it has, which never change once named.
struct ZNTVantoryCSVRowStorage {
    // A field is a range of `text`: a quoted field's is what stands between its quotes, with
    // its doubled quotes undone in place.
    struct Span {
        qsizetype offset = 0;
        qsizetype length = 0;
    };

    QString text;      // the parsed text
    QStringList names; // column names in column order
    // The columns of each name, in ascending order.
    QHash<QString, QList<int>> columnsByName;

    void appendName(const QString &name);
    QStringView fieldView(const Span &span) const { return QStringView(text).mid(span.offset, span.length); }
};

class ZNTVantoryCSVRow final {
public:
    ZNTVantoryCSVRow() = default;
    ZNTVantoryCSVRow(std::shared_ptr<const ZNTVantoryCSVRowStorage> storage,
                     QList<ZNTVantoryCSVRowStorage::Span> fields, qsizetype lineNumber)
        : m_storage(std::move(storage))
        , m_fields(std::move(fields))
        , m_lineNumber(lineNumber)
    {}

    // The line of the text on which the row starts, from 1, counted as text editors count
    // lines (LF, CR LF and CR end one), so a quoted field that spans lines moves the next row.
    qsizetype lineNumber() const { return m_lineNumber; }

    // A later column with the same name as an earlier one wins.
    bool contains(const QString &name) const { return columnOf(name) >= 0; }
    // The field text, or a null text when the row has no field of that name.
    QString value(const QString &name) const;
    // The distinct names of the row's fields, in column order.
    QStringList keys() const;
    int count() const { return int(keys().size()); }
    bool isEmpty() const { return m_fields.isEmpty(); }

    // Fields by position; the view lasts as long as a row of the parse does.
    int fieldCount() const { return int(m_fields.size()); }
    QString field(int column) const;
    QStringView fieldView(int column) const { return m_storage->fieldView(m_fields.at(column)); }

    QMap<QString, QString> toMap() const;

private:
    int columnOf(const QString &name) const;

    std::shared_ptr<const ZNTVantoryCSVRowStorage> m_storage;
    QList<ZNTVantoryCSVRowStorage::Span> m_fields;
    qsizetype m_lineNumber = 0;
};

// A row is two pointers and a list: moved as bytes when a list of rows grows.
Q_DECLARE_TYPEINFO(ZNTVantoryCSVRow, Q_RELOCATABLE_TYPE);
