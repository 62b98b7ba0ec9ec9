/*
 * Checks how resources become a tree of folders and tickable leaves, and how the ticked leaves are
 * read back as identifier and path records. The first tests fill a handler by hand through
 * addResourceWithPath(); the later ones let handlerForResources() build it from a document's
 * resources and a product's entries. Trees are compared as text made by dump() and leafPaths(),
 * while a model tester in fatal mode watches most of the handlers for inconsistent indexes or
 * signals.
 */
#include "PickerFixture.h"

#include "Source/Outline/ZNTVantoryResourceOutlineHandler.h"

#include <QAbstractItemModelTester>
#include <QTreeView>

#include <functional>

namespace {

// "name[state]" with children in parentheses, depth first.
QString dump(const ZNTVantoryOutlineHandlerNode *node, bool states = false)
{
    // Recurses once per folder and joins siblings with a space, so the root's own name is left
    // out. The states read 1 for ticked, 0 for unticked and -1 for a folder with both below it, as
    // in "images[-1](a.png[0] b.png[1])".
    QStringList out;
    for (const auto &child : node->children()) {
        QString text = child->name();
        if (states)
            text += u'[' + QString::number(child->state()) + u']';
        if (!child->isLeaf())
            text += u'(' + dump(child.get(), states) + u')';
        out << text;
    }
    return out.join(u' ');
}

// Collects the paths depth first, in the order dump() prints the leaves. Folders add nothing
// themselves, so a node that began as a leaf and later got children drops out: "x" then "x/y.png"
// gives only "x/y.png".
QStringList leafPaths(const ZNTVantoryOutlineHandlerNode *node)
{
    QStringList out;
    for (const auto &child : node->children()) {
        if (child->isLeaf())
            out << static_cast<const ZNTVantoryResourceHandlerNode *>(child.get())->path();
        else
            out << leafPaths(child.get());
    }
    return out;
}

// One layout case: the paths in the order they are added, the expected dump() text, and the
// expected leaf paths, which can differ from the paths given.
struct TreeCase {
    const char *name;
    QStringList paths;
    QString tree;
    QStringList leafPaths;
};

} // namespace

TEST(ResourceOutlineHandler, LaysResourcesOutByTheirPaths)
{
    const TreeCase cases[] = {
        {"folders in first-appearance order",
         {"images/shop/a.png", "images/b.png", "c.png"},
         "images(shop(a.png) b.png) c.png",
         {"images/shop/a.png", "images/b.png", "c.png"}},
        {"a folder named like a leaf descends into the leaf", {"x", "x/y.png"}, "x(y.png)", {"x/y.png"}},
        {"equal paths are never merged", {"a.png", "a.png"}, "a.png a.png", {"a.png", "a.png"}},
        {"names match case-sensitively",
         {"Img/a.png", "img/b.png"},
         "Img(a.png) img(b.png)",
         {"Img/a.png", "img/b.png"}},
        {"a leading slash is a component, empty ones are none",
         {"/abs//a.png", "dir/b.png/"},
         "/(abs(a.png)) dir(b.png)",
         {"//abs/a.png", "dir/b.png"}},
        {"parent steps are ordinary folders",
         {"../resources/a.png", "../resources/b.png"},
         "..(resources(a.png b.png))",
         {"../resources/a.png", "../resources/b.png"}},
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.name);
        ZNTVantoryResourceOutlineHandler handler;
        QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTreeView view;
        // The view is attached and expanded while the tree is still empty, so the insertions below
        // reach a live view as well as the tester.
        view.setModel(&handler);
        view.expandAll();
        for (const QString &path : c.paths)
            handler.addResourceWithPath(path, QStringLiteral("id-") + path, false);
        EXPECT_EQ(dump(handler.root().get()), c.tree);
        // A leaf's path reads as its node names joined by slashes, not as the string passed in.
        // "/abs//a.png" has the components "/", "abs" and "a.png" and comes back as "//abs/a.png";
        // "dir/b.png/" loses its trailing slash.
        EXPECT_EQ(leafPaths(handler.root().get()), c.leafPaths);
        EXPECT_EQ(handler.root()->name(), "%ROOT%");
        EXPECT_TRUE(handler.resourceRoot()->identifier().isEmpty());
    }
}

TEST(ResourceOutlineHandler, SelectedResourcesAreTheTickedLeavesDepthFirst)
{
    ZNTVantoryResourceOutlineHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The last argument is the leaf's initial tick. z.png is added first and so takes row 0, which
    // puts the images folder at row 1 for the click further down.
    handler.addResourceWithPath(QStringLiteral("z.png"), QStringLiteral("rz"), true);
    handler.addResourceWithPath(QStringLiteral("images/a.png"), QStringLiteral("ra"), false);
    handler.addResourceWithPath(QStringLiteral("images/b.png"), QStringLiteral("rb"), true);
    EXPECT_EQ(dump(handler.root().get(), true), "z.png[1] images[-1](a.png[0] b.png[1])");

    const ArrayPtr selected = handler.selectedResources();
    // The half-ticked folder yields no record of its own; only its ticked leaf b.png does.
    EXPECT_EQ(entries(selected), (QStringList{"rz=z.png", "rb=images/b.png"}));
    for (const Value &record : *selected)
        EXPECT_EQ(record.toDictionary()->keys(), (QStringList{"identifier", "path"}));

    // A click on the folder through the model ticks everything below it.
    const QModelIndex images = handler.index(1, 0);
    ASSERT_TRUE(handler.setData(images, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(entries(handler.selectedResources()),
              (QStringList{"rz=z.png", "ra=images/a.png", "rb=images/b.png"}));
}

using ResourceTreeFromDocument = PickerFixture;

TEST_F(ResourceTreeFromDocument, SortsByNameResolvesPathsAndTicksTheProductsResources)
{
    addResources();
    // Sorted case-sensitively by name: upper case first.
    document->resources()->addChild(
        std::make_shared<RWSiteResource>(QStringLiteral("rZ"), QStringLiteral("Z.png"), QByteArray("z")));
    // The path stored here matches nothing in the document. The tick is found through the
    // identifier "ra", and the record read back carries the current path instead.
    resources()->append(entry(QStringLiteral("ra"), QStringLiteral("an old path")));
    // A typed address shares the product's list but has no leaf in the tree, so it must not show
    // up among the selected resources.
    resources()->append(entry(QStringLiteral("URL"), QStringLiteral("https://example.com/b.png")));

    const auto handler = ZNTVantoryResourceOutlineHandler::handlerForResources(plugin->resourceInfoList(),
                                                                               plugin, resources());
    QAbstractItemModelTester tester(handler.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Settles the folder states before they are dumped: shop holds only the ticked a.png and gets
    // 1, while images also holds the unticked b.png and gets -1, as do the folders above it. The
    // order follows the sorted names Z.png, a.png, b.png, c.png; a.png creates the images folder,
    // which therefore precedes c.png.
    handler->root()->adjustMixedStateDownward();
    // The page lives in "shop", so every published path starts one folder up.
    EXPECT_EQ(dump(handler->root().get(), true),
              "..[-1](resources[-1](Z.png[0] images[-1](shop[1](a.png[1]) b.png[0]) c.png[0]))");
    EXPECT_EQ(entries(handler->selectedResources()), (QStringList{"ra=../resources/images/shop/a.png"}));
    EXPECT_EQ(handler->parentPlugin(), plugin);

    const QModelIndex top = handler->index(0, 0);
    // The internal -1 reaches views as Qt::PartiallyChecked.
    EXPECT_EQ(top.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
}

TEST_F(ResourceTreeFromDocument, AResourceTheExporterCannotPlaceShowsUnderItsName)
{
    addResources();
    resources()->append(entry(QStringLiteral("rb"), QStringLiteral("b.png")));
    // The optional last argument replaces the exporter as the source of paths. Returning no value
    // for "rb" makes that resource fall back to its name at the top level, while the others become
    // "p/ra" and "p/rc" and share the folder p.
    const auto handler = ZNTVantoryResourceOutlineHandler::handlerForResources(
        plugin->resourceInfoList(), plugin, resources(),
        [](const QString &identifier) -> std::optional<QString> {
            if (identifier == QLatin1String("rb"))
                return std::nullopt;
            return QStringLiteral("p/") + identifier;
        });
    EXPECT_EQ(dump(handler->root().get()), "p(ra rc) b.png");
    // The fallback name also serves as the record's path, and the tick still works because it goes
    // by identifier.
    EXPECT_EQ(entries(handler->selectedResources()), (QStringList{"rb=b.png"}));
}
