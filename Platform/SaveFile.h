#pragma once
// Saving a file in one step: the data goes to a temporary file beside it that replaces the
// file only once every byte is written, so a failure at any point (a full disk included)
// keeps the previous file whole.

#include <QByteArray>
#include <QString>

class QFileDevice;
class QIODevice;

namespace SaveFile {
// Writes `data` to `path`; false with the reason in *error ("the disk is full", ...).
bool write(const QString &path, const QByteArray &data, QString *error);
// Writes what is left to read of `source` to `path`. A read that fails fails the save too,
// with `source`'s own error in *error and *readFailed set.
bool copy(QIODevice &source, const QString &path, QString *error, bool *readFailed);
// Why the last call on `file` failed, in a user's words: from the system's error number of
// that call (errno), else from the file's own error text.
QString failureReason(int systemError, const QFileDevice &file);
} // namespace SaveFile
