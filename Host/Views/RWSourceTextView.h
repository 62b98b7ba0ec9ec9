#pragma once
// The host's plain-text source editor (the base of the Markdown and HTML views): the text is
// bindable as "string", and a gutter shows line numbers when asked to.

#include <QPlainTextEdit>

class RWSourceTextView : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString string READ string WRITE setString NOTIFY stringChanged USER true)
    Q_PROPERTY(bool showLineNumbers READ showsLineNumbers WRITE setShowLineNumbers)
public:
    explicit RWSourceTextView(QWidget *parent = nullptr);
    ~RWSourceTextView() override;

    QString string() const { return toPlainText(); }
    void setString(const QString &string);
    // The view that edits the text; its textChanged() is the per-change delegate call.
    QPlainTextEdit *textView() { return this; }

    bool showsLineNumbers() const { return m_showLineNumbers; }
    void setShowLineNumbers(bool show);
    // Width of the line-number gutter; 0 while numbers are hidden.
    int lineNumberAreaWidth() const;

signals:
    void stringChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class RWLineNumberArea;
    void paintLineNumbers(QPaintEvent *event);
    void updateGutter();

    QWidget *m_lineNumberArea = nullptr;
    bool m_showLineNumbers = false;
};
