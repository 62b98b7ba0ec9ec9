/*
 * Parses a panel's JSON description into sections, items and choices, and works out how tall a
 * section's box is. fromFile() reads the bytes and passes them to fromJSON(), which walks the
 * array and builds each item through the helpers here. Only unreadable files, broken JSON and a
 * top level that is not an array are errors; missing or mistyped fields inside fall back to empty
 * text, null or defaults.
 */
#include "ZNTVantoryPanelDescription.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// Converts recursively, so arrays and objects may nest. JSON null and a missing field both end up
// as a null value.
Value valueFromJSON(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        const double d = json.toDouble();
        // Whole numbers stay integers, as the stored settings are compared and exported.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        QList<Value> items;
        for (const QJsonValue &item : json.toArray())
            items << valueFromJSON(item);
        return Array::fromList(items);
    }
    case QJsonValue::Object: {
        const DictionaryPtr dictionary = Dictionary::create();
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            dictionary->setValue(valueFromJSON(it.value()), it.key());
        return dictionary;
    }
    default:
        return {};
    }
}

// Only a real JSON number counts: "min": 5 gives 5, while "min": "5" sets no bound.
std::optional<double> optionalNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

// A whole number from the description, bounded while it is still a double: converting a
// number out of int's range first is undefined.
int boundedInt(const QJsonValue &value, int fallback, int lowest, int highest)
{
    // A missing or non-numeric field takes the fallback. With rows bounded to 1 to 1000, 5000
    // becomes 1000, 0 becomes 1, and 2.7 is cut to 2.
    const double number = value.toDouble(fallback);
    if (!std::isfinite(number))
        return fallback;
    return int(std::clamp(number, double(lowest), double(highest)));
}

PanelItem itemFromJSON(const QJsonObject &object)
{
    PanelItem item;
    item.type = object.value(QStringLiteral("type")).toString();
    item.key = object.value(QStringLiteral("key")).toString();
    item.title = object.value(QStringLiteral("title")).toString();
    item.tooltip = object.value(QStringLiteral("tooltip")).toString();
    item.defaultValue = valueFromJSON(object.value(QStringLiteral("default")));
    item.rows = boundedInt(object.value(QStringLiteral("rows")), 1, 1, PanelItem::MaximumRows);
    item.exportTarget = object.value(QStringLiteral("exportTarget")).toString();
    item.decimals = boundedInt(object.value(QStringLiteral("decimals")), 0, 0, 15);
    item.minimum = optionalNumber(object, QStringLiteral("min"));
    item.maximum = optionalNumber(object, QStringLiteral("max"));
    // A choice's key keeps its JSON kind, so 1 and "1" remain different values. An element that is
    // not an object still adds a choice, with an empty title and a null key.
    for (const QJsonValue &choice : object.value(QStringLiteral("values")).toArray()) {
        const QJsonObject choiceObject = choice.toObject();
        item.values.append({choiceObject.value(QStringLiteral("title")).toString(),
                            valueFromJSON(choiceObject.value(QStringLiteral("key")))});
    }
    return item;
}

} // namespace

// For the item key "terms" this gives "terms_MARKDOWN", so the Markdown text and the item's own
// value have separate entries.
QString PanelSection::markdownKey(const QString &itemKey)
{
    return QStringLiteral("%1_MARKDOWN").arg(itemKey);
}

int PanelSectionDescription::boxHeight() const
{
    qint64 height = 35;
    for (const PanelItem &item : items) {
        // The sum is capped after each item, so a long list cannot overflow. One single-row item,
        // one of 3 rows and a hidden one give 35 + (22 + 8) + (66 + 8) = 139.
        if (!item.isHidden())
            height = std::min<qint64>(height + item.rowHeight() + 8, MaximumHeight);
    }
    return int(height);
}

// Writes to the error only on failure, and the pointer may be null. An empty array is valid and
// gives a description without sections.
std::optional<PanelDescription> PanelDescription::fromJSON(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isArray()) {
        if (error)
            *error = QStringLiteral("the description is not a JSON array");
        return std::nullopt;
    }
    PanelDescription description;
    for (const QJsonValue &element : document.array()) {
        const QJsonObject object = element.toObject();
        // Elements of another type are skipped without an error; so are elements that are not
        // objects, as they convert to an empty object with no type.
        if (object.value(QStringLiteral("type")).toString() != QLatin1String("section"))
            continue;
        PanelSectionDescription section;
        section.title = object.value(QStringLiteral("title")).toString();
        section.key = object.value(QStringLiteral("key")).toString();
        for (const QJsonValue &item : object.value(QStringLiteral("items")).toArray())
            section.items.append(itemFromJSON(item.toObject()));
        description.sections.append(section);
    }
    return description;
}

// An error from opening names the path, but one from parsing is passed on as fromJSON() words it,
// without the path.
std::optional<PanelDescription> PanelDescription::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return fromJSON(file.readAll(), error);
}
