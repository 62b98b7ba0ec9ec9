/*
 * Draws the current colour over a normal button and lets a click choose another. The chooser and
 * outside callers both go through setColor(), which repaints and announces the change.
 */
#include "ZNTVantoryPanelColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

ZNTVantoryPanelColorWell::ZNTVantoryPanelColorWell(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ZNTVantoryPanelColorWell::chooseColor);
}

void ZNTVantoryPanelColorWell::setColor(const QColor &color)
{
    // Stops a repeated colour from signalling again, which would keep two-way bindings running in
    // circles.
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

void ZNTVantoryPanelColorWell::paintEvent(QPaintEvent *event)
{
    // The button is painted first, since the swatch has to lie on top of it.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(m_color.isValid() ? m_color : QColor(Qt::transparent));
    painter.drawRect(swatch);
}

void ZNTVantoryPanelColorWell::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color.isValid() ? m_color : QColor(Qt::white), this);
    // Cancelling the dialog gives an invalid colour, so the old one stays.
    if (chosen.isValid())
        setColor(chosen);
}
