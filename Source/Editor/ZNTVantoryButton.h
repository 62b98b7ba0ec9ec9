#pragma once
// A push button whose title is an icon glyph of the font "FontAwesome". Without that font
// the button keeps the font the form gave it.

#include "Platform/Widgets/NibLoading.h"

#include <QFont>
#include <QPushButton>

#include <optional>

class ZNTVantoryButton : public QPushButton, public NibAwakening {
    Q_OBJECT
public:
    explicit ZNTVantoryButton(QWidget *parent = nullptr);

    void awakeFromNib() override { finishSetup(); }
    // Subclasses that add to it call this first, and call their own from their constructor.
    virtual void finishSetup();

    // The icon font at its default size; none when it is not available.
    static std::optional<QFont> iconFont();
};
