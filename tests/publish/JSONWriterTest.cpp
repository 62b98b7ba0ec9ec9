/*
 * Checks JSONWriter::write() mostly by reading its output back with Qt's JSON parser, so that the
 * tests depend on the meaning and not on one way of escaping. Values that JSON has no form for
 * must give no result and a filled error text.
 */
#include "Source/JSONWriter.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

TEST(JSONWriter, WritesCompactJSONThatParsesBack)
{
    // The name mixes umlauts, quotes, a backslash, control characters and a closing script tag, so
    // a wrong escape shows up as a parse error or a changed string.
    const DictionaryPtr record =
        Dictionary::create({{"name", QString::fromUtf8("Größe \"XL\"\\\n\t\x01 </script>")},
                            {"price", 19.9},
                            {"ID", 12},
                            {"flag", true},
                            {"none", Value()},
                            {"list", Array::create({1, 2.5, "x", Array::create(), Dictionary::create()})}});
    const auto json = JSONWriter::write(record);
    ASSERT_TRUE(json);
    EXPECT_FALSE(json->contains('\n'));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json->constData();
    EXPECT_EQ(doc["name"].toString(), record->string("name"));
    EXPECT_EQ(doc["price"].toDouble(), 19.9);
    EXPECT_EQ(doc["ID"].toInteger(), 12);
    EXPECT_TRUE(doc["flag"].toBool());
    EXPECT_TRUE(doc["none"].isNull());
    EXPECT_EQ(doc["list"].toArray().size(), 5);
    // Compares exact bytes: 10.0 loses its fraction and 0.1 keeps its short form.
    EXPECT_EQ(*JSONWriter::write(Array::create({0.1, 10.0, -3})), "[0.1,10,-3]");
}

TEST(JSONWriter, EncodesEveryCharacterAsUtf8)
{
    // The literal is split because the b would otherwise be read as another digit of the hex
    // escape before it.
    const QString texts[] = {QString::fromUtf8("a\xf0\x9f\x98\x80"
                                               "b"),
                             QString::fromUtf8("\xc3\xa9\xe2\x82\xac"), QString(QChar(0x7f)) + QChar(0x1f),
                             QString()};
    for (const QString &text : texts) {
        const QByteArray json = *JSONWriter::write(Array::create({text}));
        EXPECT_EQ(QJsonDocument::fromJson(json).array().at(0).toString(), text) << json.constData();
    }
    // An unpaired surrogate has no UTF-8 form, so U+FFFD must take its place while x and y
    // survive.
    const QString lone = QStringLiteral("x") + QChar(0xd800) + QStringLiteral("y");
    EXPECT_EQ(QJsonDocument::fromJson(*JSONWriter::write(Array::create({lone}))).array().at(0).toString(),
              QStringLiteral("x") + QChar(0xfffd) + QStringLiteral("y"));
}

TEST(JSONWriter, RefusesValuesJSONCannotCarry)
{
    // The last value hides a date inside a dictionary inside an array, so the refusal has to come
    // up through both.
    const Value bad[] = {
        Value(QDateTime::currentDateTime()),
        Value(QByteArray("x")),
        Value(std::numeric_limits<double>::quiet_NaN()),
        Value(std::numeric_limits<double>::infinity()),
        Value(Array::create({Dictionary::create({{"when", QDateTime::currentDateTime()}})})),
    };
    for (const Value &value : bad) {
        QString error;
        EXPECT_FALSE(JSONWriter::write(value, &error)) << value.debugString().toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}
