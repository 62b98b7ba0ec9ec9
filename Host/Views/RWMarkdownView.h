#pragma once
// The host's Markdown editor: the Markdown source as plain text, rendered as HTML on request.

#include "RWSourceTextView.h"

class RWMarkdownView final : public RWSourceTextView {
    Q_OBJECT
public:
    explicit RWMarkdownView(QWidget *parent = nullptr);

    // The current text rendered as HTML (CommonMark, through the host's one renderer).
    QString htmlString() const;
};
