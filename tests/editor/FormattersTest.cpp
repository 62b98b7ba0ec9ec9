#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "Platform/Dictionary.h"
#include "Source/Editor/ZNTVantoryNonBlankStringFormatter.h"
#include "Source/Editor/ZNTVantoryUniqueCouponCodeFormatter.h"
#include "Source/Editor/ZNTVantoryUniqueSKUFormatter.h"
#include "Source/ZNTVantoryProduct.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace {

// A page with one version SKU "Shirt-M" and one coupon code "SUMMER-SALE".
struct Shop : PluginOnPage {
    Shop()
    {
        auto product = ZNTVantoryProduct::create();
        product->versions()->first().toDictionary()->setValue("Shirt-M", "SKU");
        plugin->setProducts(Array::create({Value(product)}));
        auto cost = Dictionary::create({{"couponCode", "SUMMER-SALE"}});
        plugin->panels()->setValueForKeyPath(Dictionary::create(), "JSON");
        plugin->panels()->setValueForKeyPath(Dictionary::create(), "JSON.cart");
        plugin->panels()->setValueForKeyPath(Array::create({Value(cost)}), "JSON.cart.costs");
    }
};

struct Entry {
    const char *typed;
    const char *stored;   // nullptr: refused
    const char *errorKey; // the refusal's localized error
};

void check(const Formatter &formatter, const Entry &entry)
{
    SCOPED_TRACE(entry.typed);
    Value object = "untouched";
    QString error;
    const bool accepted = formatter.getObjectValue(&object, QString::fromUtf8(entry.typed), &error);
    if (entry.stored) {
        EXPECT_TRUE(accepted);
        EXPECT_EQ(object, Value(entry.stored));
        EXPECT_TRUE(error.isEmpty());
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(object, Value("untouched")) << "nothing is stored";
        EXPECT_EQ(error, localized(QString::fromUtf8(entry.errorKey)));
        EXPECT_NE(error, QString::fromUtf8(entry.errorKey)) << "the bundle has the text";
    }
}

} // namespace

TEST(Formatters, NonBlankTrimsAndRefusesBlanks)
{
    const ZNTVantoryNonBlankStringFormatter formatter;
    for (const Entry &e : std::initializer_list<Entry>{{"  Blue Shirt \n", "Blue Shirt", nullptr},
                                                       {"a", "a", nullptr},
                                                       {"", nullptr, "BlankFieldError"},
                                                       {" \t ", nullptr, "BlankFieldError"},
                                                       {"\n\r\n", nullptr, "BlankFieldError"}})
        check(formatter, e);
    EXPECT_EQ(formatter.stringForObjectValue("text"), "text");
    EXPECT_EQ(formatter.stringForObjectValue(12), "");
    Value object;
    EXPECT_FALSE(formatter.getObjectValue(&object, "  ", nullptr)) << "the error is optional";
}

TEST(Formatters, UniqueSKUKeepsCaseAndRefusesSKUsInUse)
{
    Shop shop;
    ZNTVantoryUniqueSKUFormatter formatter;
    formatter.setParentPlugin(shop.plugin);
    for (const Entry &e : std::initializer_list<Entry>{{" Shirt-L ", "Shirt-L", nullptr},
                                                       {"shirt-m", "shirt-m", nullptr},
                                                       {"Shirt-M", nullptr, "NonUniqueSKUError"},
                                                       {"  Shirt-M\n", nullptr, "NonUniqueSKUError"},
                                                       {"\n\n", nullptr, "BlankFieldError"}})
        check(formatter, e);
}

TEST(Formatters, UniqueCouponCodeNormalisesBeforeChecking)
{
    Shop shop;
    ZNTVantoryUniqueCouponCodeFormatter formatter;
    formatter.setParentPlugin(shop.plugin);
    for (const Entry &e : std::initializer_list<Entry>{{"  winter sale  ", "WINTER-SALE", nullptr},
                                                       {"a\tb c", "A\tB-C", nullptr},
                                                       {"x  y", "X--Y", nullptr},
                                                       {"   ", nullptr, "BlankFieldError"},
                                                       {"summer sale", nullptr, "NonUniqueCouponCodeError"},
                                                       {" Summer-Sale", nullptr, "NonUniqueCouponCodeError"}})
        check(formatter, e);
}

TEST(Formatters, WithoutAPlugInNothingCountsAsUnique)
{
    ZNTVantoryUniqueSKUFormatter sku;
    check(sku, {"A-1", nullptr, "NonUniqueSKUError"});
    ZNTVantoryUniqueCouponCodeFormatter coupon;
    check(coupon, {"code", nullptr, "NonUniqueCouponCodeError"});
}

TEST(Formatters, RegisteredByClassName)
{
    registerEditorClasses();
    for (const char *name : {"ZNTVantoryNonBlankStringFormatter", "ZNTVantoryUniqueSKUFormatter",
                             "ZNTVantoryUniqueCouponCodeFormatter"}) {
        const FormatterPtr a = FormatterRegistry::shared().create(name);
        const FormatterPtr b = FormatterRegistry::shared().create(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_NE(a, b) << "each field gets its own formatter";
    }
}
