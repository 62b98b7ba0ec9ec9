// The editor's country trees: the country panel, filled from the page's saved countries, and
// the titles, widths and opened rows of any outline view that shows a country tree.

#include "ZNTVantoryContentViewController.h"

#include "Source/Outline/ZNTVantoryCountryHandler.h"
#include "Source/Outline/ZNTVantoryCountryHandlerNode.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantorySettings.h"

#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"

#include "ui_ZNTVantoryContentView.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <functional>

// The handler is set as the model and its columns are laid out at once, while the saved countries
// follow in a later block that reaches the main queue by way of the background queue.
void ZNTVantoryContentViewController::queueCountryPanel()
{
    m_countryPanelHandler = new ZNTVantoryCountryHandler;
    m_countryPanelHandler->setParentPlugin(m_plugin);
    m_ui->countryOutlineView->setModel(m_countryPanelHandler);
    presentCountryTree(m_ui->countryOutlineView, true);
    // QPointer turns null when the controller is destroyed, so a block that arrives after the
    // editor has gone does nothing.
    QPointer<ZNTVantoryContentViewController> self(this);
    // The lambda is mutable because it moves its captured pointer on into the inner block; only
    // that block, on the main queue, tests and uses it.
    Dispatch::globalQueue(Dispatch::Priority::Background).async([self]() mutable {
        Dispatch::mainQueue().async([self = std::move(self)] {
            if (self)
                self->fillCountryPanel();
        });
    });
}

void ZNTVantoryContentViewController::fillCountryPanel()
{
    if (!m_countryPanelHandler || !m_ui)
        return;
    const DictionaryPtr rw = ZNTVantorySettings::branch(m_plugin->panels(), ZNTVantorySettings::RW);
    // Without an RW branch the merge still runs, with a null array.
    m_countryPanelHandler->mergeWithSavingArray(rw ? rw->array(ZNTVantorySettings::AllowedCountries)
                                                   : nullptr);
    // Which rows open depends on node states and rates, so this has to follow the merge.
    expandCountryRows(m_ui->countryOutlineView, true);
}

// Walks the shown rows from the top and opens a row whose state is -1 or, with alsoOtherRates, one
// with a direct child at another rate. A parent at 19 with children at 19 and 7 opens; with all of
// them at 19 it stays as it is.
void ZNTVantoryContentViewController::expandCountryRows(QTreeView *outline, bool alsoOtherRates)
{
    auto *handler = outline ? qobject_cast<ZNTVantoryCountryHandler *>(outline->model()) : nullptr;
    if (!handler)
        return;
    // Expanding shows the children right below their row, so they are walked in turn.
    QModelIndex index = handler->rowCount() > 0 ? handler->index(0, 0) : QModelIndex();
    while (index.isValid()) {
        auto *node = static_cast<ZNTVantoryCountryHandlerNode *>(handler->nodeForIndex(index));
        bool expand = node && node->state() == -1;
        // Rates are compared as doubles without a tolerance, and the loop stops at the first child
        // that differs.
        for (size_t i = 0; alsoOtherRates && node && !expand && i < node->childCount(); ++i)
            expand = node->childAt(i)->taxRate().toDouble() != node->taxRate().toDouble();
        if (expand)
            outline->expand(index);
        // This must come after the expand call. Below a row left closed comes the next shown row,
        // so hidden descendants are not tested.
        index = outline->indexBelow(index);
    }
}

void ZNTVantoryContentViewController::presentCountryTree(QTreeView *outline, bool showsRates) const
{
    auto *handler = outline ? qobject_cast<ZNTVantoryCountryHandler *>(outline->model()) : nullptr;
    if (!handler)
        return;
    const QList<std::pair<QString, QString>> titles = {
        {ZNTVantoryOutlineHandler::NameColumn, QStringLiteral("CountryColumnName")},
        {ZNTVantoryCountryHandler::CodeColumn, QStringLiteral("CountryColumnCode")},
        {ZNTVantoryCountryHandler::TaxRateColumn, QStringLiteral("CountryColumnTaxRate")},
        {ZNTVantoryCountryHandler::TaxRate2Column, QStringLiteral("CountryColumnTaxRate2")},
        {ZNTVantoryCountryHandler::TaxRate3Column, QStringLiteral("CountryColumnTaxRate3")}};
    const QFontMetrics metrics = outline->fontMetrics();
    QHeaderView *header = outline->header();
    for (const auto &[identifier, key] : titles) {
        const int column = handler->columnOf(identifier);
        // A handler without this column is skipped, as a negative index must not reach the header.
        if (column < 0)
            continue;
        const QString title = ZNTVantory::bundle().localizedString(key);
        handler->setColumnTitle(identifier, title);
        // A title 60 pixels wide with an average character of 7 gives a section of 81.
        header->resizeSection(column, metrics.horizontalAdvance(title) + 3 * metrics.averageCharWidth());
        // The prefix test covers every listed identifier that begins with TaxRateColumn's text,
        // and a true showsRates shows such columns again.
        outline->setColumnHidden(column, !showsRates &&
                                             identifier.startsWith(ZNTVantoryCountryHandler::TaxRateColumn));
    }
    // The name column fits the longest name at its depth, after the check box.
    const int checkBox = outline->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, outline);
    int nameWidth = 0;
    // A std::function, because the lambda has to call itself for each level.
    const std::function<void(const ZNTVantoryCountryHandlerNode *, int)> measure =
        [&](const ZNTVantoryCountryHandlerNode *node, int depth) {
            for (size_t i = 0; i < node->childCount(); ++i) {
                const ZNTVantoryCountryHandlerNode *child = node->childAt(i);
                nameWidth = std::max(nameWidth, depth * outline->indentation() +
                                                    metrics.horizontalAdvance(child->name()));
                measure(child, depth + 1);
            }
        };
    // The root's own name is not measured, and its children count one indentation. With an
    // indentation of 20, a name of 100 pixels at depth 2 needs 140.
    measure(handler->countryRoot(), 1);
    const int nameColumn = handler->columnOf(ZNTVantoryOutlineHandler::NameColumn);
    // Replaces the width the loop above took from the column's title.
    if (nameColumn >= 0)
        header->resizeSection(nameColumn, nameWidth + checkBox + 4 * metrics.averageCharWidth());
    // A stretched last section would ignore the width computed for it.
    header->setStretchLastSection(false);
}
