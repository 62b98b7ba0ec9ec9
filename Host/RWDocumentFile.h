#pragma once
// The site document file: a keyed archive (CBOR) holding the site's title and address, its
// pages with their plug-ins' own archives, and the site's resources. Saving is atomic, so a
// failed save leaves the previous file as it was.

#include "RWDocument.h"

#include <QString>

namespace RWDocumentFile {

inline const QString FileExtension = QStringLiteral("vsite");
inline const QString FormatName = QStringLiteral("vantory-site");
constexpr int FormatVersion = 1;

// Reads a document; none with `error` set when the file is missing, is not a site document,
// is damaged or was written by a newer host. The plug-ins of a read document have been told
// documentWasLoaded.
RWDocumentPtr read(const QString &path, QString *error);
// The document as file data (each plug-in writes its archive through its encodeWithCoder).
QByteArray archive(const RWDocument &document);
// Writes the document to `path` atomically; on success the document takes the path and has
// no changes left.
bool write(RWDocument &document, const QString &path, QString *error);

// The document in file data. Plug-ins are decoded through the class registry; a page whose
// class is unknown here, or whose plug-in refused its archive, keeps the archive and writes it
// back unchanged.
RWDocumentPtr fromData(const QByteArray &data, QString *error);

} // namespace RWDocumentFile
