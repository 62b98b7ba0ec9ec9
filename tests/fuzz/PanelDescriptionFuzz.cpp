// Fuzzes the settings panels' description reader: any text is read or refused without a
// crash or undefined behaviour, and every number it hands the panel generator is in range.

#include "Source/Editor/ZNTVantoryPanelDescription.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<PanelDescription> description = PanelDescription::fromJSON(json, &error);
    if (!description) {
        check(!error.isEmpty(), "a refused description says why");
        return 0;
    }
    for (const PanelSectionDescription &section : description->sections) {
        const int height = section.boxHeight();
        check(height >= 35 && height <= PanelSectionDescription::MaximumHeight, "box height in range");
        for (const PanelItem &item : section.items) {
            check(item.rows >= 1 && item.rows <= PanelItem::MaximumRows, "rows in range");
            check(item.decimals >= 0 && item.decimals <= 15, "decimals in range");
            check(item.rowHeight() >= 22 && item.rowHeight() <= 22 * PanelItem::MaximumRows,
                  "row height in range");
        }
    }
    return 0;
}
