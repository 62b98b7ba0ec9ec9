#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "Source/Editor/NSColorAdditions.h"

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char *text;
    int red, green, blue; // 0..255
};

const HexCase hexCases[] = {
    {"#ff0000", 255, 0, 0},
    {"ff0000", 255, 0, 0},
    {"#00FF7f", 0, 255, 127},
    {"#fff", 0, 15, 255}, // no three-digit shorthand
    {"#", 0, 0, 0},
    {"", 0, 0, 0},
    {"#zzzzzz", 0, 0, 0},
    {"##ff0000", 0, 0, 0},            // only one "#" is removed
    {"#ff00zz", 0, 255, 0},           // the scan stops at the first non-digit: 0xff00
    {" \n0000ff", 0, 0, 255},         // the scanner skips blanks and line breaks
    {"#0x00ff00", 0, 255, 0},         // an "0x" prefix is accepted
    {"0xg", 0, 0, 0},                 // "0x" without digit: the "0" alone scans
    {"#abcdef12", 0xcd, 0xef, 0x12},  // higher bits are ignored
    {"#123456789", 0xff, 0xff, 0xff}, // too large: the scanner gives 0xffffffff
};

int byte(double component)
{
    return int(component * 255.0 + 0.5);
}

} // namespace

TEST(NSColorAdditions, ColorWithHexValueScansLikeThePlatform)
{
    for (const HexCase &c : hexCases) {
        SCOPED_TRACE(c.text);
        const auto color = colorWithHexValue(QString::fromUtf8(c.text));
        ASSERT_TRUE(color);
        EXPECT_EQ(byte(color->redComponent()), c.red);
        EXPECT_EQ(byte(color->greenComponent()), c.green);
        EXPECT_EQ(byte(color->blueComponent()), c.blue);
        EXPECT_EQ(color->alphaComponent(), 1.0);
    }
}

TEST(NSColorAdditions, HexValueTruncatesScaledComponents)
{
    struct {
        Color color;
        const char *hex;
    } cases[] = {
        {{1, 1, 1}, "#ffffff"},
        {{0, 0, 0}, "#000000"},
        {{0.5, 0.5, 0.5}, "#7f7f7f"},
        {{1, 0.5, 0, 0.2}, "#ff7f00"},         // alpha is not read
        {{0.999, 0.00390625, 0.5}, "#ff007f"}, // 255 would give fe, 256 would give 01 and 80
    };
    for (const auto &c : cases)
        EXPECT_EQ(hexValue(c.color), QString::fromUtf8(c.hex));
}

TEST(NSColorAdditions, EveryHexTextSurvivesTheRoundTrip)
{
    for (int n = 0; n < 256; ++n) {
        const QString hex = QString::asprintf("#%02x%02x%02x", n, 255 - n, (n * 7) % 256);
        EXPECT_EQ(hexValue(*colorWithHexValue(hex)), hex);
    }
}

TEST(NSColorAdditions, HexColorTransformerRoundTripsThroughAColour)
{
    EditorTestSupport::registerEditorClasses();
    const auto transformer =
        ValueTransformerRegistry::shared().valueTransformer("ZNTVantoryHexColorValueTransformer");
    ASSERT_TRUE(transformer);
    const Value color = transformer->transformedValue("#1e90ff");
    const auto object = Color::fromValue(color);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->className(), "NSColor");
    EXPECT_EQ(object->toQColor(), QColor(0x1e, 0x90, 0xff));
    EXPECT_EQ(transformer->reverseTransformedValue(color), Value("#1e90ff"));
    EXPECT_EQ(transformer->reverseTransformedValue(Value(Color::fromQColor(QColor(Qt::red)))),
              Value("#ff0000"));
}
