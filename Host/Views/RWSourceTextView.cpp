/*
 * Puts a line-number gutter beside a plain-text editor by reserving a left viewport margin and
 * laying a child widget over it. The child asks the view for its width and its painting, because
 * the view knows the blocks and the scroll offset. Changes of block count, size or the show flag
 * lead to updateGutter(), while scrolling and repaints reach the gutter through updateRequest.
 */
#include "RWSourceTextView.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

class RWLineNumberArea final : public QWidget {
public:
    explicit RWLineNumberArea(RWSourceTextView *view)
        : QWidget(view)
        , m_view(view)
    {}
    QSize sizeHint() const override { return {m_view->lineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_view->paintLineNumbers(event); }

private:
    RWSourceTextView *m_view;
};

RWSourceTextView::RWSourceTextView(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_lineNumberArea(new RWLineNumberArea(this))
{
    // Tab moves the focus on instead of typing a tab character.
    setTabChangesFocus(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lineNumberArea->hide();
    connect(this, &QPlainTextEdit::textChanged, this, &RWSourceTextView::stringChanged);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateGutter(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (!m_showLineNumbers)
            return;
        // A non-zero dy means the text has scrolled, so the gutter's pixels move along; otherwise
        // the strip level with the repainted text is redrawn.
        if (dy)
            m_lineNumberArea->scroll(0, dy);
        else
            m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    });
}

RWSourceTextView::~RWSourceTextView() = default;

void RWSourceTextView::setString(const QString &string)
{
    // setPlainText() resets the cursor and the undo history, so a bound value written back
    // unchanged must stop here.
    if (string == toPlainText())
        return;
    setPlainText(string);
}

void RWSourceTextView::setShowLineNumbers(bool show)
{
    if (show == m_showLineNumbers)
        return;
    m_showLineNumbers = show;
    m_lineNumberArea->setVisible(show);
    updateGutter();
}

int RWSourceTextView::lineNumberAreaWidth() const
{
    if (!m_showLineNumbers)
        return 0;
    const int digits = int(QString::number(qMax(1, blockCount())).size());
    return fontMetrics().horizontalAdvance(u'9') * qMax(2, digits) + 8;
}

void RWSourceTextView::updateGutter()
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    m_lineNumberArea->setGeometry(area.left(), area.top(), lineNumberAreaWidth(), area.height());
}

void RWSourceTextView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    updateGutter();
}

void RWSourceTextView::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(m_lineNumberArea);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    const int right = m_lineNumberArea->width() - 4;
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal height = blockBoundingRect(block).height();
        // Blocks above the exposed strip are not drawn, but their height still counts towards top.
        if (block.isVisible() && top + height >= event->rect().top()) {
            painter.drawText(QRectF(0, top, right, fontMetrics().height()), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}
