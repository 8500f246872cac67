#include "korrinpane.h"

#include "hxkorrintemplatesetsavedlg.h"
#include "korrin.h"
#include "poseeditor/poseeditor.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/refptr.h"
#include "templates/templatekeys.h"
#include "templates/templatepaths.h"
#include "templates/templatesuitedata.h"

#include <hxactionmenu.h>
#include <hxapp.h>
#include <hxcontentmgr.h>
#include <hxelement.h>
#include <hxfigure.h>
#include <hxfileio.h>
#include <hxguidepage.h>
#include <hxinfodivider.h>
#include <hxinfotabs.h>
#include <hxlegacyfigure.h>
#include <hxmappeddirectorycomboedit.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxscript.h>
#include <hxskeleton.h>
#include <hxstyle.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStackedWidget>

namespace {

// Every content look-up of the pane searches the user's and the built-in
// content folders.
constexpr int contentMask = HxContentMgr::MappedDirs | HxContentMgr::BuiltInDirs;

const QLatin1String toolsFolder("/Tools");
// The plug-in's folder inside a figure's folder.
const QString &korrinFolder()
{
    return tkey(TemplateKeys::KorrinFolder);
}
const QLatin1String legacyDataFolder("/data");
// The add-on sets' folder, below korrinFolder (which brings the "/").
QString setsFolder()
{
    return tkey(TemplateKeys::SetsFolder).mid(1);
}

HxContentMgr *contentMgr()
{
    return hxApp ? hxApp->getContentMgr() : nullptr;
}

// A name taken from the scene that becomes part of a path must stay one
// path component: it may not climb or start another folder.
bool isSafePathComponent(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

// A content-relative asset path from the scene: '/' separated, no "..".
bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QLatin1String(".."));
}

// The tallest info area a stored height may ask for: far above any screen,
// and a height X11 can still give a window. It is no screen's size: the
// screens of one run (an offscreen one, a small monitor) say nothing about
// those of the next, which the stored height is kept for.
const int maxInfoTabHeight = 32767;

void showPaneMessage(const QString &title, const QString &text)
{
    if (hxApp && hxApp->showPrompts())
        QMessageBox::information(hxApp->getDialogParent(), title, text, QMessageBox::Ok);
}

} // namespace

HxRefreshKorrinPaneSelectionEvent::HxRefreshKorrinPaneSelectionEvent() : QEvent(QEvent::Type(paneRefreshEventType))
{
}

HxRefreshKorrinPaneSelectionEvent::~HxRefreshKorrinPaneSelectionEvent() = default;

struct HxKorrinPane::Private
{
    bool refreshBlocked = false;
    RefPtr<TemplateSuiteData> templateSuite;
    QStackedWidget *pageStack = nullptr;
    HxKorrinEditorWidget *editorWidget = nullptr;
    HxGuidePage *guidePage = nullptr;
    HxInfoDivider *infoDivider = nullptr;
    QPointer<HxSkeleton> selectedSkeleton;
    // Only compared, never followed.
    HxSkeleton *lastSkeleton = nullptr;
    QString geometryName;
    QString selectedSetName;
    QString selectedTemplateLabel;
    QString selectedTemplateFile;
    QString dynamicsFile;
    QString defaultSetName;
    QString defaultTemplateFile;
    QString defaultTemplateLabel;
    // The template on show, the one the picture shows: it is the template of
    // label selectedTemplateLabel in the set selectedSetName for as long as
    // no merge has replaced that set. Only showTemplate changes it.
    RefPtr<TemplateData> shownTemplate;
    // The figure's own set that the selected set is shown in place of (the
    // default set, or the set a look-up found the template in); null while
    // the set on show is the one the figure's look-ups give.
    // Held so that a set a later merge replaces cannot pass for it; only
    // compared.
    RefPtr<TemplateSetData> passedOverSet;
    bool refreshPending = false;
    bool refreshWanted = true;
};

HxKorrinPane::HxKorrinPane() : HxPane(tr("Korrin")), d(new Private)
{
    if (!posePaneInstance)
        posePaneInstance = this;
    setObjectName(QStringLiteral("Korrin"));
    const QString guidePath = HxGuidePage::standardGuideDefaultPath(QStringLiteral("HxKorrinPane"));

    loadTemplateSuite();

    QStyle *hostStyle = hxApp && hxApp->getStyle() ? static_cast<QStyle *>(hxApp->getStyle()) : style();
    const int margin = hostStyle->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, nullptr);
    auto *paneLayout = new QVBoxLayout;
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    auto *mainWidget = new QWidget;
    mainWidget->setObjectName(QStringLiteral("KorrinMainWgt"));
    auto *mainLayout = new QVBoxLayout;
    mainLayout->setContentsMargins(margin, margin, margin, margin);
    mainLayout->setSpacing(margin);

    d->editorWidget = new HxKorrinEditorWidget(d->selectedSetName, d->selectedTemplateLabel, this);
    d->editorWidget->setObjectName(QStringLiteral("KorrinEditorWgt"));

    d->pageStack = new QStackedWidget(this);
    d->pageStack->setObjectName(QStringLiteral("KorrinStackWgt"));
    d->pageStack->setFrameStyle(0);
    d->pageStack->addWidget(d->editorWidget);

    d->guidePage = new HxGuidePage(d->pageStack, d->editorWidget, this, guidePath);
    d->pageStack->addWidget(d->guidePage);
    d->pageStack->setCurrentWidget(d->guidePage);

    mainLayout->addWidget(d->pageStack, 1);
    mainWidget->setLayout(mainLayout);

    d->infoDivider = new HxInfoDivider(mainWidget, nullptr, QString());
    d->infoDivider->setObjectName(QStringLiteral("KorrinInfoDivider"));
    paneLayout->addWidget(d->infoDivider, 0);
    setLayout(paneLayout);

    setBackgroundFooterGuide(d->infoDivider->getDividerBar());
    setMinimumSize(QSize(200, 300).expandedTo(minimumSizeHint()));

    connect(d->editorWidget, &HxKorrinEditorWidget::changeTemplateRequested, this, &HxKorrinPane::selectTemplate);
    connect(d->editorWidget, &HxKorrinEditorWidget::nodeSelectionChanged, this,
            &HxKorrinPane::handleNodeSelectionChanged);
    connect(d->editorWidget, &HxKorrinEditorWidget::saveTemplateSetRequested, this,
            QOverload<>::of(&HxKorrinPane::saveTemplateSet));
    if (hxScene) {
        connect(hxScene, &HxScene::primarySelectionChanged, this, &HxKorrinPane::handlePrimarySelectionChanged);
        connect(hxScene, &HxScene::sceneCleared, this, &HxKorrinPane::handleSceneCleared);
    }
}

HxKorrinPane::~HxKorrinPane()
{
    // Neither the scene nor the posing page (deleted by Qt after this body)
    // may reach the pane once its state is gone.
    if (hxScene)
        disconnect(hxScene, nullptr, this, nullptr);
    disconnect(d->editorWidget, nullptr, this, nullptr);
    if (posePaneInstance == this)
        posePaneInstance = nullptr;
    delete d;
    d = nullptr;
}

void HxKorrinPane::loadTemplateSuite()
{
    d->templateSuite = makeRef<TemplateSuiteData>(QStringLiteral("Templates.qpf"));
    TemplateSuiteData *suite = d->templateSuite.get();
    if (!suite->load(suite->getFilePath(), true))
        return;
    d->selectedSetName = suite->getDefaultSetName();
    d->selectedTemplateLabel = suite->getDefaultTemplateLabel();
    d->selectedTemplateFile = suite->getTemplateFile(d->selectedSetName, d->selectedTemplateLabel);
    d->defaultSetName = d->selectedSetName;
    d->defaultTemplateLabel = d->selectedTemplateLabel;
    d->defaultTemplateFile = d->selectedTemplateFile;
    if (!d->defaultTemplateFile.isEmpty())
        d->defaultTemplateLabel = suite->getTemplateLabel(d->defaultSetName, d->defaultTemplateFile);
    if (const TemplateSetData *set = suite->findTemplateSet(d->selectedSetName))
        d->shownTemplate.reset(set->findTemplateByLabel(d->selectedTemplateLabel));
    d->geometryName.clear();
    d->dynamicsFile = suite->getDefaultDynamicsFile();
    loadStiffnessFile(d->dynamicsFile);
}

TemplateSuiteData *HxKorrinPane::getTemplateSuite() const
{
    return d->templateSuite.get();
}

HxKorrinEditorWidget *HxKorrinPane::getEditorWidget() const
{
    return d->editorWidget;
}

QString HxKorrinPane::getGeometryBaseName(const QString &name)
{
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? name : name.left(cut);
}

// Deferred refresh

void HxKorrinPane::requestRefresh()
{
    d->refreshWanted = true;
    if (d->refreshPending || d->refreshBlocked)
        return;
    if (!isVisible() || !hxApp || hxApp->isClosing())
        return;
    QCoreApplication::postEvent(this, new HxRefreshKorrinPaneSelectionEvent);
    d->refreshPending = true;
}

bool HxKorrinPane::event(QEvent *e)
{
    if (e->type() == paneRefreshEventType && paneRefreshEventType != QEvent::None) {
        HxNode *node = hxScene ? hxScene->getPrimarySelection() : nullptr;
        if (node && node->getSkeleton())
            d->pageStack->setCurrentWidget(d->editorWidget);
        else
            d->pageStack->setCurrentWidget(d->guidePage);
        d->refreshWanted = false;
        d->refreshPending = false;
        return true;
    }
    return QWidget::event(e);
}

void HxKorrinPane::showEvent(QShowEvent *e)
{
    if (d->refreshWanted)
        requestRefresh();
    HxPane::showEvent(e);
}

void HxKorrinPane::refresh()
{
}

void HxKorrinPane::blockRefresh()
{
    d->refreshBlocked = true;
}

void HxKorrinPane::unblockRefresh()
{
    d->refreshBlocked = false;
    if (d->refreshWanted)
        requestRefresh();
}

void HxKorrinPane::handlePrimarySelectionChanged()
{
    requestRefresh();
}

void HxKorrinPane::handleSceneCleared()
{
    d->selectedTemplateFile.clear();
}

// Following the figure

void HxKorrinPane::handleNodeSelectionChanged(HxSkeleton *skel, HxNode *node)
{
    if (skel == d->selectedSkeleton && skel == d->lastSkeleton)
        return;
    if (!skel) {
        if (d->selectedSkeleton) {
            d->selectedSkeleton = nullptr;
            d->lastSkeleton = nullptr;
        }
        d->geometryName.clear();
        return;
    }
    if (skel != d->selectedSkeleton) {
        d->selectedSkeleton = skel;
        d->lastSkeleton = skel;
    }
    d->geometryName = getGeometryBaseName(skel->getName());
    TemplateSuiteData *suite = d->templateSuite.get();

    const QString base = getTemplateSetBaseAbsoluteFilePath();
    if (!base.isEmpty())
        suite->mergeSetFile(base);

    TemplateSetData *holder = nullptr;
    TemplateData *found = suite->findTemplateForGeometry(d->geometryName, d->selectedTemplateLabel, &holder);
    if (!found || found->file.isEmpty())
        found = suite->findTemplateForGeometry(d->geometryName, suite->getDefaultTemplateLabel(), &holder);
    const QString file = found ? found->file : QString();
    if (!file.isEmpty() && file != d->selectedTemplateFile) {
        showTemplate(holder, found);
        const QString dyn = suite->getDynamicsFileForGeometry(d->geometryName);
        if (dyn != d->dynamicsFile) {
            d->dynamicsFile = dyn;
            loadStiffnessFile(d->dynamicsFile);
        }
    } else {
        // The template on show stays, and the lists go on holding its set
        // when this figure's look-ups give another one. The merge may have
        // read that set again: what stays on show is then its template of
        // the same label in the set now in the suite, so that the picture,
        // the lists and a save all work on one template.
        TemplateSetData *set = suite->findTemplateSet(d->selectedSetName);
        TemplateData *same = set ? set->findTemplateByLabel(d->selectedTemplateLabel) : nullptr;
        if (same && same != d->shownTemplate.get())
            showTemplate(set, same);
        else
            passOverFigureSetFor(set);
    }

    const QString label = qobject_cast<HxSkeleton *>(node) ? QStringLiteral("Figure")
                                                            : (node ? node->getLabel() : QString());
    d->editorWidget->selectPoint(d->editorWidget->findPoint(BasePntData::NodePnt, label));
}

TemplateSetData *HxKorrinPane::figureSet() const
{
    const TemplateSuiteData *suite = d->templateSuite.get();
    return suite ? suite->findTemplateSet(suite->getTemplateSetNameForGeometry(d->geometryName)) : nullptr;
}

void HxKorrinPane::passOverFigureSetFor(TemplateSetData *shownSet)
{
    TemplateSetData *own = figureSet();
    d->passedOverSet.reset(shownSet && own != shownSet ? own : nullptr);
}

// Every template comes on show through here. Set, label and file all come
// from the template itself, so that what the pane records is what the
// picture shows, whichever set the look-up found it in. Without a template
// (a default set lacking its default template) the default names stand.
void HxKorrinPane::showTemplate(TemplateSetData *set, TemplateData *shown)
{
    d->selectedSetName = set ? set->name : d->defaultSetName;
    d->selectedTemplateLabel = shown ? shown->label : d->defaultTemplateLabel;
    d->selectedTemplateFile = shown ? shown->file : d->defaultTemplateFile;
    d->shownTemplate.reset(shown);
    // Before the announcement: the page fills its lists while it handles it.
    passOverFigureSetFor(set);
    Q_EMIT changeTemplateRequested(d->selectedSetName, d->selectedTemplateLabel);
}

void HxKorrinPane::selectTemplate(const QString &tplLabel)
{
    TemplateSuiteData *suite = d->templateSuite.get();
    TemplateSetData *holder = nullptr;
    TemplateData *found =
        tplLabel.isEmpty() ? nullptr : suite->findTemplateForGeometry(d->geometryName, tplLabel, &holder);
    if (!found || found->file.isEmpty()) {
        selectDefaultTemplate();
        return;
    }
    showTemplate(holder, found);
}

void HxKorrinPane::selectListedTemplate(const QString &tplLabel, TemplateSetData *set)
{
    TemplateSetData *listed = set ? set
                              : passesOverFigureSet() ? d->templateSuite->findTemplateSet(d->selectedSetName)
                                                      : figureSet();
    TemplateData *chosen = listed && !tplLabel.isEmpty() ? listed->findTemplateByLabel(tplLabel) : nullptr;
    if (!chosen || chosen->file.isEmpty()) {
        selectTemplate(tplLabel);
        return;
    }
    showTemplate(listed, chosen);
}

void HxKorrinPane::selectDefaultTemplate()
{
    TemplateSetData *set = d->templateSuite->findTemplateSet(d->defaultSetName);
    showTemplate(set, set ? set->findTemplateByLabel(d->defaultTemplateLabel) : nullptr);
    d->dynamicsFile = d->templateSuite->getDefaultDynamicsFile();
    loadStiffnessFile(d->dynamicsFile);
}

// Template-set files of the figure

bool HxKorrinPane::figureAssetFolder(QString &folderRel, QString &root) const
{
    const auto *figure = qobject_cast<HxFigure *>(d->selectedSkeleton.data());
    HxContentMgr *content = contentMgr();
    if (!figure || !content)
        return false;
    const QString assetRel = figure->getAssetUri().getFilePath();
    if (!isSafeRelativePath(assetRel))
        return false;
    const QString assetAbs = content->getAbsolutePath(contentMask, assetRel, QString());
    // An asset no content folder holds has no folder to look in: never search
    // below a bare relative path.
    if (assetAbs.isEmpty() || assetAbs.length() <= assetRel.length())
        return false;
    root = assetAbs.left(assetAbs.length() - assetRel.length());
    folderRel = HxFileIO::getFilePath(assetAbs).mid(root.length());
    return true;
}

QString HxKorrinPane::getTemplateSetBaseRelativeFilePath() const
{
    HxContentMgr *content = contentMgr();
    const TemplateSuiteData *suite = d->templateSuite.get();
    HxSkeleton *skeleton = d->selectedSkeleton;
    if (!content || !skeleton)
        return QString();
    const QString fileName = suite->getFileName();
    const QString ext = HxFileIO::getFileExtension(fileName);
    const QString &plain = tkey(TemplateKeys::PlainExtension);
    const QString otherExt =
        ext.compare(plain, Qt::CaseInsensitive) != 0 ? plain : tkey(TemplateKeys::EncipheredExtension);
    if (qobject_cast<HxFigure *>(skeleton)) {
        QString folderRel;
        QString root;
        if (!figureAssetFolder(folderRel, root))
            return QString();
        const QString rel = folderRel + toolsFolder + korrinFolder() + fileName;
        QString abs = content->getAbsolutePath(contentMask, rel, root);
        if (abs.isEmpty())
            abs = content->getAbsolutePath(contentMask, HxFileIO::changeFileExtension(rel, otherExt), root);
        const QString r = content->getRelativePath(contentMask, abs);
        return r.compare(abs, Qt::CaseInsensitive) != 0 ? r : rel;
    }
    if (qobject_cast<HxLegacyFigure *>(skeleton)) {
        const QString geometry = getGeometryBaseName(skeleton->getName());
        if (!isSafePathComponent(geometry))
            return QString();
        const QString rel = legacyDataFolder + korrinFolder() + geometry + QLatin1Char('/') + fileName;
        if (!content->getAbsolutePath(contentMask, rel, QString()).isEmpty())
            return rel;
        const QString alt = HxFileIO::changeFileExtension(rel, otherExt);
        return content->getAbsolutePath(contentMask, alt, QString()).isEmpty() ? rel : alt;
    }
    return QString();
}

QString HxKorrinPane::getTemplateSetBaseAbsoluteFilePath() const
{
    const QString rel = getTemplateSetBaseRelativeFilePath();
    HxContentMgr *content = contentMgr();
    if (rel.isEmpty() || !content)
        return QString();
    return content->getAbsolutePath(contentMask, rel, QString());
}

QStringList HxKorrinPane::getTemplateSetAddOnRelativeFilePaths() const
{
    HxContentMgr *content = contentMgr();
    if (!content)
        return QStringList();
    QStringList folders;
    HxSkeleton *skeleton = d->selectedSkeleton;
    if (qobject_cast<HxFigure *>(skeleton)) {
        QString folderRel;
        QString root;
        if (figureAssetFolder(folderRel, root))
            folders << folderRel + toolsFolder + korrinFolder() + setsFolder();
    } else if (qobject_cast<HxLegacyFigure *>(skeleton)) {
        const QString geometry = getGeometryBaseName(skeleton->getName());
        if (isSafePathComponent(geometry))
            folders << legacyDataFolder + korrinFolder() + geometry + QLatin1Char('/') + setsFolder();
    }
    const QString base = HxFileIO::getBaseFileName(d->templateSuite->getFileName());
    QStringList result;
    const QList<HxUri> uris = content->getDirectoryContentsUris(
        contentMask, folders,
        QStringList{tkey(TemplateKeys::PlainExtension), tkey(TemplateKeys::EncipheredExtension)});
    for (const HxUri &uri : uris) {
        const QString path = uri.getFilePath();
        if (HxFileIO::getBaseFileName(path).compare(base, Qt::CaseInsensitive) == 0 && !result.contains(path))
            result << path;
    }
    return result;
}

QStringList HxKorrinPane::getTemplateSetAddOnAbsoluteFilePaths() const
{
    QStringList paths = getTemplateSetAddOnRelativeFilePaths();
    HxContentMgr *content = contentMgr();
    for (QString &path : paths)
        path = content->getAbsolutePath(contentMask, path, QString());
    return paths;
}

QString HxKorrinPane::getTemplateSetBaseRelativePath() const
{
    return HxFileIO::getFilePath(getTemplateSetBaseRelativeFilePath());
}

QString HxKorrinPane::getTemplateSetBaseAbsolutePath() const
{
    return HxFileIO::getFilePath(getTemplateSetBaseAbsoluteFilePath());
}

QStringList HxKorrinPane::getTemplateSetAddOnRelativePaths() const
{
    QStringList paths = getTemplateSetAddOnRelativeFilePaths();
    for (QString &path : paths)
        path = HxFileIO::getFilePath(path);
    return paths;
}

QStringList HxKorrinPane::getTemplateSetAddOnAbsolutePaths() const
{
    QStringList paths = getTemplateSetAddOnAbsoluteFilePaths();
    for (QString &path : paths)
        path = HxFileIO::getFilePath(path);
    return paths;
}

// Plain state

void HxKorrinPane::setUseManipDrawStyle(bool onOff)
{
    if (d->editorWidget)
        d->editorWidget->setUseManipDrawStyle(onOff);
}

QString HxKorrinPane::getDefaultTemplateSuitePath() const
{
    return d->templateSuite ? getKorrinDataPath() : QString();
}

QString HxKorrinPane::getDefaultTemplateSetName() const
{
    return d->defaultSetName;
}

QStringList HxKorrinPane::getDefaultTemplateSetLabels() const
{
    return d->templateSuite->getTemplateLabels(d->defaultSetName);
}

QString HxKorrinPane::getDefaultTemplateLabel() const
{
    return d->defaultTemplateLabel;
}

QString HxKorrinPane::getSelectedTemplateSetName() const
{
    return d->selectedSetName;
}

// The figure's set, through the geometry, so that an add-on set merged from
// the set list lists its templates before one of them is shown; the selected
// set while it stands in for the figure's.
QStringList HxKorrinPane::getSelectedTemplateSetLabels() const
{
    if (passesOverFigureSet())
        return d->templateSuite->getTemplateLabels(d->selectedSetName);
    return d->templateSuite->getTemplateLabelsForGeometry(d->geometryName);
}

bool HxKorrinPane::passesOverFigureSet() const
{
    // A merge since (an add-on chosen in the set list) or another figure
    // gives the geometry another set: the figure's sets count again.
    return d->passedOverSet && d->passedOverSet.get() == figureSet();
}

bool HxKorrinPane::showsDefaultSetForFigure() const
{
    const TemplateSuiteData *suite = d->templateSuite.get();
    return passesOverFigureSet()
           && suite->findTemplateSet(d->selectedSetName) == suite->findTemplateSet(d->defaultSetName);
}

QString HxKorrinPane::selectedTemplateFile() const
{
    return d->selectedTemplateFile;
}

QString HxKorrinPane::getSelectedTemplateLabel() const
{
    return d->selectedTemplateLabel;
}

QString HxKorrinPane::getSelectedGeometryName() const
{
    return d->geometryName;
}

HxSkeleton *HxKorrinPane::getSelectedSkeleton() const
{
    return d->selectedSkeleton;
}

HxGuidePage *HxKorrinPane::getGuidePage() const
{
    return d->guidePage;
}

HxInfoDivider *HxKorrinPane::getInfoDivider() const
{
    return d->infoDivider;
}

// Edit mode

bool HxKorrinPane::getEditMode() const
{
    return d->editorWidget->getEditMode();
}

void HxKorrinPane::setEditMode(bool onOff)
{
    if (onOff == d->editorWidget->getEditMode())
        return;
    d->editorWidget->setEditMode(onOff);
    Q_EMIT editModeChanged(onOff);
}

void HxKorrinPane::toggleEditMode()
{
    const bool mode = !d->editorWidget->getEditMode();
    d->editorWidget->setEditMode(mode);
    Q_EMIT editModeChanged(mode);
}

// Settings and options menu

void HxKorrinPane::restoreSettings(HxPaneSettings settings)
{
    d->editorWidget->setUseManipDrawStyle(settings.getBoolValue(QStringLiteral("UseManipDrawStyle"), true));
    updateTipPageScript();
    // The numbers come from a file anyone can edit: a height no screen can
    // show and a tab index below the first tab are kept to their ranges, so
    // that they are also written back in range. A height taller than this
    // run's screens is kept as it is. The toggle state means what the divider
    // makes of it (0 shown, any other folded), and a tab index may name a tab
    // the tabs do not have yet.
    d->infoDivider->setPreferredWidgetExtent(
        HxInfoDivider::InfoWidget,
        qBound(0, settings.getIntValue(QStringLiteral("InfoTabHeight"), 250), maxInfoTabHeight));
    d->infoDivider->setToggleState(settings.getIntValue(QStringLiteral("InfoTabMinimized"), 0));
    d->infoDivider->getInfoTabs()->setCurrentTab(qMax(0, settings.getIntValue(QStringLiteral("InfoTabIndex"), 0)));
    refresh();
}

void HxKorrinPane::saveSettings(HxPaneSettings &settings)
{
    settings.setBoolValue(QStringLiteral("UseManipDrawStyle"), d->editorWidget->getUseManipDrawStyle());
    settings.setIntValue(QStringLiteral("InfoTabHeight"), d->infoDivider->getPreferredWidgetExtent());
    settings.setIntValue(QStringLiteral("InfoTabMinimized"), d->infoDivider->toggleState());
    settings.setIntValue(QStringLiteral("InfoTabIndex"), d->infoDivider->getInfoTabs()->currentTab());
}

void HxKorrinPane::updateTipPageScript()
{
    if (!hxApp || !tipPagesFolder || !defaultTipPage)
        return;
    const QString path = QStringLiteral("%1/%2/%3/%4")
                             .arg(hxApp->getResourcesPath(), *tipPagesFolder, QStringLiteral("HxKorrinPane"),
                                  *defaultTipPage);
    const QString script = HxScript::getScriptFile(path);
    if (!script.isEmpty())
        d->infoDivider->getInfoTabs()->setTipUIScript(script);
}

int HxKorrinPane::getOptionsMenuVersion()
{
    return 4;
}

void HxKorrinPane::buildOptionsMenu(HxActionMenu *menu)
{
    if (!menu)
        return;
    // A submenu of action class names; an empty name is a separator.
    auto submenu = [menu](const QString &title, std::initializer_list<const char *> actions) {
        auto *sub = new HxActionMenu;
        for (const char *action : actions) {
            if (*action)
                sub->insertAction(QLatin1String(action), -1);
            else
                sub->insertSeparator(-1);
        }
        menu->insertMenu(title, sub, -1);
    };
    submenu(tr("Swayle"), {"KorrinPinAction", "KorrinUnPinAction"});
    menu->insertSeparator(-1);
    submenu(tr("Memorize"), {"HxMemorizeFigureAction", "HxMemorizeFigurePoseAction", "HxMemorizeFigureShapeAction",
                             "", "HxMemorizeSelectedItemsAction", "HxMemorizePoseAction", "HxMemorizeShapeAction"});
    submenu(tr("Restore"), {"HxRestoreFigureAction", "HxRestoreFigurePoseAction", "HxRestoreFigureShapeAction", "",
                            "HxRestoreSelectedItemsAction", "HxRestorePoseAction", "HxRestoreShapeAction"});
    submenu(tr("Zero"), {"HxZeroFigureAction", "HxZeroFigurePoseAction", "HxZeroFigureShapeAction", "",
                         "HxZeroSelectedItemsAction", "HxZeroPoseAction", "HxZeroShapeAction"});
    submenu(tr("Clear Animation"),
            {"HxClearKeysFigureAction", "HxClearKeysFigurePoseAction", "HxClearKeysFigureShapeAction", "",
             "HxClearKeysSelectedItemsAction", "HxClearKeysPoseAction", "HxClearKeysShapeAction"});
    menu->insertSeparator(-1);
    submenu(tr("Limits"), {"HxLimitsOnAction", "HxLimitsOffAction"});
    submenu(tr("Lock"), {"HxLockNodeAction", "HxLockPoseAction", "HxLockShapeAction", "", "HxUnlockNodeAction",
                         "HxUnlockPoseAction", "HxUnlockShapeAction"});
    menu->insertSeparator(-1);
    menu->insertAction(QStringLiteral("HxSymmetryAction"), -1);
    menu->insertAction(QStringLiteral("HxBakeToTransformsAction"), -1);
    menu->insertSeparator(-1);
    menu->insertAction(QStringLiteral("HxMoveToFloorAction"), -1);
}

// Saving the template set

QString HxKorrinPane::templateSetFilePath(const QString &basePath, bool isFigure, bool isAddOn,
                                         const QString &name) const
{
    if (basePath.isEmpty())
        return QString();
    const QString fileName = d->templateSuite->getFileName();
    const QString base = cleanAbsolutePath(basePath);
    QString path;
    if (!isFigure) {
        path = QDir::cleanPath(base + QLatin1Char('/') + fileName);
    } else {
        const QString relFolder = getTemplateSetBaseRelativePath();
        // Without the figure's own folder the file would land at the top of the
        // content folder, where no look-up finds it.
        if (relFolder.isEmpty())
            return QString();
        const QString figureFolder = QDir::cleanPath(base + QLatin1Char('/') + relFolder);
        if (!isPathInside(figureFolder, base))
            return QString();
        path = figureFolder;
        if (isAddOn) {
            const QString sets = figureFolder + tkey(TemplateKeys::SetsFolder);
            path = QDir::cleanPath(sets + name);
            // The add-on's own folder, directly below the figure's "Sets".
            if (!isPathInside(path, QDir::cleanPath(sets)) || HxFileIO::getFilePath(path) != QDir::cleanPath(sets))
                return QString();
        }
        path = QDir::cleanPath(path + QLatin1Char('/') + fileName);
    }
    // Whatever the parts held, the set file stays below the chosen folder.
    return isPathInside(path, base) ? path : QString();
}

bool HxKorrinPane::isOwnTemplateSuite(const QString &setFilePath) const
{
    // The plug-in's own suite, under either data-file extension: a save there
    // would replace the templates every figure starts from.
    const QString suiteFolder = QFileInfo(getDefaultTemplateSuitePath()).canonicalFilePath();
    const QString folder = QFileInfo(HxFileIO::getFilePath(setFilePath)).canonicalFilePath();
    if (suiteFolder.isEmpty() || folder != suiteFolder)
        return false;
    const QString stem = HxFileIO::getBaseFileName(d->templateSuite->getFileName());
    return HxFileIO::getBaseFileName(setFilePath).compare(stem, Qt::CaseInsensitive) == 0;
}

QString HxKorrinPane::saveTemplateSet(const QString &setName, const QString &basePath, bool encryptOutput,
                                      bool isAddOn, const QString &defaultTplLabel)
{
    // A script that runs without prompts sees no box: every refusal goes to
    // the warning log too, one line with the reason.
    const auto refuse = [](const QString &reason) {
        KORRIN_WARNING(QStringLiteral("cannot save the template set: %1").arg(reason));
        return QString();
    };
    const auto refuseWithBox = [&refuse](const QString &title, const QString &text) {
        showPaneMessage(title, text);
        return refuse(text);
    };
    HxSkeleton *skeleton = d->selectedSkeleton;
    if (!skeleton)
        return refuseWithBox(tr("Selection Error"), tr("A figure in the scene must be selected to continue."));
    TemplateSuiteData *suite = d->templateSuite.get();
    if (!suite)
        return refuseWithBox(tr("Resource Error"), tr("A template suite could not be found."));
    const TemplateSetData *set = suite->findTemplateSet(d->selectedSetName);
    if (!set) {
        return refuseWithBox(tr("Resource Error"),
                             tr("A template set named \"%1\" could not be found.").arg(d->selectedSetName));
    }
    QString name = setName;
    if (name.isEmpty())
        name = isAddOn ? QStringLiteral("New Set") : HxScene::stripLabelNumber(skeleton->getLabel());
    QString defaultLabel = defaultTplLabel;
    bool encrypt = encryptOutput;
    const auto *figure = qobject_cast<HxFigure *>(skeleton);
    const auto *legacyFigure = qobject_cast<HxLegacyFigure *>(skeleton);
    const bool isFigure = figure || legacyFigure;

    QString folder = basePath;
    if (folder.isEmpty()) {
        HxKorrinTemplateSetSaveDlg dialog(this);
        QComboBox *typeCombo = dialog.typeCombo();
        const int typeIndex = typeCombo->findData(isAddOn, Qt::UserRole, Qt::MatchExactly);
        if (typeIndex >= 0)
            typeCombo->setCurrentIndex(typeIndex);
        dialog.nameEdit()->setText(name);

        QComboBox *defaultCombo = dialog.defaultCombo();
        defaultCombo->clear();
        defaultCombo->addItem(QString());
        for (const RefPtr<TemplateData> &t : set->templates)
            defaultCombo->addItem(t->label);
        const QString wanted = !set->defaultLabel.isEmpty() ? set->defaultLabel : defaultTplLabel;
        const int defaultIndex = defaultCombo->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (defaultIndex >= 0)
            defaultCombo->setCurrentIndex(defaultIndex);

        HxMappedDirectoryComboEdit *basePathEdit = dialog.basePathEdit();
        basePathEdit->clear();
        HxContentMgr *content = contentMgr();
        if (isFigure) {
            basePathEdit->setMappingType(1);
            const QString contentPath = figure ? figure->getAssetUri().getFilePath()
                                               : getTemplateSetBaseRelativeFilePath();
            const QString mapped = content ? content->getMappedPath(1, contentPath, true) : QString();
            if (!mapped.isEmpty())
                dialog.setBasePath(mapped);
        } else {
            dialog.setBasePath(getDefaultTemplateSuitePath());
        }
        dialog.encryptCheck()->setChecked(encryptOutput);

        if (dialog.exec() != QDialog::Accepted)
            return QString();
        name = dialog.getName();
        defaultLabel = dialog.getDefaultTemplateLabel();
        isAddOn = typeCombo->currentData().toBool();
        encrypt = dialog.encryptCheck()->isChecked();
        folder = dialog.getBasePath();
        // The dialog ran an event loop: the figure may have gone meanwhile.
        if (d->selectedSkeleton != skeleton || !suite->findTemplateSet(d->selectedSetName))
            return refuseWithBox(tr("Selection Error"), tr("A figure in the scene must be selected to continue."));
    }
    // An add-on's name becomes its folder: a script's name may not climb out
    // of "Sets" or reach into another set's folder. No set's name may hold
    // a control character, as the dialog would not take one either.
    // (The name itself is not logged: it may hold a line break.)
    if (HxKorrinTemplateSetSaveDlg::hasControlCharacter(name))
        return refuse(QStringLiteral("its name holds a control character"));
    if (isAddOn && isFigure && !HxKorrinTemplateSetSaveDlg::isAcceptableName(name, true))
        return refuse(QStringLiteral("the add-on name \"%1\" cannot name its folder below \"Sets\"").arg(name));
    const QString path = templateSetFilePath(folder, isFigure, isAddOn, name);
    if (path.isEmpty())
        return refuse(QStringLiteral("the figure's set file has no place below the base folder %1").arg(folder));
    if (isOwnTemplateSuite(path)) {
        return refuseWithBox(tr("Save Error"),
                             tr("The template set would replace the plug-in's own template suite in \"%1\". "
                                "Choose another folder.")
                                 .arg(HxFileIO::getFilePath(path)));
    }
    // Every file of the save stays below the chosen folder, links resolved.
    QString error;
    const int code = suite->saveSet(path, isAddOn, d->geometryName, name, d->selectedSetName, defaultLabel, encrypt,
                                    cleanAbsolutePath(folder), &error);
    if (code == SaveOk) {
        // The file the writer made: enciphered sets carry the other extension.
        return HxFileIO::changeFileExtension(
            path, tkey(encrypt ? TemplateKeys::EncipheredExtension : TemplateKeys::PlainExtension));
    }
    // A declined overwrite was the user's own choice; anything else left the
    // set unsaved, which the user has to learn about, with the file and the
    // reason.
    if (code != SaveDeclined)
        showPaneMessage(tr("Save Error"), tr("The template set could not be written to \"%1\":\n%2").arg(path, error));
    return QString();
}

QString HxKorrinPane::saveTemplateSet(const QString &setName, const QString &basePath, bool encryptOutput,
                                      bool isAddOn)
{
    return saveTemplateSet(setName, basePath, encryptOutput, isAddOn, QString());
}

QString HxKorrinPane::saveTemplateSet(const QString &setName, const QString &basePath, bool encryptOutput)
{
    return saveTemplateSet(setName, basePath, encryptOutput, true, QString());
}

QString HxKorrinPane::saveTemplateSet(const QString &setName, const QString &basePath)
{
    return saveTemplateSet(setName, basePath, false, true, QString());
}

QString HxKorrinPane::saveTemplateSet(const QString &setName)
{
    return saveTemplateSet(setName, QString(), false, true, QString());
}

QString HxKorrinPane::saveTemplateSet()
{
    return saveTemplateSet(QString(), QString(), false, true, QString());
}
