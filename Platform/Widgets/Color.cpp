#include "Color.h"

#include <algorithm>

std::shared_ptr<Color> Color::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return nullptr;
    const QColor rgb = color.toRgb();
    return std::make_shared<Color>(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

QColor Color::toQColor() const
{
    auto clamp = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(clamp(m_red), clamp(m_green), clamp(m_blue), clamp(m_alpha));
}
