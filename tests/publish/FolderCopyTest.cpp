#include "Host/FolderCopy.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FolderCopy, CopiesTreesAndReplacesEarlierFiles)
{
    QTemporaryDir temp;
    const QString source = temp.filePath("source");
    const QString target = temp.filePath("target");
    writeText(source + "/a.txt", "new a");
    writeText(source + "/sub/b.txt", "new b");
    writeText(target + "/a.txt", "old a");
    writeText(target + "/kept.txt", "kept");

    QString error;
    int files = 0;
    ASSERT_TRUE(FolderCopy::copy(source, target, &error, &files)) << error.toStdString();
    EXPECT_EQ(files, 2);
    EXPECT_EQ(readText(target + "/a.txt"), "new a");
    EXPECT_EQ(readText(target + "/sub/b.txt"), "new b");
    EXPECT_EQ(readText(target + "/kept.txt"), "kept");
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList({"a.txt", "kept.txt"}));

    EXPECT_FALSE(FolderCopy::copy(temp.filePath("missing"), target, &error));
    EXPECT_TRUE(error.contains("missing"));
}

TEST(FolderCopy, WholeCopyThatFailsLeavesNothingBehind)
{
    QTemporaryDir temp;
    const QString source = temp.filePath("Helper");
    const QString target = temp.filePath("helpers/Helper");
    writeText(source + "/first.php", "<?php");
    // A file whose copy below target would pass the system's longest path (4095 bytes on
    // Linux) while the source path does not: the copy fails, whatever it copied before.
    QString deep = source;
    const qsizetype extra = target.size() + QStringLiteral(".partial").size() - source.size();
    while (deep.size() + 2 + 200 < 4095 - extra) {
        deep += u'/' + QString(200, u'd');
    }
    deep += u'/' + QString(4095 - extra + 8 - deep.size() - 1, u'f');
    ASSERT_GT(deep.size() + extra, 4095);
    writeText(deep, "deep");
    ASSERT_EQ(readText(deep), "deep");
    QDir().mkpath(temp.filePath("helpers"));

    QString error;
    EXPECT_FALSE(FolderCopy::copyWhole(source, target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(
        QDir(temp.filePath("helpers")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());

    QDir(source + "/" + QString(200, u'd')).removeRecursively();
    ASSERT_TRUE(FolderCopy::copyWhole(source, target, &error)) << error.toStdString();
    EXPECT_EQ(readText(target + "/first.php"), "<?php");
    EXPECT_EQ(QDir(temp.filePath("helpers")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Helper"});
}
