#pragma once
// Markdown to HTML for imported long descriptions (CommonMark). Safe to call from any thread.

#include <QString>

namespace ZNTVantoryImportMarkdown {
// Raw HTML in the text is kept, as in the editor's Markdown view: the author's own HTML cell
// is taken as it stands as well.
QString htmlString(const QString &markdown);
} // namespace ZNTVantoryImportMarkdown
