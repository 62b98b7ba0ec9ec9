/*
 * Converts Markdown to HTML through cmark, with UTF-8 both ways.
 */
#include "RWMarkdown.h"

#include <cmark.h>

#include <cstdlib>

namespace RWMarkdown {

QString htmlString(const QString &markdown)
{
    const QByteArray text = markdown.toUtf8();
    char *html = cmark_markdown_to_html(text.constData(), size_t(text.size()), CMARK_OPT_UNSAFE);
    if (!html)
        return {};
    // Copied before the buffer is freed, which cmark leaves to its caller.
    const QString result = QString::fromUtf8(html);
    std::free(html);
    return result;
}

} // namespace RWMarkdown
