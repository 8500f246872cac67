#include "hxguidedocument.h"

#include "hxfilereader.h"
#include "hxfilewriter.h"
#include "hximagemgr.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextFrame>
#include <QtGui/QTextLayout>
#include <QtGui/QTextTable>

#include <utility>
#include <vector>

namespace {

// A name as the warnings give it; a data: URL can be the size of the page.
QString shortName(const QUrl &url)
{
    constexpr int maxShown = 100;
    const QString text = url.toString();
    return text.size() <= maxShown ? text : text.left(maxShown - 3) + QStringLiteral("...");
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether the tag whose '<' is at start may be read by the HTML parser as a
// picture. The parser skips white space (as QChar::isSpace has it) after
// the '<', reads a quoted name whole and decodes character references in
// it; such names are taken for pictures rather than read the same way.
bool mayBePicture(const QString &html, int start)
{
    const int size = html.size();
    int at = start + 1;
    while (at < size && html.at(at).isSpace())
        ++at;
    if (at >= size || html.at(at) == QLatin1Char('/') || html.at(at) == QLatin1Char('!'))
        return false;
    if (html.at(at) == QLatin1Char('"') || html.at(at) == QLatin1Char('\''))
        return true;
    const int nameStart = at;
    while (at < size) {
        const QChar c = html.at(at);
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()
            || (c == QLatin1Char('/') && at + 1 < size && html.at(at + 1) == QLatin1Char('>')))
            break;
        if (c == QLatin1Char('&'))
            return true;
        ++at;
    }
    return html.mid(nameStart, at - nameStart).toLower() == QLatin1String("img");
}

// The size the layout draws a picture at: as the page gives it, a side it
// leaves out from the picture's own proportions. Unrounded, so that no
// declared size overflows before it is compared.
QSizeF drawnSize(const QTextDocument *document, const QTextImageFormat &format)
{
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
    qreal width = format.width();
    qreal height = format.height();
    if (!hasWidth || !hasHeight) {
        const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl::fromEncoded(format.name().toUtf8()));
        const QSizeF own = picture.userType() == QMetaType::QImage ? QSizeF(picture.value<QImage>().size())
                                                                    : QSizeF(picture.value<QPixmap>().size());
        if (!hasWidth)
            width = hasHeight ? height * own.width() / own.height() : own.width();
        if (!hasHeight)
            height = hasWidth ? width * own.height() / own.width() : own.height();
    }
    return QSizeF(width, height);
}

// What a length adds to the height: nothing when negative; a length that is
// not a number stays one, and so does the sum, which no bound takes.
qreal extent(qreal length)
{
    return length < 0 ? 0 : length;
}

// The font text of this format is laid out in. A size the format gives
// relative to the default (as a font's size= does) is in no font's
// resolve mask, and the layout would take the default's size instead.
QFont ownFont(const QTextCharFormat &format, const QFont &defaultFont)
{
    const QFont own = format.font();
    QFont font = own.resolve(defaultFont);
    if (own.pixelSize() > 0)
        font.setPixelSize(own.pixelSize());
    else
        font.setPointSizeF(qMax(own.pointSizeF(), font.pointSizeF()));
    return font;
}

// Whether the page may lie more than bound pixels tall once laid out,
// judged without its layout, on the high side: every block is laid out
// alone, as narrow as a page is shown at, one below the other, table cells
// included; frames and cells add their margins, borders, padding and
// spacing. Each block's own layout places its lines in floating point, so
// nothing here meets the fixed-point depth the page's layout cannot pass;
// the count stops once the bound is passed, so that a hostile page costs
// little.
bool tallerThan(const QTextDocument *document, qreal bound)
{
    qreal height = 0;
    const auto add = [&height, bound](qreal length) {
        height += extent(length);
        return !(height <= bound);
    };
    std::vector<QTextFrame *> frames{document->rootFrame()};
    while (!frames.empty()) {
        QTextFrame *frame = frames.back();
        frames.pop_back();
        const QTextFrameFormat format = frame->frameFormat();
        if (add(format.topMargin()) || add(format.bottomMargin()) || add(2 * format.border())
            || add(2 * format.padding()))
            return true;
        if (const auto *table = qobject_cast<QTextTable *>(frame)) {
            const QTextTableFormat tableFormat = table->format();
            if (add((table->rows() + 1) * tableFormat.cellSpacing()))
                return true;
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCellFormat cell = table->cellAt(row, column).format().toTableCellFormat();
                    if (add(2 * tableFormat.cellPadding()) || add(cell.topPadding()) || add(cell.bottomPadding())
                        || add(cell.topBorder()) || add(cell.bottomBorder()))
                        return true;
                }
            }
        }
        const QList<QTextFrame *> children = frame->childFrames();
        frames.insert(frames.end(), children.begin(), children.end());
    }
    // A pane is rarely narrower; the narrower, the taller the estimate.
    constexpr qreal narrowWidth = 200;
    const QTextFrameFormat page = document->rootFrame()->frameFormat();
    const qreal pageWidth = (document->textWidth() > 0 ? qMin(document->textWidth(), narrowWidth) : narrowWidth)
        - extent(page.leftMargin()) - extent(page.rightMargin()) - extent(2 * page.border())
        - extent(2 * page.padding());
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (add(format.topMargin()) || add(format.bottomMargin()))
            return true;
        const qreal width = pageWidth - extent(format.leftMargin()) - extent(format.rightMargin())
            - extent(format.textIndent()) - extent(format.indent() * document->indentWidth());
        const bool ownLineHeight = format.lineHeightType() != QTextBlockFormat::SingleHeight;
        QVector<QTextLayout::FormatRange> formats = block.textFormats();
        for (QTextLayout::FormatRange &range : formats)
            range.format.setFont(ownFont(range.format, document->defaultFont()));
        QTextLayout layout(block.text(), ownFont(block.charFormat(), document->defaultFont()));
        layout.setFormats(formats);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width > 0 ? width : 0);
            const qreal lineHeight = ownLineHeight ? format.lineHeight(line.height(), 1) : line.height();
            if (add(lineHeight < line.height() ? line.height() : lineHeight))
                return true;
        }
        layout.endLayout();
    }
    return false;
}

} // namespace

struct HxGuideDocument::Private
{
    QString pagePath;
    QString pageFolder;
    QString root;     // as given, for the warnings
    QString rootReal; // links resolved; empty when the folder is missing
    // What each resource gave, refusals included: the layout asks again at
    // every relayout and repaint, and a refusal is reported once.
    QHash<QString, QVariant> loaded;
    // Pictures by the file their names lead to: one file named many ways is
    // decoded and kept once.
    QHash<QString, QPixmap> pictures;
    qint64 pixels = 0;
    bool overBudgetReported = false;
    qint64 styleSheetBytes = 0;
    bool styleSheetsOverBudgetReported = false;

    QString resolve(const QUrl &name, QString *reason) const;
    QVariant load(int type, const QUrl &name, QString *reason);
};

HxGuideDocument::HxGuideDocument(QObject *parent)
    : QTextDocument(parent)
    , d(new Private)
{
}

HxGuideDocument::~HxGuideDocument()
{
    delete d;
}

void HxGuideDocument::setPage(const QString &pagePath, const QString &resourcesFolder)
{
    d->pagePath = pagePath;
    d->pageFolder = pagePath.isEmpty() ? QString() : QFileInfo(cleanAbsolute(pagePath)).path();
    d->root = resourcesFolder.isEmpty() ? d->pageFolder : cleanAbsolute(resourcesFolder);
    d->rootReal = d->root.isEmpty() ? QString() : QFileInfo(d->root).canonicalFilePath();
    d->loaded.clear();
    d->pictures.clear();
    d->pixels = 0;
    d->overBudgetReported = false;
    d->styleSheetBytes = 0;
    d->styleSheetsOverBudgetReported = false;
}

QVariant HxGuideDocument::loadResource(int type, const QUrl &name)
{
    const QString key = QString::number(type) + QLatin1Char(' ') + name.toString();
    const auto known = d->loaded.constFind(key);
    if (known != d->loaded.constEnd())
        return known.value();
    QString reason;
    QVariant result = d->load(type, name, &reason);
    if (result.isNull()) {
        if (!reason.isEmpty()) {
            qWarning().noquote() << QStringLiteral("cannot load %1 for the guide page %2: %3")
                                        .arg(shortName(name), d->pagePath, reason);
        }
        if (type == ImageResource) {
            // Given no picture, the layout would read the file by its name
            // itself; a transparent pixel stops that and shows nothing.
            QImage nothing(1, 1, QImage::Format_ARGB32);
            nothing.fill(Qt::transparent);
            result = nothing;
        }
    }
    d->loaded.insert(key, result);
    return result;
}

// The file a resource's name leads to, links resolved; empty, with the
// reason, when it is not a file below the resources folder.
QString HxGuideDocument::Private::resolve(const QUrl &name, QString *reason) const
{
    QString path;
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("file"))
        path = name.toLocalFile();
    else if (scheme.isEmpty())
        path = name.path();
    if (!scheme.isEmpty() && scheme != QLatin1String("file")) {
        *reason = QStringLiteral("it is not a local file");
        return QString();
    }
    if (path.isEmpty()) {
        *reason = QStringLiteral("no file given");
        return QString();
    }
    if (QDir::isRelativePath(path))
        path = pageFolder + QLatin1Char('/') + path;
    path = QDir::cleanPath(path);
    if (rootReal.isEmpty()) {
        *reason = QStringLiteral("the folder %1 does not exist").arg(root);
        return QString();
    }
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() && HxFileWriter::isInside(path, root)) {
        *reason = QStringLiteral("no such file");
        return QString();
    }
    if (real.isEmpty() || !HxFileWriter::isInside(real, rootReal)) {
        *reason = QStringLiteral("it lies outside %1").arg(root);
        return QString();
    }
    return real;
}

// A null result and an empty reason: refused, and already said why.
QVariant HxGuideDocument::Private::load(int type, const QUrl &name, QString *reason)
{
    if (type != ImageResource && type != StyleSheetResource) {
        *reason = QStringLiteral("it is neither a picture nor a style sheet");
        return QVariant();
    }
    const QString real = resolve(name, reason);
    if (real.isEmpty())
        return QVariant();
    if (type == StyleSheetResource) {
        QByteArray bytes;
        if (!HxFileReader::readFile(real, MaxStyleSheetSize, &bytes, reason))
            return QVariant();
        if (styleSheetBytes + bytes.size() > MaxStyleSheetSize) {
            if (!styleSheetsOverBudgetReported)
                *reason = QStringLiteral("the page's style sheets would hold more than %1 bytes").arg(MaxStyleSheetSize);
            styleSheetsOverBudgetReported = true;
            return QVariant();
        }
        styleSheetBytes += bytes.size();
        return QString::fromUtf8(bytes);
    }
    const auto known = pictures.constFind(real);
    if (known != pictures.constEnd())
        return known.value();
    // Sized before decoding, and again after: the file may have changed.
    const auto overBudget = [this, reason](const QSize &size) {
        if (!size.isValid() || pixels + qint64(size.width()) * size.height() <= MaxPixels)
            return false;
        if (!overBudgetReported)
            *reason = QStringLiteral("the page's pictures would hold more than %1 pixels").arg(MaxPixels);
        overBudgetReported = true;
        return true;
    };
    if (overBudget(HxImageMgr::getImageSize(real)))
        return QVariant();
    QImage image;
    if (!HxImageMgr::loadImage(real, &image, reason) || overBudget(image.size()))
        return QVariant();
    pixels += qint64(image.width()) * image.height();
    // Kept as the screen wants it, as the layout keeps the pictures it
    // loads itself: it is painted again at every repaint.
    const QPixmap picture = QPixmap::fromImage(image);
    pictures.insert(real, picture);
    return picture;
}

QString HxGuideDocument::parseProblem(const QString &html)
{
    int tags = 0;
    int pictures = 0;
    for (int at = html.indexOf(QLatin1Char('<')); at >= 0; at = html.indexOf(QLatin1Char('<'), at + 1)) {
        if (++tags > MaxTags)
            return QStringLiteral("more than %1 tags").arg(MaxTags);
        if (mayBePicture(html, at) && ++pictures > MaxPictures)
            return QStringLiteral("more than %1 pictures").arg(MaxPictures);
    }
    return QString();
}

QString HxGuideDocument::layoutProblem() const
{
    // Tables are frames; nested tables are frames below frames.
    QHash<const QTextFrame *, int> tablesAround;
    qint64 cells = 0;
    std::vector<std::pair<QTextFrame *, int>> pending{{rootFrame(), 0}};
    while (!pending.empty()) {
        const auto [frame, tables] = pending.back();
        pending.pop_back();
        for (QTextFrame *child : frame->childFrames()) {
            const auto *table = qobject_cast<QTextTable *>(child);
            const int depth = tables + (table ? 1 : 0);
            if (depth > MaxTableDepth)
                return QStringLiteral("tables nested more than %1 deep").arg(MaxTableDepth);
            // Every place of the grid is laid out, spanned or not.
            if (table)
                cells += (qint64(1) << tables) * table->rows() * table->columns();
            tablesAround.insert(child, depth);
            pending.emplace_back(child, depth);
        }
    }
    constexpr int charactersPerCell = 64;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        const int tables = tablesAround.value(QTextCursor(block).currentFrame(), 0);
        if (tables > 0)
            cells += (qint64(1) << (tables - 1)) * (1 + block.length() / charactersPerCell);
    }
    if (cells > MaxTableCells) {
        return QStringLiteral("tables holding more than %1 cells, those of nested tables counted twice for each "
                              "table around them")
            .arg(MaxTableCells);
    }
    qint64 pictureHeights = 0;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat())
                continue;
            const QSizeF size = drawnSize(this, format.toImageFormat());
            // Also false for a size that is not a number.
            if (!(qAbs(size.width()) <= HxImageMgr::MaxSide && qAbs(size.height()) <= HxImageMgr::MaxSide))
                return QStringLiteral("a picture drawn more than %1 pixels on a side").arg(HxImageMgr::MaxSide);
            // A fragment may hold more than one picture alike.
            pictureHeights += qint64(qMax(size.height(), qreal(0))) * fragment.length();
        }
    }
    if (pictureHeights > MaxPictureHeights)
        return QStringLiteral("pictures drawn more than %1 pixels tall together").arg(MaxPictureHeights);
    if (tallerThan(this, MaxTextHeight))
        return QStringLiteral("text and margins taller than %1 pixels").arg(MaxTextHeight);
    return QString();
}
