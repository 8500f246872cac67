#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>

namespace KorrinTest {

// An SVG of 64 x 64 pixels that is one picture, taken from href (a file name
// or a data: URL), over the whole of it.
QByteArray svgShowing(const QByteArray &href);

// href as a data: URL of a JPEG of 24 x 24 pixels and 2000 extra scans.
QByteArray dataUrlOfJpegScans();

// bytes as a gzip stream (stored, not compressed).
QByteArray gzipped(const QByteArray &bytes);

// An icon whose directory tells one size of small picture, which is in fact
// a PNG of pngSize.
QByteArray iconHoldingPng(const QSize &pngSize);

// The reason HxImageMgr gives for an SVG: without the SVG plug-in such a
// file is no picture it knows.
QString svgRefusal();

} // namespace KorrinTest
