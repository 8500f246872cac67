#include "hxguidepage.h"

#include "hxapp.h"
#include "hxfilereader.h"
#include "hxguidedocument.h"
#include "hxpane.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

struct HxGuidePage::Private
{
    QPointer<QStackedWidget> stack;
    QPointer<QWidget> page;
    QPointer<HxPane> pane;
    QString path;
    QTextBrowser *browser = nullptr;
    HxGuideDocument *document = nullptr;
};

HxGuidePage::HxGuidePage(QStackedWidget *stack, QWidget *page, HxPane *pane, const QString &path)
    : QWidget(stack)
    , d(new Private)
{
    d->stack = stack;
    d->page = page;
    d->pane = pane;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->browser = new QTextBrowser(this);
    d->browser->setObjectName(QStringLiteral("HxGuideBrowser"));
    d->browser->setFrameShape(QFrame::NoFrame);
    // Guides only navigate inside the pane; nothing is opened outside.
    d->browser->setOpenLinks(false);
    d->browser->setOpenExternalLinks(false);
    // Everything the guide names is looked up by the guide's own document;
    // each guide is parsed into a new one.
    d->document = new HxGuideDocument(d->browser);
    d->browser->setDocument(d->document);
    layout->addWidget(d->browser);
    connect(d->browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1String("hx") && url.path() == QLatin1String("page"))
            showPage();
    });
    setPath(path);
}

HxGuidePage::~HxGuidePage()
{
    d->browser->disconnect(this);
    delete d;
}

QStackedWidget *HxGuidePage::getStack() const
{
    return d->stack.data();
}

QWidget *HxGuidePage::getPage() const
{
    return d->page.data();
}

HxPane *HxGuidePage::getPane() const
{
    return d->pane.data();
}

QString HxGuidePage::getPath() const
{
    return d->path;
}

void HxGuidePage::setPath(const QString &path)
{
    d->path = path;
    // A guide is a page of text; nothing larger, and no special file, is
    // shown. A guide that is not there is no fault: the hint stands in.
    constexpr qint64 maxGuideSize = 4 * 1024 * 1024;
    if (!path.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink())) {
        QByteArray bytes;
        QString reason;
        if (HxFileReader::readFile(path, maxGuideSize, &bytes, &reason)) {
            const QString html = QString::fromUtf8(bytes);
            // Built by Qt's own parser and checked before any layout sees
            // it, so the check and the page see the same document: laying
            // out too deep a nesting takes longer than anyone waits.
            QString problem = HxGuideDocument::parseProblem(html);
            if (problem.isEmpty()) {
                auto *document = new HxGuideDocument(d->browser);
                document->setPage(path, hxApp ? hxApp->getResourcesPath() : QString());
                document->setHtml(html);
                problem = document->layoutProblem();
                if (problem.isEmpty()) {
                    d->browser->setDocument(document);
                    delete d->document;
                    d->document = document;
                    return;
                }
                delete document;
            }
            qWarning().noquote() << QStringLiteral("cannot show the guide page %1: %2").arg(path, problem);
        } else {
            qWarning().noquote() << QStringLiteral("cannot read the guide page %1: %2").arg(path, reason);
        }
    }
    d->document->setPage(QString(), QString());
    const QString title = d->pane ? d->pane->getTitle() : QString();
    d->browser->setPlainText(title.isEmpty() ? tr("Select an item in the scene to work with this pane.")
                                             : tr("Select an item in the scene to work with the %1 pane.").arg(title));
}

QString HxGuidePage::guideText() const
{
    return d->browser->toPlainText();
}

QString HxGuidePage::standardGuideDefaultPath(const QString &paneClassName)
{
    const QString resources = hxApp ? hxApp->getResourcesPath() : QString();
    return resources + QLatin1String("/guides/") + paneClassName + QLatin1String(".html");
}

void HxGuidePage::showPage()
{
    if (d->stack && d->page && d->stack->indexOf(d->page) >= 0)
        d->stack->setCurrentWidget(d->page);
}
