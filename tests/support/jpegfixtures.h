#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>

namespace KorrinTest {

// A JPEG of one colour as a common encoder writes it: one scan for each
// component, or about ten progressive ones.
QByteArray jpegPicture(const QSize &size, bool progressive);

// The progressive picture with its last scan written again, extraScans
// times: every extra scan is a further pass over the whole picture.
QByteArray jpegWithRepeatedScans(const QSize &size, int extraScans);

// The progressive picture with a comment after its start that holds the
// bytes of a start-of-scan marker, count times.
QByteArray jpegWithScanMarkersInComment(const QSize &size, int count);

} // namespace KorrinTest
