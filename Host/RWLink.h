#pragma once
// A link as the host's link panel makes it: an address ("rw://resource.<id>" for a site
// resource, "rw://page.<id>" for a page of the site, or any web address), a name, and flags.

#include <QString>

class RWLink final {
public:
    RWLink() = default;
    // initWithHREF:internal:
    RWLink(const QString &href, bool internal)
        : m_href(href)
        , m_internal(internal)
    {}

    QString href() const { return m_href; }
    void setHref(const QString &href) { m_href = href; }
    bool isInternal() const { return m_internal; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isAsset() const { return m_asset; }
    void setAsset(bool asset) { m_asset = asset; }
    QString target() const { return m_target; }
    void setTarget(const QString &target) { m_target = target; }

    // The site resource's identifier for "rw://resource.<id>", else empty.
    QString resourceIdentifier() const { return suffixAfter(QStringLiteral("rw://resource.")); }
    // The page's id for "rw://page.<id>", else empty.
    QString pageIdentifier() const { return suffixAfter(QStringLiteral("rw://page.")); }

private:
    QString suffixAfter(const QString &prefix) const
    {
        return m_href.startsWith(prefix) ? m_href.mid(prefix.size()) : QString();
    }

    QString m_href;
    bool m_internal = false;
    bool m_asset = false;
    QString m_name;
    QString m_target;
};
