#include "Source/Import/ZNTVantoryCSVFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

// The check agrees with Qt's UTF-8 decoder on whole texts (a sequence cut off at the end is an
// error too).
TEST(CSVFile, RefusesWhatAUTF8DecoderRefuses)
{
    const QByteArray cases[] = {
        "plain",        "caf\xC3\xA9",  "\xF0\x9F\x98\x80", "\xEF\xBF\xBF",     "\xC0\x80", "\xC3",
        "\xE0\x9F\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\x80",     "abcdefgh\xFF"};
    std::mt19937 random(3101);
    QList<QByteArray> texts(std::begin(cases), std::end(cases));
    for (int i = 0; i < 20000; ++i) {
        QByteArray text;
        const int length = int(random() % 12);
        for (int j = 0; j < length; ++j) {
            // Mostly bytes that start or continue sequences.
            const uchar pool[] = {'a',  0x80, 0xA0, 0xBF, 0xC2, 0xDF, 0xE0,
                                  0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xC0};
            text.append(char(random() % 3 == 0 ? random() % 256 : pool[random() % std::size(pool)]));
        }
        texts << text;
    }
    for (const QByteArray &text : texts) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(text);
        EXPECT_EQ(ZNTVantoryCSVFile::invalidUTF8At(text) >= 0, decoder.hasError())
            << text.toHex().toStdString();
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
    EXPECT_EQ(ZNTVantoryCSVFile::readUTF8(path, &error), QByteArray("versionSKU\nA\xC3\xA9\n"));
    EXPECT_FALSE(ZNTVantoryCSVFile::readUTF8(folder.filePath("missing.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
}
