#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace KorrinTest {

// Things that are not regular files, made under a folder with the given file
// name, for the readers that must refuse them rather than hang or exhaust
// memory. Kinds: "fifo" (no writer: a blocking open or read never returns),
// "link to /dev/zero" (endless, reports size 0), "link to /dev/null",
// "folder", "link to a fifo". Returns the path, empty when it cannot be made.
QString makeSpecialFile(const QString &folder, const QString &name, const QString &kind);
// Every kind above.
QStringList specialFileKinds();

} // namespace KorrinTest
