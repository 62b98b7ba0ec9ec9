#pragma once
// Resolution of a site resource to the address under which the plug-in's page reaches it
// once published, as the host's HTML exporter writes a link to it.

#include <QString>

#include <optional>

class ZNTVantory;

class ZNTVantoryResourceHandler final {
public:
    // The text between the first two double quotes of the link the exporter writes from the
    // plug-in's page to "rw://resource.<identifier>"; none when the link has no such text.
    static std::optional<QString> pathForResourceIdentifier(const QString &identifier,
                                                            const ZNTVantory &plugin);
};
