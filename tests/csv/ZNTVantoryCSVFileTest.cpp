/*
 * Checks that a CSV file is read as strict UTF-8: valid bytes come back as text without a leading
 * byte-order mark, and anything else gives no text but an error message. readFile() writes the
 * bytes of a case to disk and reads them back through the real reader.
 */
#include "Source/Import/ZNTVantoryCSVFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::optional<QString> readFile(const QTemporaryDir &folder, const QByteArray &bytes, QString *error)
{
    const QString path = folder.filePath("products.csv");
    QFile file(path);
    // The cases of a test share one file name, so the longer content of an earlier case must be
    // cut off first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    file.write(bytes);
    // Closing writes out what is still buffered; the reader opens the file by its path and would
    // otherwise miss it.
    file.close();
    return ZNTVantoryCSVFile::readUTF8(path, error);
}

} // namespace

TEST(CSVFile, RefusesWhatIsNotUTF8)
{
    struct Case {
        QByteArray bytes;
        bool valid;
    };
    // EF BF BF is U+FFFF, which is no character but still valid UTF-8, so it must be accepted. The
    // last case has its bad byte after eight good ones.
    const Case cases[] = {
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xEF\xBF\xBF", true},
        {"\xC0\x80", false},         // overlong
        {"\xC3", false},             // cut off
        {"\xE0\x9F\x80", false},     // overlong
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},
        {"abcdefgh\xFF", false},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        QString error;
        const std::optional<QString> text = readFile(folder, c.bytes, &error);
        EXPECT_EQ(text.has_value(), c.valid);
        if (text) {
            EXPECT_EQ(*text, QString::fromUtf8(c.bytes));
        }
    }
}

TEST(CSVFile, ReadsTheBytesWithoutAByteOrderMark)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("products.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFversionSKU\nA\xC3\xA9\n");
    file.close();
    QString error;
    EXPECT_EQ(ZNTVantoryCSVFile::readUTF8(path, &error), QString::fromUtf8("versionSKU\nA\xC3\xA9\n"));
    EXPECT_FALSE(ZNTVantoryCSVFile::readUTF8(folder.filePath("missing.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The file is read a megabyte at a time: a letter cut between two pieces is read whole, and a
// bad byte is refused wherever it stands.
TEST(CSVFile, ReadsLettersThatStandAcrossPiecesAndRefusesBadBytesAnywhere)
{
    // This must equal the size the reader uses, or the cases below no longer meet the border
    // between two pieces.
    const qsizetype piece = 1 << 20;
    const auto filler = [](qsizetype size) { return QByteArray(size, 'a'); };
    struct Case {
        const char *what;
        QByteArray bytes;
        bool valid;
    };
    // With piece - 2 letters in front, a four-byte character has two bytes on each side of the
    // border. The mark of three bytes plus piece - 4 letters leaves one byte of the euro sign in
    // the first piece.
    const Case cases[] = {
        {"two bytes across", filler(piece - 1) + "caf\xC3\xA9" + filler(10), true},
        {"four bytes across", filler(piece - 2) + "\xF0\x9F\x98\x80" + filler(10), true},
        {"three bytes across after a mark", "\xEF\xBB\xBF" + filler(piece - 4) + "\xE2\x82\xAC|", true},
        {"a zero-width no-break space that starts the second piece", filler(piece) + "\xEF\xBB\xBFx", true},
        {"a bad byte in the second piece", filler(piece + 5) + "\xFF" + filler(3), false},
        {"a letter cut off at the end", filler(piece - 1) + "\xC3", false},
        {"a letter cut off at the end of the first piece", filler(piece - 1) + "\xE2\x82", false},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const std::optional<QString> text = readFile(folder, c.bytes, &error);
        ASSERT_EQ(text.has_value(), c.valid) << error.toStdString();
        if (!c.valid) {
            EXPECT_TRUE(error.contains("not valid UTF-8"));
            continue;
        }
        // Only a mark at the very start is dropped; the same bytes at the start of the second
        // piece stay in the text.
        const QByteArray withoutMark = c.bytes.startsWith("\xEF\xBB\xBF") ? c.bytes.mid(3) : c.bytes;
        // A plain comparison keeps a failure from printing texts of a megabyte.
        EXPECT_TRUE(*text == QString::fromUtf8(withoutMark));
    }
}
