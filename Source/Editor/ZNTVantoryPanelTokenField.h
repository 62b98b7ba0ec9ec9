#pragma once
// A token field: a list of texts shown and typed separated by commas. In single-line mode it
// keeps to one line and scrolls; otherwise the tokens wrap over the field's rows.

#include <QPlainTextEdit>
#include <QStringList>

class ZNTVantoryPanelTokenField final : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QStringList tokens READ tokens WRITE setTokens NOTIFY tokensChanged USER true)
public:
    explicit ZNTVantoryPanelTokenField(QWidget *parent = nullptr);

    QStringList tokens() const;
    void setTokens(const QStringList &tokens);
    bool usesSingleLineMode() const { return m_singleLine; }
    void setUsesSingleLineMode(bool singleLine);
    // Tokens of a typed text: split at commas and line breaks, trimmed, empty ones dropped.
    static QStringList tokensFromText(const QString &text);

signals:
    void tokensChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_singleLine = true;
    bool m_settingTokens = false;
};
