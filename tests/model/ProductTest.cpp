/*
 * Checks the product on its own, from its defaults and editor flags to archiving, older keys and
 * copying, together with the counter its ids come from. Archives are made either from a live
 * product or from raw fields, and both kinds are read back through the same decoding helper.
 * Equality is often checked on archive bytes, which also reveals a dropped or retyped field. The
 * counter is shared by the whole process, so the fixture resets it before each product test, and
 * the two counter tests do so themselves.
 */
#include "ModelFixtures.h"

#include "Source/ZNTVantoryIdCounter.h"
#include "Source/ZNTVantoryProduct.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using ModelFixtures::rawArchive;

// Expected texts are looked up in the plug-in's own bundle, so the tests do not depend on the
// language in use.
QString localized(const char *key)
{
    return ZNTVantory::bundle().localizedString(key);
}

// Every id of a product: its own, its versions', options' and option values'.
QList<qint64> allIds(const ZNTVantoryProduct &product)
{
    // The order is fixed by the structure, and an id that occurs twice is listed twice, so the
    // size of the list tells how many distinct ids there should be.
    QList<qint64> ids{product.id()};
    for (const Value &v : *product.versions())
        ids << v.toDictionary()->integer("id");
    for (const Value &o : *product.options()) {
        ids << o.toDictionary()->integer("id");
        for (const Value &v : *o.toDictionary()->array("values"))
            ids << v.toDictionary()->integer("id");
    }
    return ids;
}

ZNTVantoryProductPtr decodeProduct(const QByteArray &data)
{
    const auto root = KeyedUnarchiver::unarchivedValue(data);
    // A failed decode becomes a null pointer, which callers assert on before they touch the
    // product.
    return root ? root->toObject<ZNTVantoryProduct>() : nullptr;
}

class ProductTest : public ::testing::Test {
protected:
    // The first id drawn in a test is therefore 1, which the test of a fresh process relies on.
    void SetUp() override { ZNTVantoryIdCounter::resetForTesting(); }
};

TEST_F(ProductTest, FirstProductInAFreshProcessHasIdOneAndItsVersionIdTwo)
{
    const auto product = ZNTVantoryProduct::create();
    EXPECT_EQ(product->id(), 1);
    ASSERT_EQ(product->versions()->count(), 1);
    const DictionaryPtr version = product->versions()->first().toDictionary();
    EXPECT_EQ(version->value("id"), Value(2));
    // The SKU is the version's own id written as text, so a new version has a distinct SKU without
    // asking the user.
    EXPECT_EQ(version->value("SKU"), Value("2"));
}

TEST_F(ProductTest, NewProductHasItsDefaults)
{
    // Read before the product is made, so the creation date can be checked as a lower bound
    // without knowing the exact time.
    const QDateTime before = QDateTime::currentDateTime();
    const auto product = ZNTVantoryProduct::create();
    EXPECT_EQ(product->exportState(), 1);
    EXPECT_GE(product->creationDate(), before);
    EXPECT_EQ(product->name(), localized("DefaultProductName"));
    // Guards the line above: if the lookup gave back the key for a missing text, both sides there
    // would be equal and the gap would go unnoticed.
    EXPECT_NE(product->name(), "DefaultProductName");
    // The page address starts out absent, while the descriptions below start as empty texts. The
    // archive keeps that difference.
    EXPECT_TRUE(product->pageURL().isNull());
    EXPECT_EQ(product->value("shortDescription"), Value(""));
    EXPECT_EQ(product->longDescriptionEditorType(), "Markdown");
    EXPECT_TRUE(product->enableLongDescriptionMarkdownEditing());
    EXPECT_FALSE(product->enableLongDescriptionHTMLEditing());
    EXPECT_FALSE(product->enableLongDescriptionStyledTextEditing());
    EXPECT_EQ(product->value("longDescriptionMarkdown"), Value(""));
    EXPECT_EQ(product->value("longDescriptionHTML"), Value(""));
    EXPECT_TRUE(product->longDescriptionStyledText().isEmpty());
    for (const char *list : {"categories", "resources", "options", "tags"})
        EXPECT_TRUE(product->value(list).toArray()->isEmpty()) << list;
}

TEST_F(ProductTest, DefaultRecordsHoldTheirKeysWithTypes)
{
    const DictionaryPtr version = ZNTVantoryProduct::defaultVersion();
    EXPECT_EQ(version->value("name"), Value(localized("DefaultVersionName")));
    // The type is checked and not just the number, because a plain 0 would be stored as an integer
    // and later archived as one.
    EXPECT_EQ(version->value("price").type(), Value::Type::Double);
    EXPECT_EQ(version->value("weight").type(), Value::Type::Double);
    for (const char *key : {"quantity", "stockQuantity"})
        EXPECT_EQ(version->value(key), Value(0)) << key;
    EXPECT_EQ(version->value("taxes"), Value(1));
    EXPECT_EQ(version->value("available"), Value(1));
    EXPECT_EQ(version->value("delivery"), Value(Dictionary::create({{"shipping", 1}, {"digital", 0}})));
    // These two keys are left out of a new version altogether, so readers must cope with their
    // absence.
    EXPECT_FALSE(version->contains("lastQuantityUpdate"));
    EXPECT_FALSE(version->contains("image"));

    const DictionaryPtr option = ZNTVantoryProduct::defaultOption();
    EXPECT_EQ(option->value("name"), Value(localized("DefaultOptionName")));
    EXPECT_EQ(option->value("type"), Value("checkbox"));
    EXPECT_EQ(option->value("required"), Value(0));
    EXPECT_EQ(option->value("min"), Value(0));
    EXPECT_EQ(option->value("max"), Value(100));
    EXPECT_EQ(option->value("multiplier"), Value(0));
    EXPECT_TRUE(option->array("values")->isEmpty());

    const DictionaryPtr value = ZNTVantoryProduct::defaultOptionValue();
    EXPECT_EQ(value->value("value"), Value(localized("DefaultOptionValueName")));
    EXPECT_EQ(value->value("price").type(), Value::Type::Double);
    EXPECT_EQ(value->value("weight").type(), Value::Type::Double);

    // Version, option and option value draw from one counter, so their ids differ across kinds and
    // not just within one.
    const QList<qint64> ids{version->integer("id"), option->integer("id"), value->integer("id")};
    EXPECT_EQ(std::set<qint64>(ids.begin(), ids.end()).size(), 3u);
}

TEST_F(ProductTest, EditorTypeSetsExactlyTheMatchingFlagThroughItsSetters)
{
    struct Case {
        QString type;
        bool markdown, html, styled;
    };
    // Names are compared exactly: lower-case markdown, an unknown name and a null text are stored
    // as given but switch all three flags off.
    const Case cases[] = {
        {"Markdown", true, false, false},  {"HTML", false, true, false},   {"StyledText", false, false, true},
        {"markdown", false, false, false}, {"Plain", false, false, false}, {QString(), false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const auto product = ZNTVantoryProduct::create();
        QStringList changed;
        // Watching one flag is enough to see whether the setter is used; writing the field
        // directly would not notify.
        product->addObserver(this, "enableLongDescriptionHTMLEditing",
                             [&](const QString &k) { changed << k; });
        product->setLongDescriptionEditorType(c.type);
        EXPECT_EQ(product->longDescriptionEditorType(), c.type);
        EXPECT_EQ(product->enableLongDescriptionMarkdownEditing(), c.markdown);
        EXPECT_EQ(product->enableLongDescriptionHTMLEditing(), c.html);
        EXPECT_EQ(product->enableLongDescriptionStyledTextEditing(), c.styled);
        // One notification is expected for each change of type, even for Markdown, where the HTML
        // flag was already false and stays so.
        EXPECT_EQ(changed, QStringList{"enableLongDescriptionHTMLEditing"});
    }
}

TEST_F(ProductTest, ArchiveRoundTripKeepsEveryProperty)
{
    const auto product = ModelFixtures::fullProduct();
    const QByteArray data = KeyedArchiver::archivedData(Value(product));
    const auto copy = decodeProduct(data);
    ASSERT_TRUE(copy);
    for (const char *key : {"id", "exportState", "creationDate", "name", "pageURL", "shortDescription",
                            "longDescriptionEditorType", "longDescriptionMarkdown", "longDescriptionHTML",
                            "longDescriptionStyledText", "categories", "resources", "options", "tags",
                            "versions", "enableLongDescriptionMarkdownEditing",
                            "enableLongDescriptionHTMLEditing", "enableLongDescriptionStyledTextEditing"}) {
        // Read by key, so the lists and the three editor flags are compared through the same
        // access as the plain texts.
        EXPECT_EQ(copy->value(key), product->value(key)) << key;
    }
    EXPECT_TRUE(copy->pageURL() == product->pageURL());
    // Encoding the decoded product gives the same bytes: nothing was dropped or retyped.
    EXPECT_EQ(KeyedArchiver::archivedData(Value(copy)), data);
}

TEST_F(ProductTest, ArchiveKeepsAbsentTextsAbsent)
{
    const auto product = ZNTVantoryProduct::create();
    // A null name, not an empty one. QString treats the two as equal in a comparison, which is why
    // the checks below ask isNull.
    product->setName(QString());
    const auto copy = decodeProduct(KeyedArchiver::archivedData(Value(product)));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->name().isNull());
    EXPECT_TRUE(copy->pageURL().isNull());
    // The counterpart: the empty default text must not come back as null.
    EXPECT_FALSE(copy->shortDescription().isNull());
}

TEST_F(ProductTest, DecodesTheOlderArchiveKeys)
{
    const QDateTime before = QDateTime::currentDateTime();
    // The raw object holds just four fields. The old boolean exportEnabled false becomes the state
    // 0, and the HTML flag gives the editor type; the rest has to come from the decoder's
    // defaults.
    const auto product =
        decodeProduct(rawArchive("ZNTVantoryProduct", {
                                                          {"id", 41},
                                                          {"exportEnabled", false},
                                                          {"enableLongDescriptionHTMLEditing", true},
                                                          {"name", "Old"},
                                                      }));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->id(), 41);
    EXPECT_EQ(product->exportState(), 0);
    EXPECT_EQ(product->longDescriptionEditorType(), "HTML");
    EXPECT_TRUE(product->enableLongDescriptionHTMLEditing());
    EXPECT_FALSE(product->enableLongDescriptionMarkdownEditing());
    EXPECT_TRUE(product->longDescriptionStyledText().isEmpty());
    // No creation date was archived, so the product takes the time of decoding.
    EXPECT_GE(product->creationDate(), before);
    EXPECT_EQ(product->name(), "Old");
    // Missing lists come back as empty arrays and not as null, so they can be walked and appended
    // to. No default version is added either.
    EXPECT_TRUE(product->versions()->isEmpty());
    EXPECT_TRUE(product->tags()->isEmpty());
}

TEST_F(ProductTest, OlderKeysWithoutEditorFlagLeaveTheTypeUnset)
{
    struct Case {
        const char *name;
        QList<QPair<QString, Value>> fields;
        QString type;
        qint64 exportState;
    };
    // A flag that is present but false means Markdown, whereas no flag at all leaves the type
    // null. In the last case old and new keys disagree, and the new ones decide: state -1 and
    // StyledText.
    const Case cases[] = {
        {"no flags", {}, QString(), 0},
        {"HTML flag off",
         {{"enableLongDescriptionHTMLEditing", false}, {"exportEnabled", true}},
         "Markdown",
         1},
        {"current keys win",
         {{"exportState", -1},
          {"exportEnabled", true},
          {"longDescriptionEditorType", "StyledText"},
          {"enableLongDescriptionHTMLEditing", true}},
         "StyledText",
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto product = decodeProduct(rawArchive("ZNTVantoryProduct", c.fields));
        ASSERT_TRUE(product);
        EXPECT_EQ(product->longDescriptionEditorType(), c.type);
        EXPECT_EQ(product->exportState(), c.exportState);
    }
}

TEST_F(ProductTest, OlderHighestIdRaisesTheCounterAsAnUnsigned32BitNumber)
{
    // The decoded product is not needed; reading the old key raises the shared counter as a side
    // effect.
    decodeProduct(rawArchive("ZNTVantoryProduct", {{"_highestID", 12}}));
    EXPECT_EQ(ZNTVantory::nextId(), 13);
    // Read as an unsigned 32-bit number, -1 is 4294967295. That is above the 13 reached before, so
    // the counter rises; taken as a signed -1 it would have been ignored.
    decodeProduct(rawArchive("ZNTVantoryProduct", {{"_highestID", -1}}));
    EXPECT_EQ(ZNTVantoryIdCounter::current(), Q_INT64_C(4294967295));
}

TEST_F(ProductTest, CopyRenewsEveryIdAndLeavesTheSourceUntouched)
{
    const auto source = ModelFixtures::fullProduct();
    // An old date on the source makes sure that a copied creation date cannot pass for a new one
    // further down.
    source->setCreationDate(QDateTime::fromMSecsSinceEpoch(0));
    // The bytes serve twice: after copying and again after the copy has been edited.
    const QByteArray before = KeyedArchiver::archivedData(Value(source));
    const QDateTime now = QDateTime::currentDateTime();

    const auto copy = source->copy();

    EXPECT_EQ(KeyedArchiver::archivedData(Value(source)), before);
    const QList<qint64> old = allIds(*source);
    const QList<qint64> fresh = allIds(*copy);
    ASSERT_EQ(fresh.size(), old.size());
    std::set<qint64> all(old.begin(), old.end());
    all.insert(fresh.begin(), fresh.end());
    // The set drops repeats, so its size equals the sum only if no id occurs twice within a
    // product or in both.
    EXPECT_EQ(all.size(), size_t(old.size() + fresh.size()));
    EXPECT_GE(copy->creationDate(), now);

    // Ids are renewed but SKUs are not: the copy keeps A and B, although a new version would take
    // its SKU from its id.
    EXPECT_EQ(copy->versions()->at(0).toDictionary()->value("SKU"), Value("A"));
    EXPECT_EQ(copy->versions()->at(1).toDictionary()->value("SKU"), Value("B"));
    EXPECT_EQ(copy->exportState(), -1);
    EXPECT_EQ(copy->longDescriptionEditorType(), "StyledText");
    EXPECT_TRUE(copy->enableLongDescriptionStyledTextEditing());
    EXPECT_EQ(copy->longDescriptionStyledText(), source->longDescriptionStyledText());
    EXPECT_EQ(copy->value("resources"), source->value("resources"));
    EXPECT_EQ(copy->value("tags"), source->value("tags"));

    // Nothing mutable is shared: editing the copy leaves the source alone.
    copy->versions()->at(0).toDictionary()->dictionary("delivery")->setValue(1, "digital");
    // The edits reach different depths, namely a record inside a version, a list inside an option,
    // a plain list and a resource record, so a copy that is shallow at one of these levels would
    // change the source.
    copy->options()->at(0).toDictionary()->array("values")->removeAt(0);
    copy->categories()->append("More");
    copy->resources()->at(0).toDictionary()->setValue("x", "path");
    EXPECT_EQ(KeyedArchiver::archivedData(Value(source)), before);
}

TEST(IdCounter, SetHighestIdOnlyRaises)
{
    ZNTVantoryIdCounter::resetForTesting();
    // A null value stands for no stored id. It leaves an empty counter empty and, further down, a
    // counter at 10 unchanged.
    ZNTVantory::setHighestID(Value());
    EXPECT_FALSE(ZNTVantoryIdCounter::current().has_value());
    ZNTVantory::setHighestID(10);
    // Raising to 7 after 10 has no effect; lowering the counter would hand out the ids 8 to 10 a
    // second time.
    ZNTVantory::setHighestID(7);
    EXPECT_EQ(ZNTVantoryIdCounter::current(), 10);
    ZNTVantory::setHighestID(Value());
    EXPECT_EQ(ZNTVantoryIdCounter::current(), 10);
    ZNTVantory::setHighestID(12);
    EXPECT_EQ(ZNTVantory::nextId(), 13);
}

TEST(IdCounter, HandsOutUniqueIdsToSeveralThreadsAtOnce)
{
    ZNTVantoryIdCounter::resetForTesting();
    constexpr int threads = 8;
    constexpr int perThread = 20000;
    // One list for each thread, made before the threads start, so the workers share nothing but
    // the counter under test.
    std::vector<std::vector<qint64>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The index is captured by value, because the loop changes its own t while earlier threads
        // are still running.
        workers.emplace_back([&drawn, t] {
            for (int i = 0; i < perThread; ++i) {
                drawn[t].push_back(ZNTVantory::nextId());
                // Happens 20 times in each thread, at 0, 1000 and so on. Early on it may lift the
                // counter to 5 and skip some ids; later it must do nothing. Neither may lead to an
                // id being given out twice.
                if (i % 1000 == 0)
                    ZNTVantory::setHighestID(5); // a decode raising the counter meanwhile
            }
        });
    }
    // The lists are read without a lock, so all threads must have ended first.
    for (auto &w : workers)
        w.join();
    std::set<qint64> all;
    for (const auto &ids : drawn)
        all.insert(ids.begin(), ids.end());
    // 8 threads with 20000 draws each must leave 160000 different ids; one lost update would make
    // the set smaller.
    EXPECT_EQ(all.size(), size_t(threads * perThread));
}

} // namespace
