#pragma once
// Keeps a panel's Markdown item in its settings dictionary: the view edits the Markdown text
// (bound to "<key>_MARKDOWN"), and after each change the rendered HTML is stored under the
// item key and the page is marked changed.

#include "Host/Views/RWMarkdownView.h"
#include "Platform/Dictionary.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ZNTVantory;

class ZNTVantoryMarkdownController final : public QObject {
    Q_OBJECT
public:
    explicit ZNTVantoryMarkdownController(QObject *parent = nullptr);
    ~ZNTVantoryMarkdownController() override;

    // The Markdown view's per-change delegate call.
    void textDidChange();

    RWMarkdownView *markdownView() const { return m_markdownView; }
    // Becomes the delegate of the view's text view.
    void setMarkdownView(RWMarkdownView *view);
    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(const std::shared_ptr<ZNTVantory> &plugin) { m_parentPlugin = plugin; }
    DictionaryPtr savingDictionary() const { return m_savingDictionary; }
    void setSavingDictionary(const DictionaryPtr &dictionary) { m_savingDictionary = dictionary; }
    QString savingKey() const { return m_savingKey; }
    void setSavingKey(const QString &key) { m_savingKey = key; }

private:
    QPointer<RWMarkdownView> m_markdownView;
    QMetaObject::Connection m_delegate;
    std::shared_ptr<ZNTVantory> m_parentPlugin;
    DictionaryPtr m_savingDictionary;
    QString m_savingKey;
};
