/*
 * Tests the sheet in which an address is typed, both for adding an entry and for editing an
 * existing one. Showing the picker fills the text field, the test changes that text, and ending
 * the sheet decides by the text's length whether the product's list is touched. New addresses
 * become entries with the identifier "URL"; an edit writes into the selected entry itself. The
 * show methods open nothing when the context offers no suitable product or entry.
 */
#include "PickerFixture.h"

#include "Source/Editor/ZNTVantoryURLPicker.h"

#include <QLineEdit>

namespace {

class URLPicker : public PickerFixture {
public:
    void SetUp() override
    {
        PickerFixture::SetUp();
        picker = ZNTVantoryURLPicker::create(plugin, context);
        picker->setOutlets(&window, &field);
    }

    Sheet window;
    // A child of the window and a member at once. Being declared after the window it is destroyed
    // first and leaves its parent; in the other order the window would delete a member.
    QLineEdit field{&window};
    std::shared_ptr<ZNTVantoryURLPicker> picker;
};

struct AddressCase {
    const char *typed;
    int returnCode;
    bool added;
};

} // namespace

TEST_F(URLPicker, ANewAddressStartsWithThePresetAndOnlyALongerTextIsAdded)
{
    const AddressCase cases[] = {
        {"http://", 1, false},    // the preset unchanged
        {"https:/", 1, false},    // seven characters of anything
        {"https://x", 1, true},   // nine characters
        {"http://a", 0, true},    // eight, whatever the return code
        {"www.example", 1, true}, // no scheme needed
        {"", 1, false},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one list, so it is emptied to let the count of 1 below hold for each.
        resources()->clear();
        picker->showURLPicker();
        ASSERT_TRUE(sheets.isOpen(&window));
        EXPECT_EQ(field.text(), "http://");
        // The cursor stands behind the seven preset characters with nothing selected, so typing
        // continues the address rather than replacing the preset.
        EXPECT_EQ(field.cursorPosition(), 7);
        EXPECT_FALSE(field.hasSelectedText());

        field.setText(QString::fromUtf8(c.typed));
        // Ended directly rather than through hideURLPicker(), which gives code 1, so that a case
        // can choose its own code.
        sheets.endSheet(&window, c.returnCode);

        if (c.added) {
            ASSERT_EQ(resources()->count(), 1);
            const DictionaryPtr added = resources()->first().toDictionary();
            EXPECT_EQ(added->keys(), (QStringList{"identifier", "path"}));
            EXPECT_EQ(added->string("identifier"), "URL");
            EXPECT_EQ(added->string("path"), QString::fromUtf8(c.typed));
        } else {
            EXPECT_TRUE(resources()->isEmpty());
        }
    }
}

TEST_F(URLPicker, EditingATypedAddressReplacesItsPathInPlace)
{
    const DictionaryPtr typed = entry(QStringLiteral("URL"), QStringLiteral("https://example.com/old.png"));
    resources()->append(typed);
    // The context hands out the very dictionary that is in the list, so writing to it edits the
    // list's entry in place.
    context->selectedEntry = typed;

    picker->showURLEditPicker();
    EXPECT_EQ(field.text(), "https://example.com/old.png");
    field.setText(QStringLiteral("https://example.com/new.png"));
    picker->hideURLPicker();

    EXPECT_EQ(sheets.endedCodes(), QList<int>{1});
    ASSERT_EQ(resources()->count(), 1);
    // Identity, not equality: a new entry with the same content would fail here.
    EXPECT_TRUE(resources()->first().isSame(typed));
    EXPECT_EQ(typed->string("path"), "https://example.com/new.png");
    // The edit passes no list controller; the host still hears of it.
    EXPECT_TRUE(page->isChanged());

    // Seven characters leave the address as it was.
    document->clearChanges();
    picker->showURLEditPicker();
    // Exactly seven characters, so the length rule for new addresses holds for edits too: no path
    // is written and no change is reported.
    field.setText(QStringLiteral("http://"));
    picker->hideURLPicker();
    EXPECT_EQ(typed->string("path"), "https://example.com/new.png");
    EXPECT_FALSE(page->isChanged());
}

TEST_F(URLPicker, OpensNothingForASiteResourceNoEntryOrNoProduct)
{
    const DictionaryPtr resource = entry(QStringLiteral("ra"), QStringLiteral("images/a.png"));
    resources()->append(resource);
    context->selectedEntry = resource;
    // The three refusals run one after another: an entry that is not a typed address, no entry at
    // all, and no product. The sheets object gathers what was begun, so one check at the end
    // covers them.
    picker->showURLEditPicker();
    context->selectedEntry = nullptr;
    picker->showURLEditPicker();
    context->product = nullptr;
    picker->showURLPicker();

    EXPECT_TRUE(sheets.begun().isEmpty());
    EXPECT_EQ(resource->string("path"), "images/a.png");
}
