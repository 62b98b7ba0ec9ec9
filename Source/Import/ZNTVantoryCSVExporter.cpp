#include "ZNTVantoryCSVExporter.h"

#include "ZNTVantoryProductCSVFormat.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Source/NSDateAdditions.h"
#include "Source/NSStringAdditions.h"
#include "Source/ZNTVantoryProduct.h"

#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Format = ZNTVantoryProductCSVFormat;

namespace {

const QChar kSeparator = u',';
const QChar kLineEnd = u'\n';

// The shortest plain decimal text that reads back as the same number: no exponent, no
// grouping, no trailing zeros. A missing or unreadable number is an empty cell.
QString numberCell(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Value::Type::Integer:
        return QString::number(value.toInt());
    case Value::Type::Double:
    case Value::Type::String: {
        if (value.isString() && value.toString().trimmed().isEmpty())
            return QString();
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return QString();
        if (d == 0.0)
            return QStringLiteral("0"); // also for -0
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    default:
        return QString();
    }
}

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
        if (c == kSeparator || c == u'"' || (c.unicode() >= 0x0A && c.unicode() <= 0x0D) ||
            c.unicode() == 0x85 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            return csvQuoted(text);
    }
    return text;
}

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

QString dateCell(const DictionaryPtr &option, const QString &enabledKey, const QString &dateKey)
{
    if (!option->value(enabledKey).toBool())
        return QString();
    const Value date = option->value(dateKey);
    return date.isDate() ? descriptionSQLDateFormat(date.toDate()) : QString();
}

QString optionValuesCell(const ArrayPtr &values)
{
    QString cell;
    if (values) {
        for (const Value &item : *values) {
            const DictionaryPtr value = item.toDictionary();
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

void appendCells(QString &out, const QStringList &cells)
{
    for (const QString &cell : cells) {
        out += kSeparator;
        out += cell;
    }
}

void appendEmptyCells(QString &out, qsizetype count)
{
    out.append(QString(count, kSeparator));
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
    if (!m_productArray)
        m_productArray = Array::create();
}

QString ZNTVantoryCSVExporter::csvText() const
{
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
    for (int k = 0; k < versionGroups; ++k) {
        for (const QString &base : Format::versionColumns())
            out += kSeparator + Format::column(base, k);
    }
    for (int k = 0; k < optionGroups; ++k) {
        for (const QString &base : Format::optionColumns())
            out += kSeparator + Format::column(base, k);
    }
    out += kLineEnd;

    for (const Value &item : *m_productArray) {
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
    out += QString::number(product.exportState());
    out += kSeparator;
    out += descriptionSQLDateFormat(product.creationDate());
    appendCells(out,
                {csvQuoted(product.name()), csvQuoted(listCell(product.categories(), text)),
                 csvQuoted(listCell(product.tags(), text)), csvQuoted(product.shortDescription()),
                 csvQuoted(product.longDescriptionHTML()), csvQuoted(listCell(product.resources(), path))});

    const ArrayPtr versions = product.versions();
    const qsizetype versionColumns = Format::versionColumns().size();
    for (int k = 0; k < versionGroups; ++k) {
        const DictionaryPtr version = versions->at(k).toDictionary();
        if (!version) {
            appendEmptyCells(out, versionColumns);
            continue;
        }
        DictionaryPtr delivery = version->dictionary(QStringLiteral("delivery"));
        if (!delivery)
            delivery = Dictionary::create();
        appendCells(out, {csvQuoted(version->string(QStringLiteral("SKU"))),
                          csvQuoted(version->string(QStringLiteral("name"))),
                          numberCell(version->value(QStringLiteral("price"))),
                          numberCell(version->value(QStringLiteral("quantity"))),
                          numberCell(version->value(QStringLiteral("weight"))),
                          flagCell(delivery->value(QStringLiteral("shipping"))),
                          flagCell(delivery->value(QStringLiteral("digital"))),
                          numberCell(version->value(QStringLiteral("taxes"))),
                          numberCell(version->value(QStringLiteral("available")))});
    }

    const ArrayPtr options = product.options();
    const qsizetype optionColumns = Format::optionColumns().size();
    for (int k = 0; k < optionGroups; ++k) {
        const DictionaryPtr option = options->at(k).toDictionary();
        if (!option) {
            appendEmptyCells(out, optionColumns);
            continue;
        }
        appendCells(out, {plainCell(option->string(QStringLiteral("type"))),
                          csvQuoted(option->string(QStringLiteral("name"))),
                          flagCell(option->value(QStringLiteral("required"))),
                          numberCell(option->value(QStringLiteral("min"))),
                          numberCell(option->value(QStringLiteral("max"))),
                          dateCell(option, QStringLiteral("minDateEnabled"), QStringLiteral("minDate")),
                          dateCell(option, QStringLiteral("maxDateEnabled"), QStringLiteral("maxDate")),
                          optionValuesCell(option->array(QStringLiteral("values")))});
    }
    out += kLineEnd;
}

bool ZNTVantoryCSVExporter::exportCSV() const
{
    const QByteArray data = csvText().toUtf8();
    QString error;
    if (!m_exportURL.isLocalFile()) {
        error = QStringLiteral("%1 is not a local file address").arg(m_exportURL.toString());
    } else {
        QSaveFile file(m_exportURL.toLocalFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
            // The unfinished side file is discarded; the target stays as it was.
            error = QStringLiteral("%1: %2").arg(m_exportURL.toLocalFile(), file.errorString());
        }
    }
    if (!error.isEmpty()) {
        Log::write(QStringLiteral("Vantory: error exporting CSV data: %1").arg(error));
        return false;
    }
    return true;
}
