#pragma once
// The Markdown editor of a panel's "markdown" items: a plain-text view of the Markdown
// (bindable as "string") that renders it as HTML with CommonMark.

#include <QPlainTextEdit>

class ZNTVantoryPanelMarkdownView final : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString string READ string WRITE setString NOTIFY stringChanged USER true)
public:
    explicit ZNTVantoryPanelMarkdownView(QWidget *parent = nullptr);

    QString string() const { return toPlainText(); }
    void setString(const QString &string);
    // The view that edits the text; its textChanged() is the per-change delegate call.
    QPlainTextEdit *textView() { return this; }
    // The current Markdown text rendered as HTML; the author's own raw HTML is kept.
    QString htmlString() const;
    static QString htmlForMarkdown(const QString &markdown);
    bool showsLineNumbers() const { return m_showLineNumbers; }
    void setShowLineNumbers(bool show) { m_showLineNumbers = show; }

signals:
    void stringChanged();

private:
    bool m_showLineNumbers = false;
};
