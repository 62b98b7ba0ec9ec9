#pragma once
// The host's HTML (and CSS) source editor: the text as typed, bindable as "string".

#include "RWSourceTextView.h"

class RWHTMLView final : public RWSourceTextView {
    Q_OBJECT
public:
    explicit RWHTMLView(QWidget *parent = nullptr);
};
