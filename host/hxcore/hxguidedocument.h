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
// pictures through HxImageMgr with its size checks. Anything else (remote,
// data: and qrc URLs, files elsewhere, special files, oversized pictures)
// shows nothing, with one warning that names the resource and the page.
// Internal to hxcore: HxGuidePage is its only user.
class HxGuideDocument : public QTextDocument
{
public:
    // More elements open at once, or more tables inside each other, and the
    // page is not shown. Real guides stay far below both.
    static constexpr int MaxDepth = 128;
    static constexpr int MaxTableDepth = 8;
    // Style sheets are a few kilobytes.
    static constexpr qint64 MaxStyleSheetSize = 1024 * 1024;

    explicit HxGuideDocument(QObject *parent = nullptr);
    ~HxGuideDocument() override;

    // The page whose resources are looked up next: relative names resolve
    // against its folder, and only files below resourcesFolder load (the
    // page's own folder when resourcesFolder is empty). Forgets what the
    // previous page loaded and refused.
    void setPage(const QString &pagePath, const QString &resourcesFolder);

    // Why html nests too deep to be shown ("elements nested more than 128
    // deep", "tables nested more than 8 deep"), empty when it does not.
    // Counts on the safe side: an end tag closes only its own element and
    // the elements whose end tag may be left out above it; an element that
    // may not be closed by itself goes on counting.
    static QString nestingProblem(const QString &html);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    Q_DISABLE_COPY(HxGuideDocument)
    struct Private;
    Private *d;
};
