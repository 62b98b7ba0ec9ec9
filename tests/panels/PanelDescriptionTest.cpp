// Panel description files: sections, items, row and box heights, parse errors.

#include "TestSupport.h"

#include "Source/Editor/ZNTVantoryPanelDescription.h"

#include <gtest/gtest.h>

TEST(PanelDescriptionTest, ReadsSectionsAndIgnoresOtherElements)
{
    QString error;
    const auto description = PanelDescription::fromJSON(R"([
        {"type": "note", "title": "ignored", "items": [{"type": "text", "key": "x"}]},
        {"type": "section", "title": "General", "key": "general", "items": [
            {"type": "number", "key": "n", "title": "N", "tooltip": "tip", "default": 3,
             "decimals": 2, "min": 1, "max": 9.5, "exportTarget": "PHP"},
            {"type": "select", "key": "s", "values": [{"title": "A", "key": "a"}, {"title": "B", "key": "b"}]}
        ]},
        "not an object"
    ])",
                                                        &error);
    ASSERT_TRUE(description) << error.toStdString();
    ASSERT_EQ(description->sections.size(), 1);
    const PanelSectionDescription &section = description->sections.first();
    EXPECT_EQ(section.title, "General");
    EXPECT_EQ(section.key, "general");
    ASSERT_EQ(section.items.size(), 2);
    const PanelItem &number = section.items.at(0);
    EXPECT_EQ(number.defaultValue, Value(3));
    EXPECT_EQ(number.defaultValue.type(), Value::Type::Integer);
    EXPECT_EQ(number.decimals, 2);
    EXPECT_EQ(number.minimum, 1.0);
    EXPECT_EQ(number.maximum, 9.5);
    EXPECT_EQ(number.exportTarget, "PHP");
    EXPECT_EQ(number.tooltip, "tip");
    const PanelItem &select = section.items.at(1);
    ASSERT_EQ(select.values.size(), 2);
    EXPECT_EQ(select.values.at(1).title, "B");
    EXPECT_EQ(select.values.at(1).key, Value("b"));
    EXPECT_FALSE(select.minimum.has_value());
}

TEST(PanelDescriptionTest, RowAndBoxHeights)
{
    const struct {
        const char *rows;
        int height;
    } cases[] = {{"", 22},
                 {R"(, "rows": 0)", 22},
                 {R"(, "rows": 1)", 22},
                 {R"(, "rows": 3)", 66},
                 {R"(, "rows": -1e10)", 22},
                 {R"(, "rows": 1e10)", 22 * PanelItem::MaximumRows}};
    for (const auto &c : cases) {
        const QByteArray json = QByteArrayLiteral(R"([{"type": "section", "items": [{"type": "text")") +
                                c.rows + QByteArrayLiteral("}]}]");
        const auto description = PanelDescription::fromJSON(json, nullptr);
        ASSERT_TRUE(description);
        EXPECT_EQ(description->sections.first().items.first().rowHeight(), c.height) << c.rows;
    }

    // A 1-row and a 3-row item; a hidden item takes no space.
    const auto description = PanelDescription::fromJSON(R"([{"type": "section", "items": [
        {"type": "text"}, {"type": "hidden", "rows": 5}, {"type": "text", "rows": 3}]}])",
                                                        nullptr);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->sections.first().boxHeight(), 139);

    // Numbers beyond int stay bounded, and so does the sum of many tall items.
    QByteArray many = R"([{"type": "section", "items": [{"type": "number", "decimals": 1e10})";
    for (int i = 0; i < 1000; ++i)
        many += R"(, {"type": "text", "rows": 90000000})";
    const auto tall = PanelDescription::fromJSON(many + "]}]", nullptr);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->sections.first().items.first().decimals, 15);
    EXPECT_EQ(tall->sections.first().boxHeight(), PanelSectionDescription::MaximumHeight);
}

TEST(PanelDescriptionTest, RefusesTextThatIsNotAJSONArray)
{
    for (const QByteArray &json :
         {QByteArray("[{\"type\": \"section\","), QByteArray("{\"type\": \"section\"}")}) {
        QString error;
        EXPECT_FALSE(PanelDescription::fromJSON(json, &error)) << json.constData();
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_FALSE(PanelDescription::fromFile(QStringLiteral("/nonexistent/panel.json"), &error));
    EXPECT_TRUE(error.contains("/nonexistent/panel.json"));
}
