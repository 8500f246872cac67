#pragma once

#include <QtCore/QString>
#include <QtGui/QTextDocument>

// The document of a guide page. A guide is a file from outside, and so is
// everything it names: the text layout would otherwise open whatever an
// <img> or a style sheet names (a FIFO that never answers, a device that
// never ends, any file on the disk), and lay out any nesting, while nested
// tables cost it twice as much time with each level.
//
// Every resource is therefore looked up here and nowhere else: only a file
// below the resources folder (links resolved), read through HxFileReader;
// pictures through HxImageMgr with its size checks, each file decoded once
// however it is named, all of a page's within one budget of pixels; style
// sheets all within one budget of bytes.
// Anything else (remote, data: and qrc URLs, files elsewhere, special files,
// oversized pictures) shows nothing, with one warning that names the
// resource and the page.
//
// A page is checked before and after Qt's own parser builds it, and before
// any layout: what is counted is what will be laid out.
// Internal to hxcore: HxGuidePage is its only user.
class HxGuideDocument : public QTextDocument
{
public:
    // More tables inside each other and the page is not shown: each level
    // doubles the layout's time. Real guides stay far below.
    static constexpr int MaxTableDepth = 8;
    // The layout's time grows with what its tables hold, doubled for each
    // table around: a cell of a top-level table counts 1, of a table inside
    // one 2, and so on; so does each paragraph in a cell, and each 64
    // characters of it. A page at the bound lays out in a fraction of a
    // second; a guide with a few tables of tens of cells counts hundreds.
    static constexpr qint64 MaxTableCells = 8192;
    // The layout cannot place anything lower than about 8.4 million pixels
    // down the page: it looks for room on a next page for ever. Pictures
    // are drawn at the size the page asks for, so each is drawn at most
    // HxImageMgr::MaxSide on a side, and all of a page's together at most
    // this tall (as if none stood beside another), far from that depth
    // even at twice the size on a dense screen.
    static constexpr qint64 MaxPictureHeights = 1024 * 1024;
    // The same depth is reached by text and margins: a page is not shown
    // when laying out each of its paragraphs alone, narrow, one below the
    // other, with the margins, borders and padding of its frames and table
    // cells, would pass this height. A guide of a few hundred kilobytes of
    // text in ordinary fonts stays far below.
    static constexpr qint64 MaxTextHeight = 4 * 1024 * 1024;
    // Every '<' starts a tag for the HTML parser, whose time grows with the
    // square of the nesting; inline pictures in a row cost the square of
    // their number. Pages with more are not parsed.
    static constexpr int MaxTags = 8192;
    static constexpr int MaxPictures = 1024;
    // Decoded pixels of all the pictures of a page together.
    static constexpr qint64 MaxPixels = 4096 * 4096;
    // Style sheets are a few kilobytes. The parser reads a sheet again for
    // every name it is given by, so all of a page's together, counted once
    // for each name, keep to the same bound.
    static constexpr qint64 MaxStyleSheetSize = 1024 * 1024;

    explicit HxGuideDocument(QObject *parent = nullptr);
    ~HxGuideDocument() override;

    // The page whose resources are looked up next: relative names resolve
    // against its folder, and only files below resourcesFolder load (the
    // page's own folder when resourcesFolder is empty). Forgets what the
    // previous page loaded and refused.
    void setPage(const QString &pagePath, const QString &resourcesFolder);

    // Why html is too large to be parsed ("more than 8192 tags", "more than
    // 1024 pictures"), empty when it is not. Counts on the safe side: every
    // '<' is a tag, and a tag whose name the parser may read as "img" (a
    // quoted name, or one with a character reference) is a picture.
    static QString parseProblem(const QString &html);
    // Why the document as parsed is not to be laid out ("tables nested
    // more than 8 deep", too many cells, pictures drawn too large, text and
    // margins too tall), empty when it may be. Asks for no layout; loads the
    // pictures whose drawn size depends on their own.
    QString layoutProblem() const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    Q_DISABLE_COPY(HxGuideDocument)
    struct Private;
    Private *d;
};
