#pragma once
// A pop-up button whose items are icon glyphs of the font "FontAwesome". Without that font
// the pop-up keeps the font the form gave it.

#include "Platform/Widgets/NibLoading.h"

#include <QComboBox>

class ZNTVantoryNSPopUpButton : public QComboBox, public NibAwakening {
    Q_OBJECT
public:
    explicit ZNTVantoryNSPopUpButton(QWidget *parent = nullptr);

    void awakeFromNib() override { finishSetup(); }
    virtual void finishSetup();
};
