/*
 * Wraps a QTabWidget and keeps its own current index beside the widget's, because the wanted tab
 * may not exist yet. Each added tab triggers another try to apply that index, and a counter mutes
 * the widget's change signal while this class itself is switching. The tips browser is one more
 * tab, added through the same path.
 */
#include "hxinfotabs.h"

#include "hxfilereader.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

struct HxInfoTabs::Private
{
    QTabWidget *tabs = nullptr;
    QTextBrowser *tips = nullptr;
    QString tipScript;
    int current = 0;
    // Above 0 while this class changes the tab widget, so the currentChanged handler does not take
    // those changes for clicks and overwrite the remembered index.
    int updating = 0;

    void applyCurrent()
    {
        // An index out of range is left waiting. With 2 remembered, the first two tabs change
        // nothing and the third, bringing the count to 3, is selected.
        if (current < 0 || current >= tabs->count() || tabs->currentIndex() == current)
            return;
        ++updating;
        tabs->setCurrentIndex(current);
        --updating;
    }
};

HxInfoTabs::HxInfoTabs(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->tabs = new QTabWidget(this);
    d->tabs->setObjectName(QStringLiteral("HxInfoTabWidget"));
    d->tabs->setDocumentMode(true);
    layout->addWidget(d->tabs);
    connect(d->tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (d->updating > 0 || index < 0 || index == d->current)
            return;
        d->current = index;
        Q_EMIT currentTabChanged(index);
    });
}

HxInfoTabs::~HxInfoTabs()
{
    // The tab widget is destroyed after d, so its signals must no longer reach the handler.
    d->tabs->disconnect(this);
    delete d;
}

int HxInfoTabs::addTab(QWidget *widget, const QString &label)
{
    if (!widget)
        return -1;
    // The first tab would become current by itself; the remembered index
    // decides instead.
    ++d->updating;
    const int index = d->tabs->addTab(widget, label);
    --d->updating;
    d->applyCurrent();
    return index;
}

int HxInfoTabs::count() const
{
    return d->tabs->count();
}

int HxInfoTabs::currentTab() const
{
    return d->current;
}

void HxInfoTabs::setCurrentTab(int index)
{
    if (index == d->current)
        return;
    d->current = index;
    d->applyCurrent();
    // Emitted even when the tab does not exist yet, since the remembered index has changed.
    Q_EMIT currentTabChanged(index);
}

void HxInfoTabs::setTipUIScript(const QString &scriptFile)
{
    d->tipScript = scriptFile;
    if (!d->tips) {
        d->tips = new QTextBrowser;
        d->tips->setObjectName(QStringLiteral("HxInfoTipsBrowser"));
        d->tips->setFrameShape(QFrame::NoFrame);
        d->tips->setOpenLinks(false);
        addTab(d->tips, tr("Tips"));
    }
    // Tips are a page of text; nothing larger, and no special file, is shown.
    constexpr qint64 maxTipsSize = 4 * 1024 * 1024;
    QByteArray text;
    QString reason;
    if (!scriptFile.isEmpty() && HxFileReader::readFile(scriptFile, maxTipsSize, &text, &reason)) {
        // Set as plain text, so markup in the file is shown literally.
        d->tips->setPlainText(QString::fromUtf8(text));
        return;
    }
    // A page that is not there is no fault; one that is there and is refused
    // says why, once.
    if (!scriptFile.isEmpty() && (QFileInfo::exists(scriptFile) || QFileInfo(scriptFile).isSymLink()))
        qWarning().noquote() << QStringLiteral("cannot read the tips page %1: %2").arg(scriptFile, reason);
    d->tips->clear();
}

QString HxInfoTabs::getTipUIScript() const
{
    return d->tipScript;
}

QString HxInfoTabs::tipText() const
{
    return d->tips ? d->tips->toPlainText() : QString();
}

QTabWidget *HxInfoTabs::tabWidget() const
{
    return d->tabs;
}
