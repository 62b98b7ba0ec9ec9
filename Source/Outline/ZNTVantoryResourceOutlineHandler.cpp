#include "ZNTVantoryResourceOutlineHandler.h"

#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryResourceHandler.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include <algorithm>

namespace {

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

ZNTVantoryResourceOutlineHandler::ZNTVantoryResourceOutlineHandler(QObject *parent)
    : ZNTVantoryOutlineHandler(ZNTVantoryResourceHandlerNode::create(), parent)
{}

std::unique_ptr<ZNTVantoryResourceOutlineHandler> ZNTVantoryResourceOutlineHandler::handlerForResources(
    const ArrayPtr &resourceInfoList, const std::shared_ptr<ZNTVantory> &plugin,
    const ArrayPtr &productResources, const PathResolver &resolver)
{
    QList<DictionaryPtr> entries;
    if (resourceInfoList) {
        for (const Value &item : *resourceInfoList) {
            if (const DictionaryPtr entry = item.toDictionary())
                entries.append(entry);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const DictionaryPtr &a, const DictionaryPtr &b) {
        return a->string(QStringLiteral("Name"))
                   .compare(b->string(QStringLiteral("Name")), Qt::CaseSensitive) < 0;
    });

    auto handler = std::make_unique<ZNTVantoryResourceOutlineHandler>();
    handler->setParentPlugin(plugin);
    for (const DictionaryPtr &entry : std::as_const(entries)) {
        const QString identifier = entry->string(QStringLiteral("Identifier"));
        std::optional<QString> path;
        if (resolver)
            path = resolver(identifier);
        else if (plugin)
            path = ZNTVantoryResourceHandler::pathForResourceIdentifier(identifier, *plugin);
        // A resource the exporter cannot place still shows (under its name), so that closing
        // the picker does not drop the product's entry for it.
        if (!path)
            path = entry->string(QStringLiteral("Name"));
        bool selected = false;
        if (productResources) {
            selected = std::any_of(productResources->begin(), productResources->end(), [&](const Value &v) {
                const DictionaryPtr resource = v.toDictionary();
                return resource && resource->value(IdentifierKey).isString() &&
                       resource->string(IdentifierKey) == identifier;
            });
        }
        handler->addResourceWithPath(*path, identifier, selected);
    }
    return handler;
}

void ZNTVantoryResourceOutlineHandler::addResourceWithPath(const QString &path, const QString &identifier,
                                                           bool isSelected)
{
    const auto leaf = ZNTVantoryResourceHandlerNode::create(lastPathComponent(path), identifier);
    ZNTVantoryOutlineHandlerNode *node = root().get();
    for (const QString &component : pathComponents(deletingLastPathComponent(path)))
        node = addComponentPath(component, node);
    appendChild(node, leaf);
    if (isSelected) {
        leaf->setState(ZNTVantoryOutlineHandlerNode::StateOn);
        reloadAllRows();
    }
}

ZNTVantoryOutlineHandlerNode *
ZNTVantoryResourceOutlineHandler::addComponentPath(const QString &component,
                                                   ZNTVantoryOutlineHandlerNode *node)
{
    if (!node)
        node = root().get();
    for (const auto &child : node->children()) {
        if (child->name() == component)
            return child.get();
    }
    const auto folder = ZNTVantoryResourceHandlerNode::create(component);
    appendChild(node, folder);
    return folder.get();
}

ArrayPtr ZNTVantoryResourceOutlineHandler::selectedResources() const
{
    auto selected = Array::create();
    for (const auto &leaf : selectedLeaves()) {
        const auto *resource = dynamic_cast<const ZNTVantoryResourceHandlerNode *>(leaf.get());
        if (!resource)
            continue;
        selected->append(
            Dictionary::create({{PathKey, resource->path()}, {IdentifierKey, resource->identifier()}}));
    }
    return selected;
}

ZNTVantoryResourceHandlerNode *ZNTVantoryResourceOutlineHandler::resourceRoot() const
{
    return static_cast<ZNTVantoryResourceHandlerNode *>(root().get());
}

void ZNTVantoryResourceOutlineHandler::appendChild(ZNTVantoryOutlineHandlerNode *node,
                                                   const ZNTVantoryOutlineHandlerNodePtr &child)
{
    const int row = int(node->children().size());
    beginInsertRows(indexForNode(node), row, row);
    node->addChild(child);
    endInsertRows();
}

QString ZNTVantoryResourceOutlineHandler::lastPathComponent(const QString &path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

QString ZNTVantoryResourceOutlineHandler::deletingLastPathComponent(const QString &path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    if (slash == 0)
        return QStringLiteral("/");
    return withoutTrailingSlashes(trimmed.left(slash));
}

QStringList ZNTVantoryResourceOutlineHandler::pathComponents(const QString &path)
{
    QStringList components;
    if (path.startsWith(u'/'))
        components.append(QStringLiteral("/"));
    components.append(path.split(u'/', Qt::SkipEmptyParts));
    return components;
}
