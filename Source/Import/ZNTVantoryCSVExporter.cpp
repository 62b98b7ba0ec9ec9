/*
 * Turns a list of products into one rectangular CSV text and saves it as UTF-8. The text is built
 * in two passes over the same list: the first finds the largest number of versions and of options
 * on a product, the second writes the rows padded to those widths. The header and the rows are
 * produced separately and agree only by position, so a column added, dropped or moved on one side
 * needs the same change on the other. The cell helpers decide between empty, plain and quoted
 * text, and the row code puts separators between their results.
 */
#include "ZNTVantoryCSVExporter.h"

#include "ZNTVantoryCSVParser.h"
#include "ZNTVantoryProductCSVFormat.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/SaveFile.h"
#include "Source/NSDateAdditions.h"
#include "Source/NSStringAdditions.h"
#include "Source/ZNTVantoryProduct.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Format = ZNTVantoryProductCSVFormat;

namespace {

const QChar kSeparator = u',';
const QChar kLineEnd = u'\n';

// A number cell; a missing or unreadable number is an empty cell.
QString numberCell(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Value::Type::Integer:
        return QString::number(value.toInt());
    case Value::Type::Double:
        return ZNTVantoryProductCSVFormat::decimalText(value.toDouble());
    case Value::Type::String: {
        // Only text that is a number as a whole; "12abc" would read back as no value, not 12.
        bool ok = false;
        const double d = value.toString().toDouble(&ok);
        return ok ? ZNTVantoryProductCSVFormat::decimalText(d) : QString();
    }
    default:
        return QString();
    }
}

// Keeps three states apart: an unset flag is an empty cell, while a stored false is "0".
QString flagCell(const Value &value)
{
    if (value.isNull())
        return QString();
    return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
}

// An unquoted cell; text that would end the cell early is quoted instead, which reads back
// the same.
QString plainCell(const QString &text)
{
    for (const QChar c : text) {
        if (c == kSeparator || c == u'"' || ZNTVantoryCSVParser::isNewline(c.unicode()))
            return csvQuoted(text);
    }
    return text;
}

// Joins the texts into one unquoted string; quoting is left to the caller. A null list gives an
// empty string, and an item with empty text still takes its place between separators.
QString listCell(const ArrayPtr &items, const std::function<QString(const Value &)> &text)
{
    QStringList parts;
    if (items) {
        parts.reserve(items->count());
        for (const Value &item : *items)
            parts.append(text(item));
    }
    return parts.join(Format::ListSeparator);
}

// The date counts only while its switch is on: a date still stored under a switched-off key is
// left out, as is a value that is not a date.
QString dateCell(const DictionaryPtr &option, const QString &enabledKey, const QString &dateKey)
{
    if (!option->value(enabledKey).toBool())
        return QString();
    const Value date = option->value(dateKey);
    return date.isDate() ? descriptionSQLDateFormat(date.toDate()) : QString();
}

// Packs an option's values into a single quoted cell, each as three bracketed parts. A value "Red"
// with price 2 and weight 3 becomes [Red][2][3]; an item that is no dictionary becomes [][][], so
// it keeps its place in the list.
QString optionValuesCell(const ArrayPtr &values)
{
    QString cell;
    if (values) {
        for (const Value &item : *values) {
            const DictionaryPtr value = item.toDictionary();
            // Every item adds at least its brackets, so the cell is empty only before the first
            // one.
            if (!cell.isEmpty())
                cell += Format::ListSeparator;
            cell += u'[';
            if (value) {
                cell += value->string(QStringLiteral("value"));
                cell += QStringLiteral("][");
                cell += numberCell(value->value(QStringLiteral("price")));
                cell += QStringLiteral("][");
                cell += numberCell(value->value(QStringLiteral("weight")));
            } else {
                cell += QStringLiteral("][][");
            }
            cell += u']';
        }
    }
    return cell.isEmpty() ? cell : csvQuoted(cell);
}

// Each cell brings its separator in front, so the row's first cell must already be written.
void appendCells(QString &out, const QStringList &cells)
{
    for (const QString &cell : cells) {
        out += kSeparator;
        out += cell;
    }
}

// The cells of `groups` column groups, one per record of `records`; a slot beyond the list is
// all empty cells.
void appendGroups(QString &out, const ArrayPtr &records, int groups, const QStringList &columns,
                  const std::function<QStringList(const DictionaryPtr &)> &cellsOf)
{
    // `cellsOf` must return exactly as many cells as `columns` has names, in that order. An empty
    // slot is written as bare separators, one per column, and any other count would shift every
    // later cell of the row.
    for (int k = 0; k < groups; ++k) {
        if (const DictionaryPtr record = records->at(k).toDictionary())
            appendCells(out, cellsOf(record));
        else
            out.append(QString(columns.size(), kSeparator));
    }
}

// Column names run group by group, numbered from 0, the same order in which appendGroups writes
// the cells.
void appendGroupHeaders(QString &out, int groups, const QStringList &columns)
{
    for (int k = 0; k < groups; ++k) {
        for (const QString &base : columns)
            out += kSeparator + Format::column(base, k);
    }
}

std::shared_ptr<ZNTVantoryProduct> productAt(const Value &item)
{
    return item.toObject<ZNTVantoryProduct>();
}

} // namespace

ZNTVantoryCSVExporter::ZNTVantoryCSVExporter(ArrayPtr products, QUrl exportURL)
    : m_productArray(std::move(products))
    , m_exportURL(std::move(exportURL))
{
    // With a null list replaced here, csvText can loop without a check and gives just the header
    // line.
    if (!m_productArray)
        m_productArray = Array::create();
}

QString ZNTVantoryCSVExporter::csvText() const
{
    // The header needs the group counts before any row is written. With products of 1 and 3
    // versions, versionGroups is 3 and the first product gets two empty version groups.
    int versionGroups = 0;
    int optionGroups = 0;
    for (const Value &item : *m_productArray) {
        if (const auto product = productAt(item)) {
            versionGroups = std::max(versionGroups, product->versions()->count());
            optionGroups = std::max(optionGroups, product->options()->count());
        }
    }

    QString out;
    out += Format::productColumns().join(kSeparator);
    appendGroupHeaders(out, versionGroups, Format::versionColumns());
    appendGroupHeaders(out, optionGroups, Format::optionColumns());
    out += kLineEnd;

    for (const Value &item : *m_productArray) {
        // Items that are not products are skipped here as in the counting pass, so they leave no
        // blank line.
        if (const auto product = productAt(item))
            appendProduct(out, *product, versionGroups, optionGroups);
    }
    return out;
}

void ZNTVantoryCSVExporter::appendProduct(QString &out, const ZNTVantoryProduct &product, int versionGroups,
                                          int optionGroups) const
{
    const auto text = [](const Value &v) { return v.toString(); };
    const auto path = [](const Value &v) {
        const DictionaryPtr entry = v.toDictionary();
        return entry ? entry->string(QStringLiteral("path")) : QString();
    };
    // These first two cells and the six that follow must match Format::productColumns() in number
    // and order.
    out += QString::number(product.exportState());
    out += kSeparator;
    out += descriptionSQLDateFormat(product.creationDate());
    appendCells(out,
                {csvQuoted(product.name()), csvQuoted(listCell(product.categories(), text)),
                 csvQuoted(listCell(product.tags(), text)), csvQuoted(product.shortDescription()),
                 csvQuoted(product.longDescriptionHTML()), csvQuoted(listCell(product.resources(), path))});

    appendGroups(out, product.versions(), versionGroups, Format::versionColumns(),
                 [](const DictionaryPtr &version) {
                     DictionaryPtr delivery = version->dictionary(QStringLiteral("delivery"));
                     if (!delivery)
                         delivery = Dictionary::create();
                     return QStringList{csvQuoted(version->string(QStringLiteral("SKU"))),
                                        csvQuoted(version->string(QStringLiteral("name"))),
                                        numberCell(version->value(QStringLiteral("price"))),
                                        numberCell(version->value(QStringLiteral("quantity"))),
                                        numberCell(version->value(QStringLiteral("weight"))),
                                        flagCell(delivery->value(QStringLiteral("shipping"))),
                                        flagCell(delivery->value(QStringLiteral("digital"))),
                                        numberCell(version->value(QStringLiteral("taxes"))),
                                        numberCell(version->value(QStringLiteral("available")))};
                 });
    appendGroups(
        out, product.options(), optionGroups, Format::optionColumns(), [](const DictionaryPtr &option) {
            // The type goes out unquoted unless its text needs quotes; the name is passed through
            // csvQuoted every time.
            return QStringList{plainCell(option->string(QStringLiteral("type"))),
                               csvQuoted(option->string(QStringLiteral("name"))),
                               flagCell(option->value(QStringLiteral("required"))),
                               numberCell(option->value(QStringLiteral("min"))),
                               numberCell(option->value(QStringLiteral("max"))),
                               dateCell(option, QStringLiteral("minDateEnabled"), QStringLiteral("minDate")),
                               dateCell(option, QStringLiteral("maxDateEnabled"), QStringLiteral("maxDate")),
                               optionValuesCell(option->array(QStringLiteral("values")))};
        });
    // The last row gets a line end too; ZNTVantoryCSVParser takes a break at the end of the text
    // as the end, not as another record.
    out += kLineEnd;
}

bool ZNTVantoryCSVExporter::exportCSV() const
{
    const QByteArray data = csvText().toUtf8();
    QString error;
    if (!m_exportURL.isLocalFile()) {
        error = QStringLiteral("%1 is not a local file address").arg(m_exportURL.toString());
    } else {
        QString reason;
        // The unfinished side file is discarded; the target stays as it was.
        if (!SaveFile::write(m_exportURL.toLocalFile(), data, &reason)) {
            error = QStringLiteral("%1: %2").arg(m_exportURL.toLocalFile(), reason);
        }
    }
    // Both failure branches put fixed text into the message, so it is non-empty even when no
    // reason was given, and an empty one means success.
    if (!error.isEmpty()) {
        Log::write(QStringLiteral("Vantory: error exporting CSV data: %1").arg(error));
        return false;
    }
    return true;
}
