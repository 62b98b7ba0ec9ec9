#pragma once
// The resource picker's tree: the site's resources laid out in folders by their published
// paths, each resource a check-box leaf. (The class-level path resolution lives in
// Source/ZNTVantoryResourceHandler.h.)

#include "ZNTVantoryOutlineHandler.h"
#include "ZNTVantoryResourceHandlerNode.h"

#include "Platform/Value.h"

#include <functional>
#include <memory>
#include <optional>

class ZNTVantoryResourceOutlineHandler final : public ZNTVantoryOutlineHandler {
    Q_OBJECT
public:
    static inline const QString PathKey = QStringLiteral("path");
    static inline const QString IdentifierKey = QStringLiteral("identifier");
    // Where the page reaches a resource; none when it cannot be resolved.
    using PathResolver = std::function<std::optional<QString>(const QString &identifier)>;

    // init: a new resource node as the root.
    explicit ZNTVantoryResourceOutlineHandler(QObject *parent = nullptr);

    // The picker's tree for the host's resource list ("Name", "Identifier"), sorted by name;
    // a resource is ticked when `productResources` holds an entry with its identifier. Paths
    // come from pathForResourceIdentifier, or from `resolver` when given.
    static std::unique_ptr<ZNTVantoryResourceOutlineHandler>
    handlerForResources(const ArrayPtr &resourceInfoList, const std::shared_ptr<ZNTVantory> &plugin,
                        const ArrayPtr &productResources, const PathResolver &resolver = {});

    // Adds one leaf named by the path's last component below the folders of the rest of the
    // path; ticks it (re-deriving the tree) when selected.
    void addResourceWithPath(const QString &path, const QString &identifier, bool isSelected);
    // The first child of `node` named `component` (folder or leaf), made when there is none.
    ZNTVantoryOutlineHandlerNode *addComponentPath(const QString &component,
                                                   ZNTVantoryOutlineHandlerNode *node);
    // {"path", "identifier"} of every ticked leaf, depth first.
    ArrayPtr selectedResources() const;

    ZNTVantoryResourceHandlerNode *resourceRoot() const;

    // The platform's path splitting, as the tree uses it.
    static QString lastPathComponent(const QString &path);
    static QString deletingLastPathComponent(const QString &path);
    static QStringList pathComponents(const QString &path);

private:
    void appendChild(ZNTVantoryOutlineHandlerNode *node, const ZNTVantoryOutlineHandlerNodePtr &child);
};
