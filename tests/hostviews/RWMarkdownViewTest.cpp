// The host's Markdown and HTML source views: the one Markdown rendering, the "string"
// binding and the line-number gutter.

#include "TestSupport.h"

#include "Host/RWMarkdown.h"
#include "Host/Views/RWHTMLView.h"
#include "Host/Views/RWMarkdownView.h"
#include "Platform/Dictionary.h"
#include "Platform/Widgets/Binding.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

// Each expected text is compared character for character, so the newline after a closing block tag
// counts: "# Title" must give "<h1>Title</h1>\n". Empty text gives an empty string, not an empty
// paragraph.
TEST(RWMarkdown, RendersCommonMarkAndKeepsTheAuthorsHtml)
{
    const struct {
        const char *markdown;
        const char *html;
    } cases[] = {
        {"# Title\n\n*soft* and **bold**",
         "<h1>Title</h1>\n<p><em>soft</em> and <strong>bold</strong></p>\n"},
        {"- one\n- two", "<ul>\n<li>one</li>\n<li>two</li>\n</ul>\n"},
        {"<b>raw</b> stays", "<p><b>raw</b> stays</p>\n"},
        {"[site](https://example.com/)", "<p><a href=\"https://example.com/\">site</a></p>\n"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RWMarkdown::htmlString(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.html))
            << c.markdown;
}

TEST(RWMarkdownView, HtmlStringIsTheRenderingOfItsText)
{
    RWMarkdownView view;
    auto model = Dictionary::create({{"markdown", "Old"}});
    // Binding loads "Old" into the editor at once. The later setPlainText() has to travel the
    // other way and reach the model without a further call.
    ASSERT_TRUE(Binding::bind(&view, "string", model, "markdown"));
    EXPECT_EQ(view.textView()->toPlainText(), "Old");
    view.textView()->setPlainText("New *text*");
    EXPECT_EQ(model->value("markdown"), Value("New *text*"));
    EXPECT_EQ(view.htmlString(), RWMarkdown::htmlString("New *text*"));
}

TEST(RWMarkdownView, LineNumbersShowOnlyWhenAsked)
{
    // Both source views take the same steps through their shared base, RWSourceTextView, so the
    // gutter can't depend on the language shown.
    for (bool html : {false, true}) {
        std::unique_ptr<RWSourceTextView> view;
        if (html)
            view = std::make_unique<RWHTMLView>();
        else
            view = std::make_unique<RWMarkdownView>();
        view->resize(320, 160);
        QStringList lines;
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("Line %1 of the *text*").arg(i);
        view->setPlainText(lines.join('\n'));
        view->show();
        EXPECT_EQ(view->lineNumberAreaWidth(), 0);

        view->setShowLineNumbers(true);
        const int gutter = view->lineNumberAreaWidth();
        EXPECT_GT(gutter, 0);
        // The text area has to begin to the right of the gutter, or the numbers would lie over the
        // first letters.
        EXPECT_GE(view->viewport()->geometry().left(), gutter);
        QImage shot(view->size(), QImage::Format_RGB32);
        view->render(&shot);
        // Something is drawn in the gutter: the numbers.
        const QRgb background = shot.pixel(2, 2);
        // Counts pixels that differ from the one at (2, 2), taken as empty gutter. The outermost
        // gutter columns are left out, so an edge line alone can't pass for numbers.
        int inked = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 1; x < gutter - 1; ++x)
                inked += shot.pixel(x, y) != background;
        EXPECT_GT(inked, 20);
        if (!html)
            shot.save(TestSupport::outputDirectory() + "/markdown-view-line-numbers.png");

        view->setShowLineNumbers(false);
        EXPECT_EQ(view->lineNumberAreaWidth(), 0);
        // Hiding the numbers must also give their room back to the text, not just report a width
        // of 0.
        EXPECT_LT(view->viewport()->geometry().left(), gutter);
    }
}
