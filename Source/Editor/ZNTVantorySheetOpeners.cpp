/*
 * Keeps one process-wide table of openers by sheet name, which setOpener fills and opener reads.
 */
#include "ZNTVantorySheetOpeners.h"

#include <QHash>

namespace {
QHash<QString, ZNTVantorySheetOpeners::Opener> &openers()
{
    // Built on first use, so start-up order cannot reach it unconstructed.
    static QHash<QString, ZNTVantorySheetOpeners::Opener> table;
    return table;
}
} // namespace

void ZNTVantorySheetOpeners::setOpener(const QString &name, Opener opener)
{
    if (opener)
        openers().insert(name, std::move(opener));
    else
        openers().remove(name);
}

ZNTVantorySheetOpeners::Opener ZNTVantorySheetOpeners::opener(const QString &name)
{
    return openers().value(name);
}
