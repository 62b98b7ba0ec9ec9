/*
 * Checks how the plugin tells whether an SKU or coupon code is taken, and how the duplicate
 * functions renew ids and SKUs. A test fills the plugin's own product list or its panels, then
 * asks the plugin or calls a duplicate function with it. The uniqueness answers follow the state
 * of the page at that moment, so the order of appending and duplicating decides which number a
 * copy gets. Duplicates are handed back without being added to the page, and their source has to
 * stay as it was.
 */
#include "ModelFixtures.h"

#include "Source/ZNTVantoryCatalogue.h"
#include "Source/ZNTVantoryIdCounter.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace C = ZNTVantoryCatalogue;

class CatalogueTest : public ::testing::Test {
protected:
    // The class is registered before the plugin is made. The products pointer is the list the
    // plugin itself searches, so appending to it is all a test needs to put a product on the page.
    void SetUp() override
    {
        ZNTVantory::registerPluginClass();
        plugin = ZNTVantory::init();
        products = plugin->products();
    }
    void TearDown() override { plugin->unloadPluginOnDocumentClose(); }

    // A product on the page whose versions have the given SKUs.
    ZNTVantoryProductPtr addProduct(const QStringList &skus)
    {
        auto product = ZNTVantoryProduct::create();
        // A new product already has a version of its own. Without the clear, its SKU would stand
        // beside the ones the test asked for.
        product->versions()->clear();
        for (const QString &sku : skus) {
            auto version = ZNTVantoryProduct::defaultVersion();
            version->setValue(sku, "SKU");
            product->versions()->append(version);
        }
        products->append(product);
        return product;
    }

    ZNTVantoryPtr plugin;
    ArrayPtr products;
};

TEST_F(CatalogueTest, SKUUniquenessLooksAtEveryVersionOfEveryProduct)
{
    EXPECT_TRUE(plugin->isSKUUnique("A"));
    addProduct({"A", "B"});
    addProduct({"C"});
    EXPECT_FALSE(plugin->isSKUUnique("A"));
    EXPECT_FALSE(plugin->isSKUUnique("C"));
    // The comparison is exact: neither another case nor a trailing space counts as the same SKU.
    EXPECT_TRUE(plugin->isSKUUnique("a"));
    EXPECT_TRUE(plugin->isSKUUnique("A "));
}

TEST_F(CatalogueTest, DuplicateSKUTakesTheFirstFreeNumberFromTwo)
{
    addProduct({"A", "A-2", "A-4"});
    // A-2 is taken and A-3 is free, so the search stops before it reaches A-4. B is not on the
    // page at all and still gets a number, since the result is meant for a copy of it.
    EXPECT_EQ(plugin->duplicateSKUWithString("A"), "A-3");
    EXPECT_EQ(plugin->duplicateSKUWithString("B"), "B-2");
    EXPECT_EQ(plugin->duplicateSKUWithString(""), "-2");
    // Placeholders and percent signs in an SKU are plain text.
    EXPECT_EQ(plugin->duplicateSKUWithString("X%1"), "X%1-2");
    EXPECT_EQ(plugin->duplicateSKUWithString("50%2off"), "50%2off-2");
}

TEST_F(CatalogueTest, CouponCodeUniqueness)
{
    EXPECT_TRUE(plugin->isCouponCodeUnique("SALE"));
    // A cart without a list of costs must be read as having no coupons.
    plugin->panels()->setValue(Dictionary::create({{"cart", Dictionary::create()}}), "JSON");
    EXPECT_TRUE(plugin->isCouponCodeUnique("SALE"));
    // The first cost has no coupon code, so the search has to go past it to find SALE in the
    // second.
    plugin->panels()->setValueForKeyPath(Array::create({Dictionary::create({{"name", "no coupon"}}),
                                                        Dictionary::create({{"couponCode", "SALE"}})}),
                                         "JSON.cart.costs");
    EXPECT_FALSE(plugin->isCouponCodeUnique("SALE"));
    EXPECT_TRUE(plugin->isCouponCodeUnique("sale"));
}

TEST_F(CatalogueTest, DuplicateProductRenewsSKUsAgainstThePageAndLeavesTheSource)
{
    const auto source = ModelFixtures::fullProduct("A", "B");
    products->append(source);
    // The archived bytes serve as a snapshot of the whole product, so a change deep inside a
    // version or option would show in the later comparison too.
    const QByteArray before = KeyedArchiver::archivedData(Value(source));

    const auto copy = C::duplicateProduct(source, *plugin);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->versions()->count(), 2);
    EXPECT_EQ(copy->versions()->at(0).toDictionary()->value("SKU"), Value("A-2"));
    EXPECT_EQ(copy->versions()->at(1).toDictionary()->value("SKU"), Value("B-2"));
    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(KeyedArchiver::archivedData(Value(source)), before);
    EXPECT_EQ(products->count(), 1); // the caller adds it through the list's controller

    // Now the page holds A, B, A-2 and B-2. Duplicating the source again starts from A, finds A-2
    // taken and gives A-3.
    products->append(copy);
    const auto third = C::duplicateProduct(source, *plugin);
    EXPECT_EQ(third->versions()->at(0).toDictionary()->value("SKU"), Value("A-3"));
}

TEST_F(CatalogueTest, DuplicateProductTestsSKUsOnlyAgainstThePage)
{
    // Two versions with the same SKU both get the same new SKU: the copy is not on the page yet.
    const auto source = addProduct({"X", "X"});
    const auto copy = C::duplicateProduct(source, *plugin);
    EXPECT_EQ(copy->versions()->at(0).toDictionary()->value("SKU"), Value("X-2"));
    EXPECT_EQ(copy->versions()->at(1).toDictionary()->value("SKU"), Value("X-2"));
}

TEST_F(CatalogueTest, DuplicateVersionOptionAndValueGetNewIds)
{
    const auto product = ModelFixtures::fullProduct("A", "B");
    products->append(product);
    const DictionaryPtr version = product->versions()->first().toDictionary();
    const DictionaryPtr option = product->options()->first().toDictionary();
    const DictionaryPtr value = option->array("values")->first().toDictionary();
    const QByteArray before = KeyedArchiver::archivedData(Value(product));

    // Versions carry an SKU, so their duplicate needs the plugin to look for a free one. Options
    // and option values are copied without it.
    const DictionaryPtr versionCopy = C::duplicateVersion(version, *plugin);
    EXPECT_NE(versionCopy->value("id"), version->value("id"));
    EXPECT_EQ(versionCopy->value("SKU"), Value("A-2"));
    EXPECT_EQ(versionCopy->value("price"), version->value("price"));
    // The delivery settings are a dictionary inside the version. The copy needs one of its own, or
    // editing the copy would change the original.
    EXPECT_FALSE(versionCopy->value("delivery").isSame(version->value("delivery")));

    const DictionaryPtr optionCopy = C::duplicateOption(option);
    EXPECT_NE(optionCopy->value("id"), option->value("id"));
    ASSERT_EQ(optionCopy->array("values")->count(), 2);
    // New ids must reach the nested values as well. Two values with one id could not be told apart
    // by it, while the text they show stays the same.
    for (int i = 0; i < 2; ++i) {
        const DictionaryPtr a = option->array("values")->at(i).toDictionary();
        const DictionaryPtr b = optionCopy->array("values")->at(i).toDictionary();
        EXPECT_NE(a->value("id"), b->value("id"));
        EXPECT_EQ(a->value("value"), b->value("value"));
    }
    EXPECT_EQ(optionCopy->value("minDate"), option->value("minDate"));

    const DictionaryPtr valueCopy = C::duplicateOptionValue(value);
    EXPECT_NE(valueCopy->value("id"), value->value("id"));
    EXPECT_EQ(valueCopy->value("price"), value->value("price"));

    EXPECT_EQ(KeyedArchiver::archivedData(Value(product)), before);
}

// A null source gives a null result, so a caller can pass on an empty selection and test what
// comes back.
TEST_F(CatalogueTest, DuplicatesOfNothingAreNothing)
{
    EXPECT_FALSE(C::duplicateProduct(nullptr, *plugin));
    EXPECT_FALSE(C::duplicateVersion(nullptr, *plugin));
    EXPECT_FALSE(C::duplicateOption(nullptr));
    EXPECT_FALSE(C::duplicateOptionValue(nullptr));
}

} // namespace
