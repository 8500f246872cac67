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

#include <vector>

namespace {

// Elements the text layout never gives children to.
bool isVoid(const QString &name)
{
    return name == QLatin1String("br") || name == QLatin1String("hr") || name == QLatin1String("img")
        || name == QLatin1String("meta");
}

// Elements whose end tag authors leave out: the next one of the same kind,
// or the end tag of what holds them, ends them. The text layout never nests
// one of these directly in another of its kind either.
bool mayStayOpen(const QString &name)
{
    static const char *const names[] = {"p", "li", "dt", "dd", "td", "th", "tr", "thead", "tbody", "tfoot",
                                        "caption"};
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

// Where a table part goes: a cell in its row, a row in its table or table
// section, a section in its table. Opening one ends the parts left open
// inside the nearest of these, as the layout does.
bool holds(const QString &container, const QString &part)
{
    if (part == QLatin1String("td") || part == QLatin1String("th"))
        return container == QLatin1String("tr");
    if (part == QLatin1String("tr"))
        return container == QLatin1String("table") || container == QLatin1String("thead")
            || container == QLatin1String("tbody") || container == QLatin1String("tfoot");
    if (part == QLatin1String("thead") || part == QLatin1String("tbody") || part == QLatin1String("tfoot"))
        return container == QLatin1String("table");
    return false;
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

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

    QVariant load(int type, const QUrl &name, QString *reason) const;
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
}

QVariant HxGuideDocument::loadResource(int type, const QUrl &name)
{
    const QString key = QString::number(type) + QLatin1Char(' ') + name.toString();
    const auto known = d->loaded.constFind(key);
    if (known != d->loaded.constEnd())
        return known.value();
    QString reason;
    QVariant result = d->load(type, name, &reason);
    if (!reason.isEmpty()) {
        qWarning().noquote() << QStringLiteral("cannot load %1 for the guide page %2: %3")
                                    .arg(shortName(name), d->pagePath, reason);
        if (type == ImageResource) {
            // Given no picture, the layout would read the file by its name
            // itself; a transparent pixel stops that and shows nothing.
            QImage nothing(1, 1, QImage::Format_ARGB32);
            nothing.fill(Qt::transparent);
            result = nothing;
        } else {
            result = QVariant();
        }
    }
    d->loaded.insert(key, result);
    return result;
}

QVariant HxGuideDocument::Private::load(int type, const QUrl &name, QString *reason) const
{
    if (type != ImageResource && type != StyleSheetResource) {
        *reason = QStringLiteral("it is neither a picture nor a style sheet");
        return QVariant();
    }
    QString path;
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("file"))
        path = name.toLocalFile();
    else if (scheme.isEmpty())
        path = name.path();
    if (!scheme.isEmpty() && scheme != QLatin1String("file")) {
        *reason = QStringLiteral("it is not a local file");
        return QVariant();
    }
    if (path.isEmpty()) {
        *reason = QStringLiteral("no file given");
        return QVariant();
    }
    if (QDir::isRelativePath(path))
        path = pageFolder + QLatin1Char('/') + path;
    path = QDir::cleanPath(path);
    if (rootReal.isEmpty()) {
        *reason = QStringLiteral("the folder %1 does not exist").arg(root);
        return QVariant();
    }
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() && HxFileWriter::isInside(path, root)) {
        *reason = QStringLiteral("no such file");
        return QVariant();
    }
    if (real.isEmpty() || !HxFileWriter::isInside(real, rootReal)) {
        *reason = QStringLiteral("it lies outside %1").arg(root);
        return QVariant();
    }
    if (type == ImageResource) {
        QImage image;
        if (!HxImageMgr::loadImage(real, &image, reason))
            return QVariant();
        // Kept as the screen wants it, as the layout keeps the pictures it
        // loads itself: it is painted again at every repaint.
        return QPixmap::fromImage(image);
    }
    QByteArray bytes;
    if (!HxFileReader::readFile(real, MaxStyleSheetSize, &bytes, reason))
        return QVariant();
    return QString::fromUtf8(bytes);
}

QString HxGuideDocument::nestingProblem(const QString &html)
{
    std::vector<QString> open;
    int tables = 0;
    const int size = html.size();
    const QChar *text = html.constData();
    int i = 0;
    while (i < size) {
        if (text[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        int at = i + 1;
        const bool closing = at < size && text[at] == QLatin1Char('/');
        if (closing)
            ++at;
        while (at < size && isSpace(text[at]))
            ++at;
        // Anything that may start a name starts a tag: counting a '<' of the
        // text as a tag is harmless, missing a tag is not. Comments are
        // counted through, for the same reason.
        const auto endsName = [](QChar c) {
            return isSpace(c) || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('/')
                || c == QLatin1Char('=');
        };
        if (at >= size || endsName(text[at]) || text[at] == QLatin1Char('!') || text[at] == QLatin1Char('?')) {
            i = at > i + 1 ? at : i + 1;
            continue;
        }
        const int nameStart = at;
        while (at < size && !endsName(text[at]))
            ++at;
        const QString name = html.mid(nameStart, at - nameStart).toLower();
        // The tag ends at its '>', or where another one starts.
        while (at < size && text[at] != QLatin1Char('>') && text[at] != QLatin1Char('<'))
            ++at;
        i = at < size && text[at] == QLatin1Char('>') ? at + 1 : at;

        // An end tag, or a table part, ends what is open down to its element
        // or container, but only past the elements whose end tag may be left
        // out, and only a few of them: what else is open stays counted.
        constexpr int maxLeftOpen = 4;
        const auto findBelow = [&open](const auto &wanted) {
            int k = int(open.size()) - 1;
            while (k >= 0 && !wanted(open[size_t(k)]) && mayStayOpen(open[size_t(k)])
                   && int(open.size()) - 1 - k < maxLeftOpen)
                --k;
            return k >= 0 && wanted(open[size_t(k)]) ? k : -1;
        };
        if (closing) {
            const int match = findBelow([&name](const QString &element) { return element == name; });
            if (match >= 0) {
                for (int k = int(open.size()) - 1; k >= match; --k) {
                    if (open[size_t(k)] == QLatin1String("table"))
                        --tables;
                }
                open.resize(size_t(match));
            }
            continue;
        }
        if (isVoid(name))
            continue;
        const int container = findBelow([&name](const QString &element) { return holds(element, name); });
        if (container >= 0)
            open.resize(size_t(container) + 1);
        else if (!open.empty() && open.back() == name && mayStayOpen(name))
            open.pop_back();
        open.push_back(name);
        if (name == QLatin1String("table") && ++tables > MaxTableDepth)
            return QStringLiteral("tables nested more than %1 deep").arg(MaxTableDepth);
        if (int(open.size()) > MaxDepth)
            return QStringLiteral("elements nested more than %1 deep").arg(MaxDepth);
    }
    return QString();
}
