#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace KorrinTest {

// Things that are not regular files, made under a folder with the given file
// name, for the readers that must refuse them rather than hang or exhaust
// memory. Kinds: "fifo" (no writer: a blocking open or read never returns),
// "link to an endless device" (the zero device: endless, reports size 0),
// "link to a null device", "folder", "link to a fifo". The devices linked to
// are nodes made beside the link (a FIFO there where the test may not make
// nodes), so no system file is ever a target. Returns the path, empty when
// it cannot be made.
QString makeSpecialFile(const QString &folder, const QString &name, const QString &kind);
// Every kind above.
QStringList specialFileKinds();

// A character device node with the null device's numbers (1, 3), made under
// the folder with the given file name, for writers that must refuse a
// device. A writer whose guard breaks then writes into nothing and replaces
// only this node, never the system's own device. Empty when the system does
// not let the test make one (not root): the caller skips.
QString makeDeviceNode(const QString &folder, const QString &name);

} // namespace KorrinTest
