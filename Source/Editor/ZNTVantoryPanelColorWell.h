#pragma once
// A colour well: a button showing its colour that opens the colour chooser when clicked.

#include <QColor>
#include <QPushButton>

class ZNTVantoryPanelColorWell final : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
public:
    explicit ZNTVantoryPanelColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void chooseColor();

    QColor m_color;
};
