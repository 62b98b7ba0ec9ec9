#pragma once
// A read-only view of a styled log: bold runs in the bold font, red runs in red, long lines
// wrapped to the view's width. Only the lines on screen are laid out (a few hundred are kept)
// and appending a log shares its text, so a log of millions of lines takes new lines and
// scrolls at once. Whole lines are selected with the mouse or Select All and copied as text.

#include "Platform/StyledLog.h"

#include <QAbstractScrollArea>
#include <QCache>

class StyledLogView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit StyledLogView(QWidget *parent = nullptr);
    ~StyledLogView() override;

    // The lines continue the last line shown; the view stays where it is scrolled to.
    void append(const StyledLog &lines);
    void append(StyledLog &&lines);
    void append(QStringView text, quint8 style = StyledLog::Plain);
    void clear();

    const StyledLog &log() const { return m_log; }
    QString toPlainText() const { return m_log.toPlainText(); }
    qsizetype lineCount() const { return m_log.lineCount(); }

    // Selected lines, first and last included; none while first is -1.
    void setSelection(qsizetype first, qsizetype last);
    qsizetype selectionStart() const { return std::min(m_anchor, m_cursor); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_cursor); }
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // The line at the top of the view, scrolled so far into it; scrolling stops where the
    // last line's end meets the view's bottom.
    void scrollToLine(qsizetype line);
    void scrollToEnd();
    qsizetype firstVisibleLine() const { return m_top.line; }
    // Where the line is drawn in the viewport, or an empty rectangle when it is not shown.
    QRect lineRect(qsizetype line) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Position {
        qsizetype line = 0;
        int offset = 0; // pixels of the line above the view's top
        auto operator<=>(const Position &) const = default;
    };

    struct ShownLine;
    const ShownLine &shown(qsizetype line) const;
    int lineHeight(qsizetype line) const;
    void layoutsChanged();
    void updateScrollRange();
    Position lastTop() const;
    void scrollTo(Position position);
    void scrollBy(int pixels);
    qsizetype lineAt(int y) const;

    StyledLog m_log;
    mutable QCache<qsizetype, ShownLine> m_layouts;
    int m_rowHeight = 1;
    Position m_top;
    qsizetype m_anchor = -1;
    qsizetype m_cursor = -1;
    bool m_settingScrollBar = false;
};
