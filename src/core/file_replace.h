#pragma once
// A file written whole or not at all. One implementation per platform: file_replace_posix.cpp and
// file_replace_windows.cpp.

#include <QString>

class QTemporaryFile;

namespace darvel {

// Makes the written (and flushed) temporary file the file `target`: its data on the disk first, then the
// name replaced in one step, so that a reader sees the old file or the new one, never a part. A symbolic
// link of that name is replaced itself, never written through. 0, or the system's reason as an errno
// code; the temporary file is left to remove itself on a failure.
int ReplaceWithWrittenFile(QTemporaryFile& written, const QString& target);

} // namespace darvel
