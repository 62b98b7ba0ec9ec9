#include "Platform/Widgets/StyledLogView.h"

#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Red pixels in each line's part of the rendered view.
QList<int> redPixelsPerLine(StyledLogView &view, int lines, const QString &picture)
{
    QImage image(view.viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.viewport()->render(&image);
    EXPECT_TRUE(image.save(TestSupport::outputDirectory() + "/" + picture));
    QList<int> red(lines, 0);
    for (int line = 0; line < lines; ++line) {
        const QRect rect = view.lineRect(line);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                red[line] += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
            }
    }
    return red;
}

StyledLog lines(int count, const QString &prefix)
{
    StyledLog log;
    for (int i = 0; i < count; ++i)
        log.append(QStringLiteral("%1 %2\n").arg(prefix).arg(i));
    return log;
}

} // namespace

TEST(StyledLogView, DrawsEachLineWithItsStyles)
{
    StyledLogView view;
    view.resize(420, 140);
    view.show();
    StyledLog log;
    log.append(u"Found 'versionSKU': ", StyledLog::Bold);
    log.append(u"'MUG-1'\n");
    log.append(u"Found invalid version name in key 'versionName': ", StyledLog::styleOf(true, true));
    log.append(u"empty version name.\n", StyledLog::Red);
    log.append(u"plain again\n");
    view.append(std::move(log));
    EXPECT_EQ(view.lineCount(), 4);

    const QList<int> red = redPixelsPerLine(view, 3, "styled-log-view.png");
    EXPECT_EQ(red.at(0), 0);
    EXPECT_GT(red.at(1), 50);
    EXPECT_EQ(red.at(2), 0);
}

TEST(StyledLogView, SelectsAndCopiesWholeLines)
{
    StyledLogView view;
    view.resize(300, 200);
    view.show();
    view.append(lines(5, "line"));
    view.append(u"tail without break", StyledLog::Bold);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.lineRect(1).center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, view.lineRect(3).center());
    EXPECT_EQ(view.selectedText(), QStringLiteral("line 1\nline 2\nline 3"));
    QTest::keySequence(&view, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line 1\nline 2\nline 3"));

    QTest::keySequence(&view, QKeySequence::SelectAll);
    EXPECT_EQ(view.selectedText(), view.toPlainText());
    view.clear();
    EXPECT_EQ(view.selectedText(), QString());
    EXPECT_EQ(view.lineCount(), 0);
}

TEST(StyledLogView, KeepsItsPlaceWhileLinesComeAndWrapsLongLines)
{
    StyledLogView view;
    view.resize(300, 200);
    view.show();
    view.append(lines(1000, "row"));
    const int rowHeight = view.lineRect(0).height();
    view.scrollToEnd();
    // The end: the last line (empty, after the last break) at the bottom.
    EXPECT_EQ(view.lineRect(1000).bottom(), view.viewport()->height() - 1);
    view.scrollToLine(500);
    view.append(lines(1000, "more"));
    EXPECT_EQ(view.firstVisibleLine(), 500);
    EXPECT_EQ(view.lineRect(500).top(), 0);

    // A line far wider than the view wraps; it is copied whole, and scrolled through in steps.
    const QString wide = QString(QStringLiteral("wide ")).repeated(2000);
    view.append(wide, StyledLog::Bold);
    view.append(u"\nlast\n");
    const qsizetype wideLine = view.lineCount() - 3;
    view.setSelection(wideLine, wideLine);
    EXPECT_EQ(view.selectedText(), wide);
    view.scrollToLine(wideLine);
    EXPECT_GT(view.lineRect(wideLine).height(), 20 * rowHeight);
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.firstVisibleLine(), wideLine) << "a page down stays inside the wrapped line";
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.lineRect(view.lineCount() - 1).bottom(), view.viewport()->height() - 1);
    EXPECT_EQ(view.lineRect(view.lineCount() - 2).height(), rowHeight);
}
