/*
 * Pins down what JSONcopy() changes when it copies a settings dictionary for publishing: it works
 * out page addresses, trims the disclaimer, renames id, replaces coupon codes by digests, turns
 * dates into text and leaves out notes and disabled option sets. The tests build small
 * dictionaries, call the function and compare the copy with its source. The source has to stay as
 * it was, with one exception: the addresses are written into its general group as well.
 */
#include "Source/NSDictionaryAdditions.h"
#include "Source/NSStringAdditions.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The empty email entry matters: a group that holds only general gets no addresses, even when
// parameters are passed.
DictionaryPtr settingsGroup()
{
    return Dictionary::create({{"general", Dictionary::create({{"shopName", "Demo"}})},
                               {"email", Dictionary::create()},
                               {"cart", Dictionary::create({{"disclaimerContent", "<p>A</p><p>B</p>"}})}});
}

DictionaryPtr params(const QString &mode, const QString &base, const QString &location, const QString &name)
{
    return Dictionary::create({{"mode", mode}, {"base", base}, {"location", location}, {"name", name}});
}

// One row of the address table: mode, base and location go into params(), while site and page are
// the addresses expected in both dictionaries.
struct AddressCase {
    const char *mode;
    const char *base;
    const char *location;
    const char *site;
    const char *page;
};

} // namespace

TEST(JSONcopy, StoresPublishedAddressesInTheReceiverAndTheCopy)
{
    // For publish and export, the site is the base with one closing slash, and the page adds the
    // location and index.php. preview and masterStyle give empty addresses, and the unknown mode
    // gives the bare site for both. A space in the base stays in siteURL but becomes %20 in
    // pageURL. An empty base leaves the site empty and the page address relative.
    const AddressCase cases[] = {
        {"publish", "http://ex.com", "shop", "http://ex.com/", "http://ex.com/shop/index.php"},
        {"export", "http://ex.com/", "", "http://ex.com/", "http://ex.com/index.php"},
        {"preview", "http://ex.com", "shop", "", ""},
        {"masterStyle", "http://ex.com", "shop", "", ""},
        {"other", "http://ex.com", "shop", "http://ex.com/", "http://ex.com/"},
        {"publish", "http://ex.com/my shop", "", "http://ex.com/my shop/",
         "http://ex.com/my%20shop/index.php"},
        {"publish", "", "a/b/", "", "a/b/index.php"},
    };
    for (const auto &c : cases) {
        const DictionaryPtr group = settingsGroup();
        const DictionaryPtr copy = JSONcopy(*group, params(c.mode, c.base, c.location, "index.php"));
        for (const DictionaryPtr &g : {group->dictionary("general"), copy->dictionary("general")}) {
            EXPECT_EQ(g->string("siteURL"), c.site) << c.mode << " " << c.base;
            EXPECT_EQ(g->string("pageURL"), c.page) << c.mode << " " << c.base;
            // The query is appended even to an empty page address, so a preview ends up with just
            // ?checklist.
            EXPECT_EQ(g->string("checklistURL"), QString(c.page) + "?checklist") << c.mode;
        }
        // Both must hold the same addresses without being the same object; a shared general group
        // would let later changes to the copy reach the source.
        EXPECT_FALSE(copy->dictionary("general").get() == group->dictionary("general").get());
    }
}

TEST(JSONcopy, WritesNoAddressesWithoutParametersOrWithoutEmail)
{
    const DictionaryPtr group = settingsGroup();
    // setValue() takes the value first and the key second. The old address shows whether a call
    // without parameters touches it.
    group->dictionary("general")->setValue("old", "pageURL");
    const DictionaryPtr copy = JSONcopy(*group);
    EXPECT_EQ(group->dictionary("general")->string("pageURL"), "old");
    EXPECT_EQ(copy->dictionary("general")->string("pageURL"), "old");
    EXPECT_FALSE(group->dictionary("general")->contains("siteURL"));

    const DictionaryPtr noEmail = Dictionary::create({{"general", Dictionary::create()}});
    JSONcopy(*noEmail, params("publish", "http://ex.com", "", "index.php"));
    EXPECT_TRUE(noEmail->dictionary("general")->isEmpty());
}

TEST(JSONcopy, TrimsOneParagraphFromTheDisclaimer)
{
    // The start and the end are trimmed independently. The second row loses its opening tag
    // although the newline keeps the closing one from being last. The third row shows that only
    // one tag goes at each end, and text without tags passes unchanged.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"<p>A</p><p>B</p>", "A</p><p>B"},
        {"<p>A</p>\n", "A</p>\n"},
        {"<p><p>A</p></p>", "<p>A</p>"},
        {"plain", "plain"},
    };
    for (const auto &c : cases) {
        const DictionaryPtr group =
            Dictionary::create({{"cart", Dictionary::create({{"disclaimerContent", c.in}})}});
        const DictionaryPtr copy = JSONcopy(*group);
        EXPECT_EQ(copy->dictionary("cart")->string("disclaimerContent"), c.out) << c.in;
        // The trimming may only show in the copy.
        EXPECT_EQ(group->dictionary("cart")->string("disclaimerContent"), c.in);
    }
}

TEST(JSONcopy, MovesIdToID)
{
    const DictionaryPtr version = Dictionary::create({{"id", 12}, {"SKU", "A"}});
    const DictionaryPtr copy = JSONcopy(*version);
    EXPECT_EQ(copy->value("ID"), Value(12));
    EXPECT_FALSE(copy->contains("id"));
    // The rename must not reach the source, which keeps its lower-case key.
    EXPECT_TRUE(version->contains("id"));
}

TEST(JSONcopy, PublishesCostsWithDigestsAndDateTexts)
{
    const QDateTime stamp(QDate(2024, 5, 1), QTime(8, 30, 0));
    // The three costs cover a filled code, an empty one and none at all.
    const DictionaryPtr withCode = Dictionary::create({{"couponCode", "SAVE"}, {"couponUpdate", stamp}});
    const DictionaryPtr emptyCode = Dictionary::create({{"couponCode", ""}});
    const DictionaryPtr noCode = Dictionary::create({{"name", "Fee"}});
    const DictionaryPtr cart = Dictionary::create({{"costs", Array::create({withCode, emptyCode, noCode})}});
    const ArrayPtr costs = JSONcopy(*cart)->array("costs");
    ASSERT_EQ(costs->count(), 3);
    EXPECT_EQ(costs->at(0).toDictionary()->string("couponCode"), md5Hex("SAVE"));
    // The date has to become text before the copy can be written out, because JSONWriter refuses
    // date values.
    EXPECT_EQ(costs->at(0).toDictionary()->value("couponUpdate"), Value("2024-05-01 08:30:00"));
    // An empty code still gets a digest, whereas a missing one must not make the key appear at
    // all.
    EXPECT_EQ(costs->at(1).toDictionary()->string("couponCode"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_FALSE(costs->at(2).toDictionary()->contains("couponCode"));
    EXPECT_FALSE(costs->at(2).toDictionary()->contains("couponUpdate"));
    // The source keeps the readable code and a real date; only the copy carries the digest and the
    // text.
    EXPECT_EQ(withCode->string("couponCode"), "SAVE");
    EXPECT_TRUE(withCode->value("couponUpdate").isDate());
}

TEST(JSONcopy, DropsBlacklistNotes)
{
    const DictionaryPtr entry =
        Dictionary::create({{"type", "email"}, {"value", "x@y.z"}, {"notes", "secret"}});
    const DictionaryPtr rw = Dictionary::create({{"blacklist", Array::create({entry})}});
    const DictionaryPtr published = JSONcopy(*rw)->array("blacklist")->at(0).toDictionary();
    // The notes disappear from the published entry only: its value is still there, and the source
    // entry keeps its notes.
    EXPECT_FALSE(published->contains("notes"));
    EXPECT_EQ(published->string("value"), "x@y.z");
    EXPECT_EQ(entry->string("notes"), "secret");
}

TEST(JSONcopy, PublishesOnlyEnabledOptionSets)
{
    // The time of 13:00 is there to be lost: the expected text 2024-06-02 shows that option dates
    // are published without it.
    const QDateTime day(QDate(2024, 6, 2), QTime(13, 0));
    const DictionaryPtr value = Dictionary::create({{"id", 5}, {"value", "Red"}});
    // Both dates are filled but only minDate is switched on, so only minDate may be published. The
    // nested value checks that id is renamed at that depth too.
    const DictionaryPtr enabledDate = Dictionary::create({{"id", 3},
                                                          {"minDateEnabled", true},
                                                          {"minDate", day},
                                                          {"maxDateEnabled", false},
                                                          {"maxDate", day},
                                                          {"values", Array::create({value})}});
    // Switched on without a date: neither the flag nor an empty minDate may appear in the copy.
    const DictionaryPtr enabledNoDate = Dictionary::create({{"id", 4}, {"minDateEnabled", true}});
    const DictionaryPtr kept =
        Dictionary::create({{"name", "Kept"},
                            {"exportEnabled", true},
                            {"optionSetOptions", Array::create({enabledDate, enabledNoDate})}});
    const DictionaryPtr off = Dictionary::create({{"name", "Off"}, {"exportEnabled", false}});
    const DictionaryPtr noFlag = Dictionary::create({{"name", "NoFlag"}});
    const DictionaryPtr keptEmpty = Dictionary::create({{"name", "Empty"}, {"exportEnabled", 1}});
    // Two of the four sets survive. A false flag and a missing flag both drop the set, while the
    // number 1 counts as true. Since a dropped set comes first, finding Kept at index 0 shows that
    // the result closes the gaps.
    const DictionaryPtr cart =
        Dictionary::create({{"optionSets", Array::create({off, kept, noFlag, keptEmpty})}});

    const ArrayPtr sets = JSONcopy(*cart)->array("optionSets");
    ASSERT_EQ(sets->count(), 2);
    const DictionaryPtr set = sets->at(0).toDictionary();
    EXPECT_EQ(set->string("name"), "Kept");
    EXPECT_FALSE(set->contains("exportEnabled"));
    EXPECT_FALSE(set->contains("optionSetOptions"));
    // The options are published under the key options instead of optionSetOptions, in their old
    // order.
    const DictionaryPtr option = set->array("options")->at(0).toDictionary();
    EXPECT_EQ(option->value("ID"), Value(3));
    EXPECT_EQ(option->value("minDate"), Value("2024-06-02"));
    EXPECT_FALSE(option->contains("minDateEnabled"));
    EXPECT_FALSE(option->contains("maxDate"));
    EXPECT_FALSE(option->contains("maxDateEnabled"));
    EXPECT_EQ(option->array("values")->at(0).toDictionary()->value("ID"), Value(5));
    const DictionaryPtr second = set->array("options")->at(1).toDictionary();
    EXPECT_FALSE(second->contains("minDate"));
    EXPECT_FALSE(second->contains("minDateEnabled"));
    // A set that had no options does not get an empty list either.
    EXPECT_FALSE(sets->at(1).toDictionary()->contains("options"));

    // Filtering and renaming must leave the source whole: all four sets, the real date and the
    // nested id are still there.
    EXPECT_EQ(cart->array("optionSets")->count(), 4);
    EXPECT_TRUE(enabledDate->value("minDate").isDate());
    EXPECT_TRUE(value->contains("id"));
}
