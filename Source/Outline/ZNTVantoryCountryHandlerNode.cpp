/*
 * Gives country tree nodes access to their three rates by property name, so that the model can
 * pass a column identifier straight through. It also hands out children already cast to the
 * country node type.
 */
#include "ZNTVantoryCountryHandlerNode.h"

namespace {
// These texts must match the handler's rate column identifiers. If one side changed alone, that
// column would no longer count as a rate column.
const QString kTaxRate = QStringLiteral("taxRate");
const QString kTaxRate2 = QStringLiteral("taxRate2");
const QString kTaxRate3 = QStringLiteral("taxRate3");
} // namespace

ZNTVantoryCountryHandlerNodePtr ZNTVantoryCountryHandlerNode::create(const QString &name, const QString &code)
{
    auto node = std::make_shared<ZNTVantoryCountryHandlerNode>();
    node->setName(name);
    node->setCode(code);
    return node;
}

Value ZNTVantoryCountryHandlerNode::rate(const QString &property) const
{
    if (property == kTaxRate)
        return m_taxRate;
    if (property == kTaxRate2)
        return m_taxRate2;
    if (property == kTaxRate3)
        return m_taxRate3;
    return {};
}

bool ZNTVantoryCountryHandlerNode::setRate(const QString &property, const Value &rate)
{
    if (property == kTaxRate)
        m_taxRate = rate;
    else if (property == kTaxRate2)
        m_taxRate2 = rate;
    else if (property == kTaxRate3)
        m_taxRate3 = rate;
    else
        return false;
    return true;
}

bool ZNTVantoryCountryHandlerNode::isRateProperty(const QString &property)
{
    return property == kTaxRate || property == kTaxRate2 || property == kTaxRate3;
}

ZNTVantoryCountryHandlerNode *ZNTVantoryCountryHandlerNode::childAt(size_t index) const
{
    // An index past the end gives null. The returned pointer does not own the child; the parent's
    // list keeps it alive.
    return index < children().size() ? static_cast<ZNTVantoryCountryHandlerNode *>(children()[index].get())
                                     : nullptr;
}
