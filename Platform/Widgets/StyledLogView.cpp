/*
 * Draws a styled log and lays out a line when its height or its picture is first asked for. The
 * scroll position is m_top, a line and the pixels of it above the view, because the scroll bar
 * counts lines and cannot hold the pixels. Appending, clearing, resizing and font changes alter
 * the log or drop layouts and then go through updateScrollRange(), which brings m_top and the bar
 * back in step. Painting, hit testing and scrolling walk line by line from m_top and take heights
 * from shown(), which fills the cache. The selection is a pair of line numbers, anchor and cursor,
 * both -1 when nothing is selected.
 */
#include "StyledLogView.h"

#include "Platform/Dispatch.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Pixels beside the text: shown() takes them off the width twice, and paintEvent() starts the text
// this far in.
constexpr int kMargin = 4;
// Longer lines are shown cut (and copied whole): laying out a line of megabytes would stall
// the window.
constexpr qsizetype kMaxShownCharacters = 20000;
// Layouts kept for lines scrolled past; enough for a few screens.
constexpr int kKeptLayouts = 600;
// In the unit of StyledLog::size(): 8 << 20 is 8388608.
constexpr qsizetype kFreeInBackgroundAbove = 8 << 20;

QFont boldFont(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace

// A line laid out at the view's width.
struct StyledLogView::ShownLine {
    // Holds the text as shown, cut where the line is too long, and not the whole line of the log.
    QTextLayout layout;
    // Whole pixels, never less than one row, so walks over lines always move on.
    int height = 0;
};

StyledLogView::StyledLogView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_layouts(kKeptLayouts)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    // Lines wrap to the width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Sets m_rowHeight from the font; until then it is the placeholder 1.
    layoutsChanged();
}

// Defined here, where ShownLine is complete, because destroying the cache deletes the layouts in
// it.
StyledLogView::~StyledLogView() = default;

// Works on a copy so that the caller's log stays as it is; the other overload uses its argument
// up.
void StyledLogView::append(const StyledLog &lines)
{
    append(StyledLog(lines));
}

void StyledLogView::append(StyledLog &&lines)
{
    if (lines.isEmpty())
        return;
    // The last line may go on with the new text.
    m_layouts.remove(m_log.lineCount() - 1);
    m_log.append(std::move(lines));
    // The range grows while m_top keeps its line and offset, so a reader who scrolled back is not
    // moved. Following the end is up to the caller, with scrollToEnd().
    updateScrollRange();
    viewport()->update();
}

void StyledLogView::append(QStringView text, quint8 style)
{
    StyledLog lines;
    lines.append(text, style);
    append(std::move(lines));
}

void StyledLogView::clear()
{
    // A new log rather than a cleared one, so a long log's memory goes at once; a log of many
    // megabytes is let go on a background queue, where freeing it keeps no window waiting.
    if (m_log.size() > kFreeInBackgroundAbove)
        Dispatch::globalQueue(Dispatch::Priority::Background)
            .async([log = std::make_shared<StyledLog>(std::move(m_log))] {});
    // Also gives m_log a known state again after the move above.
    m_log = StyledLog();
    // Layouts are kept by line number, so an old one would otherwise be drawn for the new log's
    // line of the same number.
    m_layouts.clear();
    m_anchor = m_cursor = -1;
    m_top = Position();
    updateScrollRange();
    viewport()->update();
}

void StyledLogView::setSelection(qsizetype first, qsizetype last)
{
    if (first < 0 || m_log.lineCount() == 0) {
        m_anchor = m_cursor = -1;
    } else {
        m_anchor = std::clamp<qsizetype>(first, 0, m_log.lineCount() - 1);
        m_cursor = std::clamp<qsizetype>(last, 0, m_log.lineCount() - 1);
    }
    viewport()->update();
}

QString StyledLogView::selectedText() const
{
    // Testing the anchor is enough, as anchor and cursor are set and reset together.
    if (m_anchor < 0)
        return QString();
    return m_log.lines(selectionStart(), selectionEnd());
}

void StyledLogView::selectAll()
{
    // For an empty log the last line is -1, and setSelection() then clears the selection.
    setSelection(0, m_log.lineCount() - 1);
}

void StyledLogView::copy() const
{
    // Without a selection the clipboard keeps what it has.
    if (m_anchor >= 0)
        QApplication::clipboard()->setText(selectedText());
}

QSize StyledLogView::sizeHint() const
{
    return {60 * QFontMetrics(font()).averageCharWidth(), 12 * m_rowHeight};
}

// The result lives in the cache: laying out another line may drop it, and layoutsChanged() drops
// them all. Use it at once, as lineHeight() and paintEvent() do, and do not keep the reference.
const StyledLogView::ShownLine &StyledLogView::shown(qsizetype line) const
{
    if (const ShownLine *cached = m_layouts.object(line))
        return *cached;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    const QFont bold = boldFont(font());
    for (const StyledLog::Run &run : m_log.lineRuns(line)) {
        if (text.size() >= kMaxShownCharacters)
            break;
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        // Takes what still fits: after 19990 characters, a run of 50 gives its first 10, and its
        // format range gets length 10.
        text += QStringView(run.text).left(kMaxShownCharacters - text.size());
        range.length = int(text.size()) - range.start;
        if (run.style & StyledLog::Bold)
            range.format.setFont(bold);
        if (run.style & StyledLog::Red)
            range.format.setForeground(QColor(Qt::red));
        formats.append(range);
    }
    if (text.size() >= kMaxShownCharacters)
        text += QChar(0x2026);

    auto *shownLine = new ShownLine;
    QTextLayout &layout = shownLine->layout;
    layout.setText(text);
    layout.setFont(font());
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A view narrower than its margins still gets a positive width to wrap at: 10 pixels would
    // give 2, and 20 is used.
    const qreal width = std::max(viewport()->width() - 2 * kMargin, 20);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        // Rows are at least m_rowHeight apart, so plain and bold rows are spaced alike.
        y += std::max<qreal>(row.height(), m_rowHeight);
    }
    layout.endLayout();
    // Rounded up so that the next line does not start over the last row; a line without text still
    // takes one row.
    shownLine->height = std::max(m_rowHeight, int(std::ceil(y)));
    // The cache owns the layout from here and may delete older ones to make room. Each costs 1 of
    // 600, so the new one stays and can be returned.
    m_layouts.insert(line, shownLine);
    return *shownLine;
}

int StyledLogView::lineHeight(qsizetype line) const
{
    return shown(line).height;
}

void StyledLogView::layoutsChanged()
{
    // The larger of the two fonts' spacings, and at least 1 because updateScrollRange() divides by
    // it.
    m_rowHeight =
        std::max({QFontMetrics(font()).lineSpacing(), QFontMetrics(boldFont(font())).lineSpacing(), 1});
    // Cleared before updateScrollRange(), which measures lines and would otherwise use the old
    // heights.
    m_layouts.clear();
    updateScrollRange();
    viewport()->update();
}

StyledLogView::Position StyledLogView::lastTop() const
{
    // Back from the last line until the lines fill the view.
    int remaining = viewport()->height();
    for (qsizetype line = m_log.lineCount() - 1; line >= 0; --line) {
        const int height = lineHeight(line);
        if (height >= remaining)
            return {line, height - remaining};
        remaining -= height;
    }
    return {};
}

void StyledLogView::updateScrollRange()
{
    // Positions compare by line, then by offset. A top past the last one, as after the view grew,
    // would leave blank space below the log.
    const Position last = lastTop();
    if (last < m_top)
        m_top = last;
    const int visible = std::max(1, viewport()->height() / m_rowHeight);
    QScrollBar *bar = verticalScrollBar();
    // Both setRange() and setValue() can change the bar's value and so call scrollContentsBy(),
    // which would throw away the offset in m_top.
    m_settingScrollBar = true;
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    // The last top line is only scrolled into when its end shows; a bar that ends at it lets
    // a drag to the end reach the log's end.
    bar->setRange(
        0, int(std::min<qsizetype>(last.line + (last.offset > 0 ? 1 : 0), std::numeric_limits<int>::max())));
    bar->setValue(int(m_top.line));
    m_settingScrollBar = false;
}

void StyledLogView::scrollTo(Position position)
{
    position.line = std::clamp<qsizetype>(position.line, 0, std::max<qsizetype>(0, m_log.lineCount() - 1));
    position.offset = std::max(0, position.offset);
    // An offset larger than the line's height is not carried over to the next line here;
    // scrollBy() does that before it calls.
    m_top = std::min(position, lastTop());
    m_settingScrollBar = true;
    verticalScrollBar()->setValue(int(m_top.line));
    m_settingScrollBar = false;
    viewport()->update();
}

void StyledLogView::scrollToLine(qsizetype line)
{
    scrollTo({line, 0});
}

void StyledLogView::scrollToEnd()
{
    scrollTo(lastTop());
}

void StyledLogView::scrollBy(int pixels)
{
    Position position = m_top;
    position.offset += pixels;
    while (position.offset < 0 && position.line > 0)
        position.offset += lineHeight(--position.line);
    while (position.line + 1 < m_log.lineCount() && position.offset >= lineHeight(position.line))
        position.offset -= lineHeight(position.line++);
    scrollTo(position);
}

void StyledLogView::scrollContentsBy(int, int)
{
    // Moves of the bar by the author go to the top of a line.
    if (!m_settingScrollBar) {
        m_top = std::min(Position{verticalScrollBar()->value(), 0}, lastTop());
        viewport()->update();
    }
}

QRect StyledLogView::lineRect(qsizetype line) const
{
    // The top line starts above the view by its hidden pixels, so its rectangle can have a
    // negative y.
    int y = -m_top.offset;
    for (qsizetype shown = m_top.line; shown < m_log.lineCount() && y < viewport()->height(); ++shown) {
        const int height = lineHeight(shown);
        if (shown == line)
            return QRect(0, y, viewport()->width(), height);
        y += height;
    }
    return QRect();
}

qsizetype StyledLogView::lineAt(int y) const
{
    if (m_log.lineCount() == 0)
        return -1;
    qsizetype line = m_top.line;
    int top = -m_top.offset;
    if (y < top)
        return std::max<qsizetype>(0, line - 1);
    while (line + 1 < m_log.lineCount() && top + lineHeight(line) <= y) {
        top += lineHeight(line);
        ++line;
    }
    return line;
}

void StyledLogView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    int y = -m_top.offset;
    // Lines above the area to repaint are still measured, since their heights place the ones
    // below.
    for (qsizetype line = m_top.line; line < m_log.lineCount() && y <= area.bottom(); ++line) {
        const int height = lineHeight(line);
        if (y + height >= area.top()) {
            const bool selected = m_anchor >= 0 && line >= selectionStart() && line <= selectionEnd();
            if (selected)
                painter.fillRect(QRect(0, y, viewport()->width(), height), palette().highlight());
            // The pen colours the runs without a colour of their own; red runs stay red in a
            // selected line too.
            painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
            shown(line).layout.draw(&painter, QPointF(kMargin, y));
        }
        y += height;
    }
}

void StyledLogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The wrapped lines change height; the top line stays, from its start.
    m_top.offset = 0;
    layoutsChanged();
}

void StyledLogView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layoutsChanged();
}

void StyledLogView::keyPressEvent(QKeyEvent *event)
{
    // A page leaves one row of the old view in sight, and is at least one row in a very low view.
    const int page = std::max(m_rowHeight, viewport()->height() - m_rowHeight);
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (event->key() == Qt::Key_Home)
        scrollToLine(0);
    else if (event->key() == Qt::Key_End)
        scrollToEnd();
    else if (event->key() == Qt::Key_Up)
        scrollBy(-m_rowHeight);
    else if (event->key() == Qt::Key_Down)
        scrollBy(m_rowHeight);
    else if (event->key() == Qt::Key_PageUp)
        scrollBy(-page);
    else if (event->key() == Qt::Key_PageDown)
        scrollBy(page);
    else
        return QAbstractScrollArea::keyPressEvent(event);
    event->accept();
}

void StyledLogView::wheelEvent(QWheelEvent *event)
{
    // Touchpads give pixels; wheels give angles, 120 for a notch. With 3 lines to a notch and rows
    // of 16, a notch up moves by -48 pixels. Multiplying before dividing keeps part notches: an
    // angle of 40 moves by 16.
    const int pixels = event->pixelDelta().isNull()
                           ? -event->angleDelta().y() * QApplication::wheelScrollLines() * m_rowHeight / 120
                           : -event->pixelDelta().y();
    scrollBy(pixels);
    event->accept();
}

void StyledLogView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_log.lineCount() == 0)
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype line = lineAt(int(event->position().y()));
    // Shift keeps the anchor, so the selection stretches from there to the clicked line, in either
    // direction.
    if (event->modifiers() & Qt::ShiftModifier && m_anchor >= 0)
        m_cursor = line;
    else
        m_anchor = m_cursor = line;
    viewport()->update();
}

void StyledLogView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_anchor < 0)
        return QAbstractScrollArea::mouseMoveEvent(event);
    const int y = int(event->position().y());
    // Dragging past an edge scrolls the view along.
    if (y < 0)
        scrollBy(-m_rowHeight);
    else if (y >= viewport()->height())
        scrollBy(m_rowHeight);
    // Looked up after the scrolling above, so the cursor lands on the line that has just come into
    // view at the edge.
    m_cursor = lineAt(std::clamp(y, 0, viewport()->height() - 1));
    viewport()->update();
}

void StyledLogView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("Copy"), this, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(m_anchor >= 0);
    QAction *selectAllAction = menu.addAction(tr("Select All"), this, [this] { selectAll(); });
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(m_log.lineCount() > 0);
    // Runs until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}
