#pragma once
// The site's resources: files the author added to the site (images and the like), each with a
// stable identifier, kept in a tree of folders.

#include "Platform/Object.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class RWSiteResource final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("RWSiteResource");

    // A resource with a new identifier.
    RWSiteResource(const QString &name, const QByteArray &data);
    RWSiteResource(const QString &identifier, const QString &name, const QByteArray &data);

    QString className() const override { return ClassName; }
    Value value(const QString &key) const override;

    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QByteArray data() const { return m_data; }
    void setData(const QByteArray &data) { m_data = data; }

private:
    QString m_identifier;
    QString m_name;
    QByteArray m_data;
};

class RWSiteFolder final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("RWSiteFolder");

    explicit RWSiteFolder(const QString &name = {})
        : m_name(name)
    {}

    QString className() const override { return ClassName; }
    Value value(const QString &key) const override;

    QString name() const { return m_name; }
    // Resources and sub-folders, in display order.
    QList<ObjectPtr> children() const { return m_children; }
    void addChild(const ObjectPtr &child);
    bool removeChild(const ObjectPtr &child);

    // Every resource below this folder, depth first in display order.
    QList<std::shared_ptr<RWSiteResource>> allResources() const;
    std::shared_ptr<RWSiteResource> resourceForIdentifier(const QString &identifier) const;
    // The folder path of a resource below this folder ("images/products"); empty for a direct
    // child, none when the resource is not below it.
    std::optional<QString> folderPathOfResource(const QString &identifier) const;

private:
    QString m_name;
    QList<ObjectPtr> m_children;
};

using RWSiteResourcePtr = std::shared_ptr<RWSiteResource>;
using RWSiteFolderPtr = std::shared_ptr<RWSiteFolder>;
