#pragma once
// Copying files and folder trees where each copied file replaces its target in one step, so
// a copy that fails half-way leaves the earlier file in place. Nothing is ever written through
// a symbolic link at the target: a link met there is removed (its own target is left alone)
// and a real file or folder takes its place.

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
// Makes target a copy of source (a file or a folder) and nothing more: a folder is copied
// whole beside target and then takes its place, so entries that source no longer holds go;
// on failure target stays as it was.
bool replace(const QString &source, const QString &target, QString *error, int *files = nullptr,
             qint64 *bytes = nullptr);

// Creates `folder` and its missing parents below `root` (an existing folder), each a real
// folder: a symbolic link on the way below root is replaced by a folder.
bool makeFolder(const QString &root, const QString &folder, QString *error);
// Makes `folder` (and its missing parents) a folder that only its owner can enter, tightening
// one that exists: what is kept below it is nobody else's to read.
bool makePrivateFolder(const QString &folder, QString *error);
// Removes a symbolic link at `path`, so that what is written there next is a file of its own.
bool removeLink(const QString &path, QString *error);
} // namespace FolderCopy
