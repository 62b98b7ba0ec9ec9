#pragma once
// A region, country or state of the country tree: the check-box node with the country's or
// state's code and up to three tax rates (numbers; a rate may hold no value).

#include "Platform/Value.h"
#include "ZNTVantoryOutlineHandlerNode.h"

class ZNTVantoryCountryHandlerNode;
using ZNTVantoryCountryHandlerNodePtr = std::shared_ptr<ZNTVantoryCountryHandlerNode>;

class ZNTVantoryCountryHandlerNode final : public ZNTVantoryOutlineHandlerNode {
public:
    static ZNTVantoryCountryHandlerNodePtr create(const QString &name = {}, const QString &code = {});

    Value taxRate() const { return m_taxRate; }
    void setTaxRate(const Value &rate) { m_taxRate = rate; }
    Value taxRate2() const { return m_taxRate2; }
    void setTaxRate2(const Value &rate) { m_taxRate2 = rate; }
    Value taxRate3() const { return m_taxRate3; }
    void setTaxRate3(const Value &rate) { m_taxRate3 = rate; }
    QString code() const { return m_code; }
    void setCode(const QString &code) { m_code = code; }

    // The rate property named "taxRate", "taxRate2" or "taxRate3"; null for any other name.
    Value rate(const QString &property) const;
    // Sets the named rate property; answers false (and changes nothing) for any other name.
    bool setRate(const QString &property, const Value &rate);
    static bool isRateProperty(const QString &property);

    // The node's children as country nodes (every node of a country tree is one).
    ZNTVantoryCountryHandlerNode *childAt(size_t index) const;
    size_t childCount() const { return children().size(); }

private:
    Value m_taxRate = 0;
    Value m_taxRate2 = 0;
    Value m_taxRate3 = 0;
    QString m_code;
};
