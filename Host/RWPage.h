#pragma once
// A page of a site document: its id, title, place in the site and, for a plug-in page, the
// plug-in object that serves it (host key "_plugin").

#include "RWAbstractPlugin.h"

#include <QByteArray>
#include <QString>

class RWDocument;

class RWPage final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("RWPage");

    // A page with a new unique id.
    explicit RWPage(const QString &title = {});
    RWPage(const QString &uniqueID, const QString &title);

    QString className() const override { return ClassName; }
    Value value(const QString &key) const override;
    void setValue(const Value &value, const QString &key) override;

    QString uniqueID() const { return m_uniqueID; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The folder of the page below the site's root ("shop", "a/b"; empty at the root).
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    // The page file's name without extension ("index").
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    RWAbstractPluginPtr plugin() const { return m_plugin; }
    // Attaches the plug-in to this page (and detaches the one before).
    void setPlugin(const RWAbstractPluginPtr &plugin);

    // A plug-in archive the page keeps while no plug-in could be made from it (class unknown
    // or archive refused), so that saving writes it back unchanged.
    QString storedPluginClass() const { return m_storedPluginClass; }
    QByteArray storedPluginArchive() const { return m_storedPluginArchive; }
    void setStoredPluginArchive(const QString &className, const QByteArray &archive)
    {
        m_storedPluginClass = className;
        m_storedPluginArchive = archive;
    }

    std::shared_ptr<RWDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<RWDocument> &document) { m_document = document; }

    // Set by the plug-in's page-changed signal; cleared when the document is saved.
    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    QString m_uniqueID;
    QString m_title;
    QString m_folder;
    QString m_fileName = QStringLiteral("index");
    RWAbstractPluginPtr m_plugin;
    QString m_storedPluginClass;
    QByteArray m_storedPluginArchive;
    std::weak_ptr<RWDocument> m_document;
    bool m_changed = false;
};

using RWPagePtr = std::shared_ptr<RWPage>;
