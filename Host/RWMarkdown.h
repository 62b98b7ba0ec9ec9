#pragma once
// The host's Markdown rendering (CommonMark): one set of options for every caller, the
// Markdown editor views and the import alike. Safe to call from any thread.

#include <QString>

namespace RWMarkdown {
// The text as HTML; raw HTML the author wrote in the Markdown is kept as it stands.
QString htmlString(const QString &markdown);
} // namespace RWMarkdown
