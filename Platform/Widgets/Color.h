#pragma once
// A colour as a dynamic value (an object of class "NSColor"): red, green, blue and alpha as
// double-precision fractions, so components such as 0.5 survive unrounded.

#include "Platform/Object.h"

#include <QColor>

class Color final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("NSColor");

    Color(double red, double green, double blue, double alpha = 1.0)
        : m_red(red)
        , m_green(green)
        , m_blue(blue)
        , m_alpha(alpha)
    {}

    static std::shared_ptr<Color> colorWithDeviceRed(double red, double green, double blue, double alpha)
    {
        return std::make_shared<Color>(red, green, blue, alpha);
    }
    // None for an invalid colour.
    static std::shared_ptr<Color> fromQColor(const QColor &color);
    // The colour a value holds, if it holds one.
    static std::shared_ptr<Color> fromValue(const Value &value) { return value.toObject<Color>(); }

    QString className() const override { return ClassName; }
    double redComponent() const { return m_red; }
    double greenComponent() const { return m_green; }
    double blueComponent() const { return m_blue; }
    double alphaComponent() const { return m_alpha; }
    QColor toQColor() const;

private:
    double m_red;
    double m_green;
    double m_blue;
    double m_alpha;
};
