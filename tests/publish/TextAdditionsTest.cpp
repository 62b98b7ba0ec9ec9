/*
 * Checks the text and date helpers against small tables of inputs and expected results. The inputs
 * include the awkward ones for each format: empty text, doubled characters, characters outside
 * ASCII and dates that do not exist.
 */
#include "Source/NSDateAdditions.h"
#include "Source/NSStringAdditions.h"

#include "TestSupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// Both texts are UTF-8 bytes, so the loops convert them with fromUtf8 before comparing.
struct TextCase {
    const char *input;
    const char *expected;
};

} // namespace

// Runs are not merged: two spaces give two hyphens. Letters with accents stay, and an emoji counts
// once although QString stores it as two units.
TEST(StringAdditions, WebSafeReplacesEachOtherCharacterByOneHyphen)
{
    const TextCase cases[] = {
        {"a b&c", "a-b-c"},
        {"Größe 1/2", "Größe-1-2"},
        {"two  spaces", "two--spaces"},
        {"keep.these-_", "keep.these-_"},
        {"", ""},
        {"e\xcc\x81t\xc3\xa9", "e\xcc\x81t\xc3\xa9"}, // combining mark stays
        {"a\xf0\x9f\x98\x80"
         "b",
         "a-b"}, // one emoji is one character
    };
    for (const auto &c : cases) {
        EXPECT_EQ(webSafe(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

// The order matters for a backslash followed by a quote: the result is three backslashes and the
// quote. Escaping quotes first would give four backslashes and a bare quote, which ends the PHP
// string.
TEST(StringAdditions, PhpSafeEscapesBackslashesThenQuotes)
{
    const TextCase cases[] = {
        {"it's", "it\\'s"},
        {"ends\\", "ends\\\\"},
        {"\\'", "\\\\\\'"},
        {"plain \"double\"", "plain \"double\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(phpSafe(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

// Empty text is wrapped too, and a lone quote becomes four: two for itself and two around it.
TEST(StringAdditions, CsvQuotedDoublesQuotesAndWraps)
{
    const TextCase cases[] = {
        {"", "\"\""},
        {"\"", "\"\"\"\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(csvQuoted(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

TEST(StringAdditions, SqlDateParsesOnlyIsoDays)
{
    const QDateTime day = sqlDate("2024-02-29");
    ASSERT_TRUE(day.isValid());
    EXPECT_EQ(day, QDate(2024, 2, 29).startOfDay());
    EXPECT_EQ(day.timeSpec(), Qt::LocalTime);
    // Includes 2023-02-29, which has the right shape but is no day, as 2023 is not a leap year.
    for (const char *bad : {"tomorrow", "29.02.2024", "2023-02-29", "", "2024-13-01"}) {
        EXPECT_FALSE(sqlDate(bad).isValid()) << bad;
    }
}

TEST(StringAdditions, Md5IsLowerCaseHexOfUtf8)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("SAVE10"),
              QString::fromLatin1(QCryptographicHash::hash("SAVE10", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(md5Hex("Ä").size(), 32);
}

TEST(StringAdditions, PercentEscapingKeepsDelimiters)
{
    // Only the space changes here; the colon, slashes, question mark and equals sign keep their
    // meaning in the URL.
    EXPECT_EQ(percentEscaped("http://ex.com/my shop/index.php?x=1"), "http://ex.com/my%20shop/index.php?x=1");
    EXPECT_EQ(percentEscaped(QString::fromUtf8("http://ex.com/größe")), "http://ex.com/gr%C3%B6%C3%9Fe");
}

TEST(DateAdditions, FormatsInLocalTime)
{
    const QDateTime local(QDate(2024, 3, 7), QTime(17, 5, 9));
    EXPECT_EQ(descriptionSQLDateFormat(local), "2024-03-07");
    EXPECT_EQ(descriptionSQLDateTimeFormat(local), "2024-03-07 17:05:09");
    // The same moment given in UTC must format to the same local text.
    const QDateTime utc = local.toUTC();
    EXPECT_EQ(descriptionSQLDateTimeFormat(utc), "2024-03-07 17:05:09");
}
