/*
 * Sets the icon font when it is available, both on construction and on waking from a form.
 */
#include "ZNTVantoryButton.h"

#include "ZNTVantoryTabViewItem.h"

#include "Platform/Fonts.h"

#include <QApplication>

ZNTVantoryButton::ZNTVantoryButton(QWidget *parent)
    : QPushButton(parent)
{
    finishSetup();
}

void ZNTVantoryButton::finishSetup()
{
    // Runs twice for form buttons, harmlessly, as it sets the same font.
    if (const auto font = iconFont())
        setFont(*font);
}

std::optional<QFont> ZNTVantoryButton::iconFont()
{
    if (!Fonts::isFamilyAvailable(ZNTVantoryTabViewItem::IconFontFamily))
        return std::nullopt;
    QFont font(ZNTVantoryTabViewItem::IconFontFamily);
    font.setPointSizeF(QApplication::font().pointSizeF());
    return font;
}
