/*
 * Drives the resource picker through a full sheet cycle: opening builds a new tree from the site's
 * resources and ticks those in the selected product's list, and ending the sheet writes the ticks
 * back into that list. Entries whose identifier is "URL" are typed addresses and survive the
 * write. The fixture's sheets object stands in for the user, either ending the sheet on request or
 * answering with a code queued beforehand. Clicks are imitated by tick(), which goes through the
 * model as a view would.
 */
#include "PickerFixture.h"

#include "Source/Editor/ZNTVantoryResourcePicker.h"

#include "Platform/Bundle.h"

#include <QAbstractItemModelTester>
#include <QTreeView>

namespace {

class ResourcePicker : public PickerFixture {
public:
    void SetUp() override
    {
        PickerFixture::SetUp();
        // Takes the fixture's plain context, whose product the tests can set to null without going
        // through a controller.
        picker = ZNTVantoryResourcePicker::create(plugin, context);
        picker->setOutlets(&window, &outline);
    }

    // Ticks or clears the leaf with the identifier as the author's click does.
    void tick(const QString &identifier, bool on)
    {
        // The handler is created by showResourcePicker(), so tick() may only be called after it.
        auto *handler = picker->resourcePickerHandler().get();
        // A std::function because the lambda has to call itself. An invalid index has two meanings
        // here: as the argument it is the root, as the result it says that nothing was found below
        // the parent.
        std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QModelIndex {
            for (int row = 0; row < handler->rowCount(parent); ++row) {
                const QModelIndex index = handler->index(row, 0, parent);
                const auto *node = static_cast<ZNTVantoryResourceHandlerNode *>(handler->nodeForIndex(index));
                if (node->identifier() == identifier)
                    return index;
                if (const QModelIndex below = find(index); below.isValid())
                    return below;
            }
            return {};
        };
        const QModelIndex index = find({});
        // Stops an unknown identifier before setData() gets an invalid index. A fatal assertion
        // only leaves tick(), so the calling test goes on, marked as failed.
        ASSERT_TRUE(index.isValid()) << qPrintable(identifier);
        handler->setData(index, int(on ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
    }

    Sheet window;
    QTreeView outline;
    // Declared after the window and outline it is given, so this reference is dropped while both
    // still exist.
    std::shared_ptr<ZNTVantoryResourcePicker> picker;
};

} // namespace

TEST_F(ResourcePicker, ASiteWithoutResourcesAlertsAndLeavesTheProductAlone)
{
    // The scripted presenter records alerts, which lets the test read their texts.
    auto alerts = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenterScope scope(alerts);
    resources()->append(entry(QStringLiteral("gone"), QStringLiteral("gone.png")));

    picker->showResourcePicker();

    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts().first().title,
              Bundle::pluginBundle().localizedString("NoResourcesTitle"));
    EXPECT_EQ(alerts->shownAlerts().first().message,
              Bundle::pluginBundle().localizedString("NoResourcesMessage"));
    // Should a lookup give back the key itself for an unknown string, both sides of the title
    // comparison would be equal anyway; this line rules that case out.
    EXPECT_NE(alerts->shownAlerts().first().title, "NoResourcesTitle");
    EXPECT_TRUE(sheets.begun().isEmpty());
    // With no sheet begun there is no end of a sheet either, so even an entry whose resource does
    // not exist stays in the list.
    EXPECT_EQ(entries(resources()), (QStringList{"gone=gone.png"}));
    EXPECT_FALSE(picker->resourcePickerHandler());
}

TEST_F(ResourcePicker, DoesNothingWithoutASelectedProduct)
{
    addResources();
    context->product = nullptr;
    picker->showResourcePicker();
    EXPECT_TRUE(sheets.begun().isEmpty());
    EXPECT_FALSE(picker->resourcePickerHandler());
}

TEST_F(ResourcePicker, ClosingMakesTheSiteResourcesMatchTheTickedOnes)
{
    addResources();
    const QString a = QStringLiteral("../resources/images/shop/a.png");
    const QString b = QStringLiteral("../resources/images/b.png");
    resources()->append(entry(QStringLiteral("URL"), QStringLiteral("https://example.com/x.png")));
    resources()->append(entry(QStringLiteral("rb"), QStringLiteral("images/b.png"))); // stale path
    resources()->append(entry(QStringLiteral("ra"), a));
    resources()->append(entry(QStringLiteral("rc"), QStringLiteral("../resources/c.png")));

    picker->showResourcePicker();
    // No answer was queued, so the sheet stays open and the ticks can be changed before it is
    // closed.
    ASSERT_EQ(sheets.begun().size(), 1);
    EXPECT_EQ(sheets.begun().first().sheet, &window);
    auto *handler = picker->resourcePickerHandler().get();
    ASSERT_TRUE(handler);
    // Attached after the tree is filled, so what it watches is the change of ticks below.
    QAbstractItemModelTester tester(handler, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(outline.model(), handler);
    EXPECT_TRUE(outline.isExpanded(handler->index(0, 0)));
    // Ticked by identifier alone, the stale b.png included; the folders follow.
    EXPECT_EQ(entries(handler->selectedResources()),
              (QStringList{"ra=" + a, "rb=" + b, "rc=../resources/c.png"}));

    tick(QStringLiteral("rc"), false);
    picker->hideResourcePicker();

    // hideResourcePicker() ends the sheet with code 1; the list is written back in the course of
    // that call.
    EXPECT_EQ(sheets.endedCodes(), QList<int>{1});
    // The typed address stays, a.png stays in place, c.png goes, and b.png is replaced by an
    // entry with its current path at the end.
    EXPECT_EQ(entries(resources()), (QStringList{"URL=https://example.com/x.png", "ra=" + a, "rb=" + b}));
    EXPECT_TRUE(page->isChanged());
}

TEST_F(ResourcePicker, ClosingWithNothingTickedKeepsOnlyTypedAddresses)
{
    addResources();
    resources()->append(entry(QStringLiteral("ra"), QStringLiteral("../resources/images/shop/a.png")));
    resources()->append(entry(QStringLiteral("URL"), QStringLiteral("https://example.com/x.png")));
    resources()->append(entry(QStringLiteral("rb"), QStringLiteral("../resources/images/b.png")));

    picker->showResourcePicker();
    tick(QStringLiteral("ra"), false);
    tick(QStringLiteral("rb"), false);
    // Any end of the sheet applies the ticks, not only the button.
    sheets.endSheet(&window, 0);

    // Code 0 removes the unticked entries just as code 1 would, so there is no way to close the
    // sheet that discards the ticks.
    EXPECT_EQ(entries(resources()), (QStringList{"URL=https://example.com/x.png"}));
}

TEST_F(ResourcePicker, NewlyTickedResourcesAreAppendedAsTwoKeyEntries)
{
    addResources();
    picker->showResourcePicker();
    // Ticked in the reverse of tree order, so the expected list also shows that the order of
    // clicks does not count.
    tick(QStringLiteral("rc"), true);
    tick(QStringLiteral("ra"), true);
    picker->hideResourcePicker();

    // In tree order: the images folder comes before c.png.
    EXPECT_EQ(entries(resources()),
              (QStringList{"ra=../resources/images/shop/a.png", "rc=../resources/c.png"}));
    for (const Value &item : *resources())
        EXPECT_EQ(item.toDictionary()->keys(), (QStringList{"identifier", "path"}));
    // The list holds copies: a second opening starts from the list, not from the old tree.
    const ArrayPtr selected = picker->resourcePickerHandler()->selectedResources();
    // Compares identity, not content: the entry and the tree's record hold equal data but must be
    // two dictionaries, or editing one would change the other.
    EXPECT_FALSE(resources()->at(0).isSame(selected->at(0)));

    // Holding the old handler keeps its address in use, so the inequality below cannot fail or
    // pass by a reused address.
    const auto first = picker->resourcePickerHandler();
    // The sheet ends at once with untouched ticks, and the list must come out the same, with no
    // entry doubled or moved.
    sheets.answerNextWith(1);
    picker->showResourcePicker();
    EXPECT_NE(picker->resourcePickerHandler(), first);
    EXPECT_EQ(outline.model(), picker->resourcePickerHandler().get());
    EXPECT_EQ(entries(resources()),
              (QStringList{"ra=../resources/images/shop/a.png", "rc=../resources/c.png"}));
}
