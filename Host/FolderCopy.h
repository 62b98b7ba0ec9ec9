#pragma once
// Copying files and folder trees where each copied file replaces its target in one step, so
// a copy that fails half-way leaves the earlier file in place.

#include <QString>

namespace FolderCopy {
// Copies a file, or a folder with everything below it, to target (the copy's own path),
// creating missing folders and replacing files that are there. Answers false with the
// reason in *error at the first failure; *files and *bytes count what was copied.
bool copy(const QString &source, const QString &target, QString *error, int *files = nullptr,
          qint64 *bytes = nullptr);
// Copies a folder to target only as a whole: into a sibling first, moved into place at the
// end; on failure nothing is left at target. target must not exist yet.
bool copyWhole(const QString &source, const QString &target, QString *error);
} // namespace FolderCopy
