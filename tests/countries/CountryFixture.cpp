/*
 * Turns JSON text into the platform's values, going down through arrays and objects, so that a
 * test can write a saved country list as text.
 */
#include "CountryFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
Value fromJSON(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        const double d = json.toDouble();
        // Whole numbers become integers: 8.0 gives 8, while 8.5 stays a double.
        return d == double(qint64(d)) ? Value(qint64(d)) : Value(d);
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        ArrayPtr array = Array::create();
        for (const QJsonValue &item : json.toArray())
            array->append(fromJSON(item));
        return array;
    }
    case QJsonValue::Object: {
        DictionaryPtr dictionary = Dictionary::create();
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            dictionary->setValue(fromJSON(it.value()), it.key());
        return dictionary;
    }
    default:
        return {};
    }
}
} // namespace

ArrayPtr CountryFixture::savedFromJSON(const QByteArray &json)
{
    // Malformed text, or a top level that is no array, gives an empty list and not null.
    return fromJSON(QJsonDocument::fromJson(json).array()).toArray();
}
