/*
 * Passes the parent on; all editing behaviour comes from RWSourceTextView.
 */
#include "RWHTMLView.h"

RWHTMLView::RWHTMLView(QWidget *parent)
    : RWSourceTextView(parent)
{}
