/*
 * Checks the records a shop's settings are built from: steps, option sets, shipping, costs and
 * blacklist entries. Records are dictionaries, so the tests read them by key or compare whole
 * trees as a Value. Creation and the text form of dates come first, then duplication, where a
 * fresh record is filled in and copied to see which parts stay equal, which get a new identity and
 * which must not be shared.
 */
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryDateFormat.h"
#include "Source/ZNTVantorySettings.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace S = ZNTVantorySettings;

// Wraps plain values in the form newStepValue and stepRecord read; the price stays 0 because the
// expected numbers depend on the values alone.
ArrayPtr steps(const QList<Value> &values)
{
    auto list = Array::create();
    for (const Value &v : values)
        list->append(Dictionary::create({{"value", v}, {"price", 0}}));
    return list;
}

TEST(CartRecords, NewStepValue)
{
    struct Case {
        const char *name;
        QList<Value> values;
        qint64 expected;
    };
    // The largest value is cut to a whole number and doubled, with 10 as the least result. Thus 3
    // gives 6 and is raised to 10, 5.9 counts as 5 and gives 10, and 6.7 counts as 6 and gives 12,
    // not 13. Both orders of 7 and 12 give 24, so the position in the list does not matter.
    const Case cases[] = {
        {"empty list", {}, 10},   {"after 3", {3}, 10},         {"after 7 and 12", {7, 12}, 24},
        {"after 5.9", {5.9}, 10}, {"after -4", {-4}, 10},       {"after 12 and 7", {12, 7}, 24},
        {"after 6.7", {6.7}, 12}, {"numeric text", {"40"}, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S::newStepValue(steps(c.values)), c.expected);
        const DictionaryPtr step = S::stepRecord(steps(c.values));
        // The type is checked apart from the number: 24 stored as a floating-point value must
        // fail.
        EXPECT_EQ(step->value("value").type(), Value::Type::Integer);
        EXPECT_EQ(step->value("value"), Value(c.expected));
        EXPECT_EQ(step->value("price"), Value(0));
    }
    // A null list counts as an empty one.
    EXPECT_EQ(S::newStepValue(nullptr), 10);
}

TEST(CartRecords, DefaultsOfEachRecord)
{
    const Bundle &bundle = ZNTVantory::bundle();
    const DictionaryPtr set = S::optionSetRecord();
    EXPECT_EQ(set->value("exportEnabled"), Value(true));
    EXPECT_EQ(set->value("name"), Value(bundle.localizedString("DefaultOptionSetName")));
    EXPECT_EQ(set->value("type"), Value("cart"));
    EXPECT_TRUE(set->array("values")->isEmpty());
    ASSERT_EQ(set->array("optionSetOptions")->count(), 1);
    EXPECT_EQ(set->array("optionSetOptions")->first().toDictionary()->value("type"), Value("checkbox"));

    const DictionaryPtr shipping = S::shippingRecord();
    EXPECT_EQ(shipping->value("name"), Value(bundle.localizedString("DefaultShippingName")));
    EXPECT_EQ(shipping->value("mode"), Value("fixed"));
    EXPECT_EQ(shipping->value("type"), Value("items"));
    EXPECT_EQ(shipping->value("freeOverAmountEnabled"), Value(false));
    EXPECT_EQ(shipping->value("freeOverAmount"), Value(100));
    EXPECT_TRUE(shipping->array("steps")->isEmpty());
    EXPECT_TRUE(shipping->array("countries")->isEmpty());

    // The 42 seconds must be dropped from the record's texts: 09:05:42 becomes 09:05.
    const QDateTime now = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 42));
    const DictionaryPtr cost = S::costRecord(now);
    EXPECT_EQ(cost->value("name"), Value(bundle.localizedString("DefaultCostName")));
    EXPECT_EQ(cost->value("mode"), Value("fixed"));
    EXPECT_EQ(cost->value("type"), Value("cart"));
    EXPECT_EQ(cost->value("price"), Value(0));
    EXPECT_TRUE(cost->array("steps")->isEmpty());
    EXPECT_TRUE(cost->array("values")->isEmpty());
    // A fresh cost lacks the coupon keys altogether instead of holding them empty.
    for (const char *key : {"couponCode", "couponRequired", "couponLimit", "couponUpdate"})
        EXPECT_FALSE(cost->contains(key)) << key;
    // Comparing the whole dictionary also catches an extra key. Both limits are off, yet their
    // dates are already filled in with the given time.
    EXPECT_EQ(cost->value("validity"), Value(Dictionary::create({{"startEnabled", false},
                                                                 {"start", "2026-03-07 09:05"},
                                                                 {"endEnabled", false},
                                                                 {"end", "2026-03-07 09:05"}})));

    EXPECT_EQ(Value(S::blacklistEntry()),
              Value(Dictionary::create({{"type", "email"}, {"value", ""}, {"notes", ""}})));
}

TEST(CartRecords, CostDateFormatIsLocalTimeToTheMinute)
{
    // Where local time is ahead of UTC this moment falls in the next year, for example 2027-01-01
    // 00:59 at one hour ahead, so the expected text is derived with toLocalTime instead of being
    // written out.
    const QDateTime utc = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::UTC);
    EXPECT_EQ(ZNTVantoryDateFormat::format(utc), utc.toLocalTime().toString("yyyy-MM-dd HH:mm"));
    const QDateTime parsed = ZNTVantoryDateFormat::parse("2026-03-07 09:05");
    EXPECT_EQ(parsed, QDateTime(QDate(2026, 3, 7), QTime(9, 5)));
    EXPECT_FALSE(ZNTVantoryDateFormat::parse("7.3.2026").isValid());
    EXPECT_EQ(ZNTVantoryDateFormat::format(QDateTime()), "");
}

TEST(CartRecords, DuplicatedOptionSetHasNewIdsAndEqualContent)
{
    const DictionaryPtr source = S::optionSetRecord();
    const DictionaryPtr option = source->array("optionSetOptions")->first().toDictionary();
    // The option is reached through the source, so values appended here are part of what gets
    // duplicated.
    option->array("values")->append(
        Dictionary::create({{"id", ZNTVantory::nextId()}, {"value", "Red"}, {"price", 1.5}}));
    option->array("values")->append(
        Dictionary::create({{"id", ZNTVantory::nextId()}, {"value", "Blue"}, {"price", 0.0}}));
    const QByteArray before = KeyedArchiver::archivedData(source);

    const DictionaryPtr copy = S::duplicateOptionSet(source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(KeyedArchiver::archivedData(source), before);
    EXPECT_EQ(copy->value("name"), source->value("name"));

    // Three ids in the source (the option and its two values) and three in the copy make six; one
    // id carried over would leave five.
    std::set<qint64> ids;
    const DictionaryPtr copied = copy->array("optionSetOptions")->first().toDictionary();
    ids.insert(option->integer("id"));
    ids.insert(copied->integer("id"));
    EXPECT_EQ(copied->value("name"), option->value("name"));
    EXPECT_EQ(copied->value("type"), option->value("type"));
    for (int i = 0; i < 2; ++i) {
        const DictionaryPtr a = option->array("values")->at(i).toDictionary();
        const DictionaryPtr b = copied->array("values")->at(i).toDictionary();
        EXPECT_EQ(a->value("value"), b->value("value"));
        EXPECT_EQ(a->value("price"), b->value("price"));
        ids.insert(a->integer("id"));
        ids.insert(b->integer("id"));
    }
    EXPECT_EQ(ids.size(), 6u);
}

TEST(CartRecords, DuplicatedShippingAndCostAreDeepCopiesWithACouponCodeOfTheirOwn)
{
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    const DictionaryPtr cost = S::costRecord();
    cost->setValue("SALE", "couponCode");
    cost->setValue(true, "couponRequired");
    cost->setValue(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000000)), "couponUpdate");
    cost->array("steps")->append(S::stepRecord(cost->array("steps")));
    const DictionaryPtr shipping = S::shippingRecord();
    shipping->array("countries")->append("DE");

    // Works on a deep copy, so the record passed in keeps its code.
    const auto withCode = [](DictionaryPtr record, const QString &code) {
        record = record->deepCopy();
        record->setValue(code, "couponCode");
        return record;
    };
    // The page's costs hold SALE and SALE-2: the copy gets the first code no cost uses.
    plugin->panels()->setValue(
        Dictionary::create(
            {{"cart", Dictionary::create({{"costs", Array::create({cost, withCode(cost, "SALE-2")})}})}}),
        "JSON");
    const DictionaryPtr costCopy = S::duplicateCost(cost, *plugin);
    ASSERT_TRUE(costCopy);
    EXPECT_EQ(costCopy->string("couponCode"), "SALE-3");
    // With the code set back to SALE the copy must equal the source in all other fields,
    // couponUpdate and steps included.
    EXPECT_EQ(Value(withCode(costCopy, "SALE")), Value(cost));
    for (const auto &[source, copy] :
         {std::pair{cost, costCopy}, std::pair{shipping, S::duplicateShipping(shipping)}}) {
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), source.get());
        // Equal content is not enough: with a shared list, a step added to the copy would appear
        // in the source.
        EXPECT_FALSE(copy->value("steps").isSame(source->value("steps")));
    }
    EXPECT_EQ(Value(S::duplicateShipping(shipping)), Value(shipping));
    // A cost without a code gets none.
    EXPECT_FALSE(S::duplicateCost(S::costRecord(), *plugin)->contains("couponCode"));
    EXPECT_FALSE(S::duplicateCost(nullptr, *plugin));
    EXPECT_FALSE(S::duplicateOptionSet(nullptr));
}

} // namespace
