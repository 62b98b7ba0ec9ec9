/*
 * Keeps a site's resources in a tree: a folder's children are plain objects, told apart by a
 * dynamic cast to resource or folder. Renaming a resource, or adding or removing a child, changes
 * the state first and then reports the key, so an observer reads the new value. The lookups walk
 * the tree afresh on every call and keep no index.
 */
#include "RWSiteResource.h"

#include "Platform/Array.h"

#include <QUuid>

// The identifier is a random UUID in upper case without braces; the other constructor takes an
// identifier that already exists.
RWSiteResource::RWSiteResource(const QString &name, const QByteArray &data)
    : RWSiteResource(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name, data)
{}

RWSiteResource::RWSiteResource(const QString &identifier, const QString &name, const QByteArray &data)
    : m_identifier(identifier)
    , m_name(name)
    , m_data(data)
{}

Value RWSiteResource::value(const QString &key) const
{
    if (key == QLatin1String("identifier"))
        return m_identifier;
    if (key == QLatin1String("name"))
        return m_name;
    // Unknown keys give a null value; the bytes and the identifier's setter are not reachable by
    // key.
    return {};
}

void RWSiteResource::setName(const QString &name)
{
    m_name = name;
    didChangeValueForKey(QStringLiteral("name"));
}

Value RWSiteFolder::value(const QString &key) const
{
    if (key == QLatin1String("name"))
        return m_name;
    if (key == QLatin1String("children")) {
        // A fresh array for each read: changing it leaves the folder's own list alone, though the
        // children in it are the same objects.
        auto children = Array::create();
        for (const ObjectPtr &child : m_children)
            children->append(child);
        return children;
    }
    return {};
}

void RWSiteFolder::addChild(const ObjectPtr &child)
{
    if (!child)
        return;
    m_children.append(child);
    didChangeValueForKey(QStringLiteral("children"));
}

bool RWSiteFolder::removeChild(const ObjectPtr &child)
{
    // Compares pointers and looks at direct children only; when nothing matched, observers hear
    // nothing.
    if (!m_children.removeOne(child))
        return false;
    didChangeValueForKey(QStringLiteral("children"));
    return true;
}

QList<RWSiteResourcePtr> RWSiteFolder::allResources() const
{
    QList<RWSiteResourcePtr> resources;
    for (const ObjectPtr &child : m_children) {
        if (auto resource = std::dynamic_pointer_cast<RWSiteResource>(child))
            resources << resource;
        else if (auto folder = std::dynamic_pointer_cast<RWSiteFolder>(child))
            resources << folder->allResources();
    }
    return resources;
}

RWSiteResourcePtr RWSiteFolder::resourceForIdentifier(const QString &identifier) const
{
    // Should two resources share an identifier, the first in display order wins.
    for (const RWSiteResourcePtr &resource : allResources()) {
        if (resource->identifier() == identifier)
            return resource;
    }
    return {};
}

std::optional<QString> RWSiteFolder::folderPathOfResource(const QString &identifier) const
{
    for (const ObjectPtr &child : m_children) {
        if (auto resource = std::dynamic_pointer_cast<RWSiteResource>(child)) {
            if (resource->identifier() == identifier)
                return QString();
        } else if (auto folder = std::dynamic_pointer_cast<RWSiteFolder>(child)) {
            // An empty inner path means "found directly in that folder", unlike no value, which
            // means "not there". For a resource in "products" inside "images", the innermost call
            // gives "", the next "products" and the outer one "images/products"; the name of the
            // folder first asked is left out.
            if (const auto inner = folder->folderPathOfResource(identifier))
                return inner->isEmpty() ? folder->name() : folder->name() + QLatin1Char('/') + *inner;
        }
    }
    return std::nullopt;
}
