/*
 * Sets the button's icon font on the pop-up at construction and again when the form awakens it.
 */
#include "ZNTVantoryNSPopUpButton.h"

#include "ZNTVantoryButton.h"

ZNTVantoryNSPopUpButton::ZNTVantoryNSPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    finishSetup();
}

void ZNTVantoryNSPopUpButton::finishSetup()
{
    if (const auto font = ZNTVantoryButton::iconFont())
        setFont(*font);
}
