#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "Platform/Dictionary.h"
#include "Source/Editor/ZNTVantoryHexColorValueTransformer.h"
#include "Source/Editor/ZNTVantoryStringDateValueTransformer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EditorTestSupport;

namespace {

const QString reason1 = QStringLiteral(
    "Vantory: Value is not kind of class NSString.  No idea what to do. (Value is an instance of %1).");
const QString reason2 = QStringLiteral(
    "Vantory: Value is not kind of class NSString. No idea what to do. (Value is an instance of %1).");
const QString reason3 = QStringLiteral(
    "Vantory: Value is not kind of class NSNumber. No idea what to do. (Value is an instance of %1).");
const QString reason4 = QStringLiteral(
    "Vantory: Value is not kind of class NSNumber.  No idea what to do. (Value is an instance of %1).");
const QString reason5 = QStringLiteral(
    "Vantory: Value is not kind of class NSColor.  No idea what to do. (Value is an instance of %1).");
const QString reason6 = QStringLiteral(
    "Vantory: Value is not kind of class NSDictionary.  No idea what to do. (Value is an instance of %1).");
const QString reason7 = QStringLiteral(
    "Vantory: Value is not kind of class NSDate.  No idea what to do. (Value is an instance of %1).");

enum Direction { Forward, Reverse };

// A localized result is written as "@Key" and compared with the bundle's text for Key.
struct Case {
    const char *transformer;
    Direction direction;
    Value input;
    Value expected;
    QString reason = {}; // set: the call must raise with this reason
};

Value localizedText(const char *key)
{
    return Value(QStringLiteral("@") + QString::fromUtf8(key));
}

QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

DictionaryPtr delivery(Value shipping, Value digital)
{
    auto record = Dictionary::create();
    record->setValue(shipping, "shipping");
    record->setValue(digital, "digital");
    return record;
}

std::vector<Case> cases()
{
    const char *editable = "ZNTVantoryResourceIdentifierEditableValueTransformer";
    const char *type = "ZNTVantoryResourceIdentifierTypeValueTransformer";
    const char *tag = "ZNTVantoryDeliveryDictionaryTagValueTransformer";
    const char *enabled = "ZNTVantoryProductEnabledStringValueTransformer";
    const char *itemID = "ZNTVantoryItemIDStringValueTransformer";
    const char *optionTab = "ZNTVantoryOptionTypeTabIdentifierValueTransformer";
    const char *valuesHidden = "ZNTVantoryOptionSetTypeValuesHiddenValueTransformer";
    const char *costTab = "ZNTVantoryCostTypeTabIdentifierValueTransformer";
    const char *costValue = "ZNTVantoryCostValueStringValueTransformer";
    const char *date = "ZNTVantoryStringDateValueTransformer";
    const char *hex = "ZNTVantoryHexColorValueTransformer";
    const QString itemIDLabel = localized("ItemIDTooltip");
    return {
        {editable, Forward, "URL", true},
        {editable, Forward, "url", false},
        {editable, Forward, "res-123", false},
        {editable, Forward, {}, {}},
        {editable, Forward, 5, {}, reason1.arg("NSNumber")},

        {type, Forward, "URL", QStringLiteral("\U0001F517")},
        {type, Forward, "res-123", QStringLiteral("\U0001F4C2")},
        {type, Forward, {}, QStringLiteral("\U0001F4C2")},
        {type, Forward, 7, QStringLiteral("\U0001F4C2")},

        {tag, Forward, delivery(1, 0), 10},
        {tag, Forward, delivery(0, 0), 20},
        {tag, Forward, delivery(0, 1), 30},
        {tag, Forward, delivery(1, 1), 40},
        {tag, Forward, delivery(true, true), 40},
        {tag, Forward, delivery(2, 0), 10},
        {tag, Forward, Dictionary::create(), 10},
        {tag, Forward, delivery("1", "1"), 10},
        {tag, Forward, {}, {}},
        {tag, Forward, "shipped", {}, reason6.arg("NSString")},
        {tag, Reverse, 10, delivery(1, 0)},
        {tag, Reverse, 20, delivery(0, 0)},
        {tag, Reverse, 30, delivery(0, 1)},
        {tag, Reverse, 40, delivery(1, 1)},
        {tag, Reverse, 15, {}},
        {tag, Reverse, {}, {}},
        {tag, Reverse, "10", {}, reason4.arg("NSString")},

        {enabled, Forward, 1, localizedText("ProductExportEnabled")},
        {enabled, Forward, 0, localizedText("ProductExportDisabled")},
        {enabled, Forward, -1, localizedText("ProductExportHidden")},
        {enabled, Forward, true, localizedText("ProductExportEnabled")},
        {enabled, Forward, 2, ""},
        {enabled, Forward, {}, {}},
        {enabled, Forward, "1", {}, reason3.arg("NSString")},

        {itemID, Forward, 42, itemIDLabel + ": 42"},
        {itemID, Forward, {}, itemIDLabel + ": (null)"},

        {optionTab, Forward, "checkbox", "values"},
        {optionTab, Forward, "select", "values"},
        {optionTab, Forward, "radio", "values"},
        {optionTab, Forward, "number", "minmax"},
        {optionTab, Forward, "date", "date"},
        {optionTab, Forward, "text", "empty"},
        {optionTab, Forward, "textarea", "empty"},
        {optionTab, Forward, "time", "empty"},
        {optionTab, Forward, "Radio", "empty"},
        {optionTab, Forward, {}, {}},
        {optionTab, Forward, Dictionary::create(), {}, reason1.arg("NSMutableDictionary")},

        {valuesHidden, Forward, "cart", true},
        {valuesHidden, Forward, "product", false},
        {valuesHidden, Forward, {}, {}},
        {valuesHidden, Forward, 1, {}, reason1.arg("NSNumber")},

        {costTab, Forward, "cart", "empty"},
        {costTab, Forward, "total", "steps"},
        {costTab, Forward, "weight", "steps"},
        {costTab, Forward, "items", "steps"},
        {costTab, Forward, "coupon", "values"},
        {costTab, Forward, {}, {}},
        {costTab, Forward, 3.5, {}, reason2.arg("NSNumber")},

        {costValue, Forward, 0.01, localizedText("CostResult")},
        {costValue, Forward, -5, localizedText("DiscountResult")},
        {costValue, Forward, 0, localizedText("NoneResult")},
        {costValue, Forward, -0.0, localizedText("NoneResult")},
        {costValue, Forward, std::nan(""), localizedText("NoneResult")},
        {costValue, Forward, 1e-50, localizedText("NoneResult")}, // 0 in single precision
        {costValue, Forward, {}, {}},
        {costValue, Forward, "5", {}, reason3.arg("NSString")},

        {date, Forward, "2015-06-30 23:59", local(2015, 6, 30, 23, 59)},
        {date, Forward, "2015-06-30", {}},
        {date, Forward, "2015-06-30 23:59:45", {}},
        {date, Forward, {}, {}},
        {date, Forward, 20150630, {}, reason1.arg("NSNumber")},
        {date, Reverse, local(2015, 6, 30, 23, 59, 45), "2015-06-30 23:59"},
        {date, Reverse, {}, {}},
        {date, Reverse, "2015-06-30 23:59", {}, reason7.arg("NSString")},

        {hex, Forward, {}, {}},
        {hex, Forward, 255, {}, reason1.arg("NSNumber")},
        {hex, Reverse, {}, {}},
        {hex, Reverse, "#ffffff", {}, reason5.arg("NSString")},
        {hex, Reverse, Dictionary::create(), {}, reason5.arg("NSMutableDictionary")},
    };
}

QString describe(const Case &c)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(c.transformer), c.direction == Forward ? "forward" : "reverse",
             c.input.debugString());
}

} // namespace

TEST(ValueTransformers, MapEveryInputAndRaiseOnTheWrongClass)
{
    registerEditorClasses();
    for (const Case &c : cases()) {
        SCOPED_TRACE(describe(c).toStdString());
        const ValueTransformerPtr transformer =
            ValueTransformerRegistry::shared().valueTransformer(QString::fromUtf8(c.transformer));
        ASSERT_TRUE(transformer) << "registered under its class name";
        auto run = [&] {
            return c.direction == Forward ? transformer->transformedValue(c.input)
                                          : transformer->reverseTransformedValue(c.input);
        };
        if (!c.reason.isEmpty()) {
            try {
                run();
                ADD_FAILURE() << "no exception";
            } catch (const InternalInconsistencyException &e) {
                EXPECT_EQ(e.reason(), c.reason);
            }
            continue;
        }
        Value expected = c.expected;
        if (expected.isString() && expected.toString().startsWith(u'@')) {
            const QString key = expected.toString().mid(1);
            expected = localized(key);
            ASSERT_NE(expected.toString(), key) << "the bundle has a text for " << key.toStdString();
        }
        const Value result = run();
        EXPECT_EQ(result, expected);
        EXPECT_EQ(result.type(), expected.type());
    }
}

TEST(ValueTransformers, OnlyTheDeliveryDateAndColourOnesReverse)
{
    registerEditorClasses();
    const QStringList reversible = {"ZNTVantoryDeliveryDictionaryTagValueTransformer",
                                    "ZNTVantoryStringDateValueTransformer",
                                    "ZNTVantoryHexColorValueTransformer"};
    const QStringList oneWay = {"ZNTVantoryResourceIdentifierEditableValueTransformer",
                                "ZNTVantoryResourceIdentifierTypeValueTransformer",
                                "ZNTVantoryProductEnabledStringValueTransformer",
                                "ZNTVantoryItemIDStringValueTransformer",
                                "ZNTVantoryOptionTypeTabIdentifierValueTransformer",
                                "ZNTVantoryOptionSetTypeValuesHiddenValueTransformer",
                                "ZNTVantoryCostTypeTabIdentifierValueTransformer",
                                "ZNTVantoryCostValueStringValueTransformer"};
    for (const QString &name : reversible + oneWay) {
        const ValueTransformerPtr transformer = ValueTransformerRegistry::shared().valueTransformer(name);
        ASSERT_TRUE(transformer) << name.toStdString();
        EXPECT_EQ(transformer->allowsReverseTransformation(), reversible.contains(name))
            << name.toStdString();
    }
}

TEST(ValueTransformers, DeliveryTagGivesANewMutableRecordWithoutSources)
{
    registerEditorClasses();
    const auto transformer = ValueTransformerRegistry::shared().valueTransformer(
        "ZNTVantoryDeliveryDictionaryTagValueTransformer");
    const DictionaryPtr first = transformer->reverseTransformedValue(30).toDictionary();
    const DictionaryPtr second = transformer->reverseTransformedValue(30).toDictionary();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->keys(), QStringList({"digital", "shipping"}));
    first->setValue(Array::create({"file.zip"}), "sources"); // the S3 picker adds to it in place
    EXPECT_FALSE(second->contains("sources"));
}

TEST(ValueTransformers, DateFormatterUsesTheCostValidityFormat)
{
    const DateFormatter formatter = ZNTVantoryStringDateValueTransformer::dateFormatter();
    EXPECT_EQ(formatter.dateFormat(), "yyyy-MM-dd HH:mm");
    const QDateTime date(QDate(2024, 2, 29), QTime(7, 5, 59), Qt::LocalTime);
    EXPECT_EQ(formatter.stringFromDate(date), "2024-02-29 07:05");
    EXPECT_EQ(formatter.dateFromString("2024-02-29 07:05"),
              QDateTime(QDate(2024, 2, 29), QTime(7, 5), Qt::LocalTime));
    EXPECT_FALSE(formatter.dateFromString("29.02.2024 07:05").isValid());
}

TEST(ValueTransformers, EachPlugInSetUpRegistersAFreshHexColourTransformer)
{
    registerEditorClasses();
    const QString name = "ZNTVantoryHexColorValueTransformer";
    const ValueTransformerPtr before = ValueTransformerRegistry::shared().valueTransformer(name);
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    const ValueTransformerPtr after = ValueTransformerRegistry::shared().valueTransformer(name);
    ASSERT_TRUE(after);
    EXPECT_NE(before, after);
    EXPECT_TRUE(dynamic_cast<ZNTVantoryHexColorValueTransformer *>(after.get()));
}
