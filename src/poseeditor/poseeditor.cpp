/*
 * Runs the editor page that joins a template picture, two choice lists and four mouse control
 * labels to the scene's selected figure. Selection changes post one event to the page, which then
 * looks up the skeleton of the primary selection and hands it to the picture. Choices in the lists
 * go to the pane; the pane's change request sets the picture's template and refills both lists.
 * One suppression flag holds refreshes off during a scene load and while a figure is being set.
 * The functions at the end pass pin and drag state to the posing tool when there is one.
 */
#include "poseeditor/poseeditor.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor_p.h"
#include "poseeditor/poseeditortexts.h"
#include "selector/hxkorrinselectorwidget.h"
#include "templates/templatesuitedata.h"

#include "posingtool/hxeasyposingtool.h"

#include <hxapp.h>
#include <hxelement.h>
#include <hxelidedlabel.h>
#include <hxfileio.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxstyle.h>
#include <hxundostackhold.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

namespace {

// Indexed like the icons, labels and sizes: left button horizontal, left vertical, right
// horizontal, right vertical. Reordering one of these without the others would put a pixmap beside
// the wrong control.
const QStyle::StandardPixmap controlPixmaps[4] = {HxStyle::SP_LeftMouseHorizontal, HxStyle::SP_LeftMouseVertical,
                                                  HxStyle::SP_RightMouseHorizontal,
                                                  HxStyle::SP_RightMouseVertical};

// Prefers the application's style, so that the page's metrics and mouse pixmaps come from one
// style. The widget's own style serves when there is no application object or it has no style.
QStyle *hostStyle(const QWidget *widget)
{
    if (hxApp && hxApp->getStyle())
        return hxApp->getStyle();
    return widget->style();
}

// Filling the lists and recognising a chosen action both go through here, since the handlers tell
// an action from a template by comparing its translated text.
QString editorText(PoseEditorText entry)
{
    return QCoreApplication::translate("HxKorrinEditorWidget", poseEditorTexts[entry]);
}

// Fills the list without a change signal; with emitChange the choice of the
// current item is signalled, as a user's choice would be.
class ComboFill
{
public:
    // Signals stay blocked from here until choose() runs, and no destructor lifts the block, so
    // each way out of a filling function has to end in choose().
    ComboFill(QComboBox *combo, bool emitChange) : m_combo(combo), m_emitChange(emitChange)
    {
        m_wasBlocked = m_combo->blockSignals(true);
        m_combo->clear();
    }
    // A negative index, as a failed search gives, falls back to item 0. When the change is to be
    // signalled, the earlier blocking state is restored first, so a combo its caller had already
    // blocked stays silent. Qt makes the first item added to an empty list current, so choosing 0
    // after filling changes nothing and sends no signal.
    void choose(int index)
    {
        if (m_emitChange)
            m_combo->blockSignals(m_wasBlocked);
        m_combo->setCurrentIndex(index < 0 ? 0 : index);
        m_combo->blockSignals(m_wasBlocked);
    }

private:
    QComboBox *m_combo;
    bool m_emitChange;
    bool m_wasBlocked = false;
};

} // namespace

// The match is case-sensitive and on the whole text. Qt marks a separator through its accessible
// description; without that test an empty text would find the first separator. No match gives -1,
// which ComboFill::choose turns into 0.
int findExactItemText(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text && !combo->itemData(i, Qt::AccessibleDescriptionRole).toString().startsWith(
                                              QLatin1String("separator")))
            return i;
    }
    return -1;
}

HxRefreshKorrinEditorSelectionEvent::HxRefreshKorrinEditorSelectionEvent()
    : QEvent(QEvent::Type(editorRefreshEventType))
{
}

HxRefreshKorrinEditorSelectionEvent::~HxRefreshKorrinEditorSelectionEvent() = default;

HxKorrinEditorWidget::HxKorrinEditorWidget(const QString &setName, const QString &tplLabel, QWidget *parent,
                                           Qt::WindowFlags flags)
    : QWidget(parent, flags), d(new Private)
{
    setObjectName(QStringLiteral("KorrinEditorWgt"));
    QStyle *style = hostStyle(this);
    const int margin = style->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, nullptr);
    const int controlHeight = style->pixelMetric(HxStyle::PM_ControlHeight, nullptr, nullptr);

    auto *pageLayout = new QGridLayout;
    pageLayout->setContentsMargins(margin, margin, margin, margin);
    pageLayout->setSpacing(margin);

    d->sourceGroup = new QGroupBox(tr("Source : "), this);
    d->sourceGroup->setObjectName(QStringLiteral("KorrinSourceGB"));
    auto *sourceLayout = new QGridLayout;
    sourceLayout->setContentsMargins(margin, margin, margin, margin);
    sourceLayout->setSpacing(margin);
    auto *setLabel = new QLabel(tr("Template Set :"), d->sourceGroup);
    setLabel->setObjectName(QStringLiteral("KorrinTemplateSetLbl"));
    d->templateSetCombo = new QComboBox(d->sourceGroup);
    d->templateSetCombo->setObjectName(QStringLiteral("KorrinTemplateSetCmb"));
    auto *templateLabel = new QLabel(tr("Template :"), d->sourceGroup);
    templateLabel->setObjectName(QStringLiteral("KorrinTemplateLbl"));
    d->templateCombo = new QComboBox(d->sourceGroup);
    d->templateCombo->setObjectName(QStringLiteral("KorrinTemplateCmb"));
    for (QComboBox *combo : {d->templateSetCombo, d->templateCombo}) {
        combo->setFixedHeight(controlHeight);
        combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    }
    sourceLayout->addWidget(setLabel, 0, 0, Qt::AlignRight);
    sourceLayout->addWidget(d->templateSetCombo, 0, 1);
    sourceLayout->addWidget(templateLabel, 1, 0, Qt::AlignRight);
    sourceLayout->addWidget(d->templateCombo, 1, 1);
    sourceLayout->setColumnStretch(1, 1);
    sourceLayout->setColumnMinimumWidth(
        0, qMax(setLabel->minimumSizeHint().width(), templateLabel->minimumSizeHint().width()));
    d->sourceGroup->setLayout(sourceLayout);

    d->selector = new HxKorrinSelectorWidget(setName, tplLabel, this);
    d->selector->setObjectName(QStringLiteral("KorrinSelectorWgt"));
    d->selector->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    d->controlsGroup = new QGroupBox(tr("Controls : "), this);
    d->controlsGroup->setObjectName(QStringLiteral("KorrinControlsGB"));
    auto *controlsLayout = new QGridLayout;
    controlsLayout->setContentsMargins(margin, margin, margin, margin);
    controlsLayout->setSpacing(margin);
    static const char *const iconNames[4] = {"KorrinLMBHorizIconLbl", "KorrinLMBVertIconLbl",
                                             "KorrinRMBHorizIconLbl", "KorrinRMBVertIconLbl"};
    static const char *const labelNames[4] = {"KorrinLMBHorizLbl", "KorrinLMBVertLbl", "KorrinRMBHorizLbl",
                                              "KorrinRMBVertLbl"};
    // Control m sits in row (m - 1) % 2, left or right button pair by column.
    static const int rows[4] = {0, 1, 0, 1};
    // Icons take columns 0 and 2, with each label one column to the right: i = 2 puts its icon in
    // row 0, column 2 and its label in column 3. Columns 1 and 3 get the stretch below, so the
    // labels take the spare width.
    static const int columns[4] = {0, 0, 2, 2};
    for (int i = 0; i < 4; ++i) {
        d->controlIcons[i] = new QLabel(d->controlsGroup);
        d->controlIcons[i]->setObjectName(QLatin1String(iconNames[i]));
        d->controlIcons[i]->setAlignment(Qt::AlignCenter);
        d->controlLabels[i] = new HxElidedLabel(d->controlsGroup);
        d->controlLabels[i]->setObjectName(QLatin1String(labelNames[i]));
        d->controlLabels[i]->setMargin(margin);
        // Without this policy Qt sends no customContextMenuRequested, the signal connectSignals
        // ties to the control menu handler.
        d->controlLabels[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        controlsLayout->addWidget(d->controlIcons[i], rows[i], columns[i], Qt::AlignCenter);
        controlsLayout->addWidget(d->controlLabels[i], rows[i], columns[i] + 1);
    }
    controlsLayout->setColumnStretch(1, 1);
    controlsLayout->setColumnStretch(3, 1);
    d->controlsGroup->setLayout(controlsLayout);

    pageLayout->addWidget(d->sourceGroup, 0, 0);
    pageLayout->addWidget(d->selector, 1, 0);
    pageLayout->addWidget(d->controlsGroup, 2, 0);
    setLayout(pageLayout);

    // The pixmaps come first because updateIconSizes measures the one in the first icon. Signals
    // are connected last, so the slots stay out of the building of the page.
    updateIcons();
    updateIconSizes();
    connectSignals();

    // The first page built holds the global pointer. A later one leaves it alone, and the
    // destructor clears it only for the page it points to.
    if (!editorWidgetInstance)
        editorWidgetInstance = this;
}

HxKorrinEditorWidget::~HxKorrinEditorWidget()
{
    // Nothing may reach the page once its state is gone: not the scene, not
    // the pane, and not the picture, which Qt deletes after this body.
    disconnectSignals();
    if (editorWidgetInstance == this)
        editorWidgetInstance = nullptr;
    finishGesture();
    delete d->undoHold;
    delete d;
    d = nullptr;
}

// The scene and the pane are connected only when they exist at this moment. Template requests from
// a pane created after the page would not arrive through this connection.
void HxKorrinEditorWidget::connectSignals()
{
    HxKorrinSelectorWidget *s = d->selector;
    connect(s, &HxKorrinSelectorWidget::mouseDragStarted, this, &HxKorrinEditorWidget::handleMouseDragStarted);
    connect(s, &HxKorrinSelectorWidget::mouseDragChanged, this, &HxKorrinEditorWidget::handleMouseDragChanged);
    connect(s, &HxKorrinSelectorWidget::mouseDragFinished, this, &HxKorrinEditorWidget::handleMouseDragFinished);
    connect(s, &HxKorrinSelectorWidget::changePinState, this, &HxKorrinEditorWidget::handleChangePinState);
    connect(s, &HxKorrinSelectorWidget::propertyLabelsChanged, this,
            &HxKorrinEditorWidget::handlePropertyLabelsChanged);
    connect(s, &HxKorrinSelectorWidget::propertySizesChanged, this,
            &HxKorrinEditorWidget::handlePropertySizesChanged);
    connect(s, &HxKorrinSelectorWidget::resetNodeValues, this, &HxKorrinEditorWidget::handleResetNodeValues);
    connect(s, &HxKorrinSelectorWidget::resetNodeGroupValues, this,
            &HxKorrinEditorWidget::handleResetNodeGroupValues);
    connect(s, &HxKorrinSelectorWidget::resetPropertyValues, this,
            &HxKorrinEditorWidget::handleResetPropertyValues);
    connect(s, &HxKorrinSelectorWidget::templateSelectionChanged, this,
            &HxKorrinEditorWidget::handleTemplateSelectionChanged);
    connect(s, &HxKorrinSelectorWidget::nodeSelectionChanged, this,
            &HxKorrinEditorWidget::handleNodeSelectionChanged);
    connect(s, &HxKorrinSelectorWidget::nodeGroupSelectionChanged, this,
            &HxKorrinEditorWidget::handleGroupSelectionChanged);
    connect(s, &HxKorrinSelectorWidget::propertySelectionChanged, this,
            &HxKorrinEditorWidget::handlePropertySelectionChanged);

    connect(d->templateSetCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HxKorrinEditorWidget::handleTemplateSetSelectorCurrentIndexChanged);
    connect(d->templateCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HxKorrinEditorWidget::handleTemplateSelectorCurrentIndexChanged);
    for (HxElidedLabel *label : d->controlLabels)
        connect(label, &QWidget::customContextMenuRequested, this,
                &HxKorrinEditorWidget::handleControlContextMenuRequested);

    if (hxScene) {
        connect(hxScene, &HxScene::primarySelectionChanged, this,
                &HxKorrinEditorWidget::handlePrimarySelectionChanged);
        connect(hxScene, &HxScene::sceneCleared, this, &HxKorrinEditorWidget::handleSceneCleared);
        connect(hxScene, &HxScene::sceneLoadStarting, this, &HxKorrinEditorWidget::blockRefresh);
        connect(hxScene, &HxScene::sceneLoaded, this, &HxKorrinEditorWidget::unblockRefresh);
    }
    if (posePaneInstance)
        connect(posePaneInstance, &HxKorrinPane::changeTemplateRequested, this,
                &HxKorrinEditorWidget::handleChangeTemplateRequested);
}

// Each call names this page as receiver, so connections from the same senders to other objects
// stay. It needs d and its widgets intact, which is why the destructor runs it before deleting
// anything.
void HxKorrinEditorWidget::disconnectSignals()
{
    if (hxScene)
        disconnect(hxScene, nullptr, this, nullptr);
    if (posePaneInstance)
        disconnect(posePaneInstance, nullptr, this, nullptr);
    disconnect(d->selector, nullptr, this, nullptr);
    disconnect(d->templateSetCombo, nullptr, this, nullptr);
    disconnect(d->templateCombo, nullptr, this, nullptr);
    for (HxElidedLabel *label : d->controlLabels)
        disconnect(label, nullptr, this, nullptr);
}

BasePntData *HxKorrinEditorWidget::findPoint(BasePntData::PointType type, const QString &label) const
{
    return d->selector->findDataPnt(type, label);
}

void HxKorrinEditorWidget::selectPoint(BasePntData *point)
{
    d->selector->selectDataPnt(point);
}

// Changes the pin in the picture. The other direction, a pin switched in the picture, goes through
// handleChangePinState to the posing tool.
void HxKorrinEditorWidget::updatePinState(HxNode *node, bool state)
{
    if (d->selector)
        d->selector->setPinState(node, state);
}

void HxKorrinEditorWidget::setUseManipDrawStyle(bool onOff)
{
    d->useManipDrawStyle = onOff;
}

bool HxKorrinEditorWidget::getUseManipDrawStyle() const
{
    return d->useManipDrawStyle;
}

bool HxKorrinEditorWidget::getEditMode() const
{
    return d->selector->getEditMode();
}

// The lists are refilled before the picture switches, so the new mode is passed to them
// explicitly: getEditMode() still gives the old one at that point. An unchanged mode leaves both
// lists as they are.
void HxKorrinEditorWidget::setEditMode(bool onOff)
{
    if (onOff != d->selector->getEditMode()) {
        updateTemplateSetSelector(onOff, false);
        updateTemplateSelector(onOff, false);
    }
    d->selector->setEditMode(onOff);
}

HxKorrinSelectorWidget *HxKorrinEditorWidget::getSelectorWidget() const
{
    return d->selector;
}

// Null when no figure is set, and also after a scene load until the refresh requested by
// unblockRefresh() has been handled.
HxSkeleton *HxKorrinEditorWidget::getFigure() const
{
    return d->figure;
}

bool HxKorrinEditorWidget::isDragging() const
{
    return d->gesture.open;
}

// Deferred refresh

void HxKorrinEditorWidget::requestRefresh()
{
    // The wish is recorded before the tests, so a request made while the page is hidden or
    // suppressed is not lost: showEvent and unblockRefresh ask again. refreshPending keeps several
    // selection changes down to one posted event.
    d->refreshWanted = true;
    if (d->refreshPending || d->refreshSuppressed || !isVisible() || !hxApp || hxApp->isClosing())
        return;
    // Qt's event queue owns a posted event and deletes it, so it has to come from the heap and is
    // not kept here.
    QCoreApplication::postEvent(this, new HxRefreshKorrinEditorSelectionEvent);
    d->refreshPending = true;
}

bool HxKorrinEditorWidget::event(QEvent *e)
{
    // The test against None keeps an unset event type from matching. The selection is read now and
    // not when the refresh was asked for, so only the last of several quick changes counts. Both
    // flags drop after the update, so a request made by the update itself posts no second event.
    if (e->type() == editorRefreshEventType && editorRefreshEventType != QEvent::None) {
        updateFromNodeSelection(hxScene ? hxScene->getPrimarySelection() : nullptr);
        d->refreshWanted = false;
        d->refreshPending = false;
        return true;
    }
    return QWidget::event(e);
}

void HxKorrinEditorWidget::showEvent(QShowEvent *e)
{
    // Qt already counts the page as visible when it calls this, so a request put off while hidden
    // now passes the visibility test.
    if (d->refreshWanted)
        requestRefresh();
    QWidget::showEvent(e);
}

// Runs for every kind of change event, so the pixmaps are read again after a style change among
// others.
void HxKorrinEditorWidget::changeEvent(QEvent *e)
{
    updateIcons();
    QWidget::changeEvent(e);
}

void HxKorrinEditorWidget::handlePrimarySelectionChanged()
{
    requestRefresh();
}

// Acts at once and not through a posted refresh. During a load setFigure() refuses the call, and
// unblockRefresh() drops the figure instead.
void HxKorrinEditorWidget::handleSceneCleared()
{
    setFigure(nullptr);
}

// Stops setFigure() as well as posted refreshes. The flag is no counter, so a single
// unblockRefresh() ends the block however often it was set.
void HxKorrinEditorWidget::blockRefresh()
{
    d->refreshSuppressed = true;
}

void HxKorrinEditorWidget::unblockRefresh()
{
    d->refreshSuppressed = false;
    // Forgetting the figure makes the next refresh treat the loaded skeleton as new and hand it to
    // the picture, even if it sits at the address of the old one.
    if (d->figure) {
        d->figure = nullptr;
        d->figureCopy = nullptr;
    }
    requestRefresh();
}

// There are three cases. No node drops the figure and leaves the enabled state alone. A node with
// a skeleton enables the page and sets the figure unless it is already current. A node without one
// drops the figure, asks for an empty template and disables the picture and the controls.
void HxKorrinEditorWidget::updateFromNodeSelection(HxNode *node)
{
    if (d->refreshSuppressed)
        return;
    if (!node) {
        if (d->figure)
            setFigure(nullptr);
        return;
    }
    if (HxSkeleton *skeleton = node->getSkeleton()) {
        d->selector->setEnabled(true);
        d->controlsGroup->setEnabled(true);
        if (skeleton != d->figure || skeleton != d->figureCopy)
            setFigure(skeleton);
        return;
    }
    if (d->figure)
        setFigure(nullptr);
    Q_EMIT changeTemplateRequested(QString());
    d->selector->setEnabled(false);
    d->controlsGroup->setEnabled(false);
}

// The page is handed the skeleton itself: a look-up by label could find
// another figure of the same label.
void HxKorrinEditorWidget::setFigure(HxSkeleton *skeleton)
{
    if (d->refreshSuppressed)
        return;
    // While set, the flag turns away calls that come back here through the picture or the
    // listeners of nodeSelectionChanged. A call refused above leaves it untouched, so it cannot
    // end the block of a scene load.
    d->refreshSuppressed = true;
    if (!skeleton) {
        d->selector->setFigure(nullptr);
        d->figure = nullptr;
        d->figureCopy = nullptr;
        Q_EMIT nodeSelectionChanged(nullptr, nullptr);
    } else {
        if (skeleton != d->figure) {
            d->figure = skeleton;
            d->figureCopy = skeleton;
        }
        d->selector->setFigure(d->figure);
        if (d->figure)
            Q_EMIT nodeSelectionChanged(d->figure, hxScene ? hxScene->getPrimarySelection() : nullptr);
        else
            Q_EMIT nodeSelectionChanged(nullptr, nullptr);
        // Filled without signals, because a signalled choice would run the list handlers and ask
        // the pane for a template while the figure is still being set.
        updateTemplateSetSelector(getEditMode(), false);
        // The pane announces no template when the figure's resolves to the
        // one on show (a figure without a set of its own keeps the default
        // set's), so the template list is filled here as well.
        updateTemplateSelector(getEditMode(), false);
    }
    d->refreshSuppressed = false;
}

// Templates and lists

void HxKorrinEditorWidget::handleChangeTemplateRequested(const QString &tplSetName, const QString &tplLabel)
{
    // The old selection is let go first, then the template is set, and only then is the figure
    // handed over again. No path returns early, so the busy cursor set here is cleared at the end.
    if (hxApp)
        hxApp->setBusyCursor();
    d->selector->clearNodeSelection();
    d->selector->clearNodeGroupSelection();
    d->selector->clearPropertySelection();
    // The page has just let go of its point: the picture must not keep it
    // current, or a press on it (the template on show being asked for again
    // keeps its points) would not select it and its drag would move nothing.
    d->selector->clearSelectedDataPnt();
    d->selector->setTemplate(tplSetName, tplLabel, false);
    d->selector->setFigure(d->figure);
    // Both lists are filled silently: the pane has already made this choice, and a signalled
    // change would send it back as a new one.
    updateTemplateSetSelector(getEditMode(), false);
    updateTemplateSelector(getEditMode(), false);
    updateIconSizes();
    if (hxApp)
        hxApp->clearBusyCursor();
}

// The first item stands for the base or default set, and the add-on files follow it. Item data is
// the file path that the selection handler merges, except for the save entry, whose data is the
// text of a list item.
void HxKorrinEditorWidget::updateTemplateSetSelector(bool addActions, bool emitChange)
{
    QComboBox *combo = d->templateSetCombo;
    ComboFill fill(combo, emitChange);
    HxKorrinPane *pane = posePaneInstance;
    if (!pane) {
        fill.choose(0);
        return;
    }
    const QString name = pane->getSelectedTemplateSetName();
    // The default set standing in for the figure's came from the suite, not
    // from the figure's base set file.
    const QString base = pane->showsDefaultSetForFigure() ? QString() : pane->getTemplateSetBaseAbsoluteFilePath();
    if (!base.isEmpty()) {
        combo->addItem(QStringLiteral("Base (") + name + QLatin1Char(')'), base);
    } else {
        const TemplateSuiteData *suite = pane->getTemplateSuite();
        combo->addItem(QStringLiteral("Default (") + name + QLatin1Char(')'),
                       suite ? suite->getFilePath() : QString());
    }
    const QStringList addOns = pane->getTemplateSetAddOnAbsoluteFilePaths();
    if (!addOns.isEmpty()) {
        if (combo->count() > 0)
            combo->insertSeparator(combo->count());
        for (const QString &path : addOns) {
            // The item shows the last part of the folder: "sets/hands" gives "hands". Without a
            // slash lastIndexOf gives -1, so mid(0) keeps the whole text.
            const QString folder = HxFileIO::getFilePath(path);
            combo->addItem(folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1), path);
        }
    }
    if (addActions) {
        const QString current = combo->currentText();
        combo->insertSeparator(combo->count());
        combo->addItem(editorText(SaveAsText), current);
    }
    // The first item reads, say, "Base (Hands)", so the bare name "Hands" finds an add-on folder
    // of that name or nothing, and nothing means item 0.
    fill.choose(findExactItemText(combo, name));
}

// Template items carry their own label as data, while action items carry the label of the template
// on show, so the data tells the handler which template is meant in both cases.
void HxKorrinEditorWidget::updateTemplateSelector(bool addActions, bool emitChange)
{
    QComboBox *combo = d->templateCombo;
    ComboFill fill(combo, emitChange);
    HxKorrinPane *pane = posePaneInstance;
    if (!pane) {
        fill.choose(0);
        return;
    }
    for (const QString &label : pane->getSelectedTemplateSetLabels())
        combo->addItem(label, label);
    if (addActions) {
        // The actions act on the template on show, which need not be the
        // first one.
        const QString current = pane->getSelectedTemplateLabel();
        combo->insertSeparator(combo->count());
        combo->addItem(editorText(EditTemplateText), current);
        combo->insertSeparator(combo->count());
        combo->addItem(editorText(AddTemplateText), current);
        combo->addItem(editorText(DeleteTemplateText), current);
    }
    fill.choose(findExactItemText(combo, pane->getSelectedTemplateLabel()));
}

void HxKorrinEditorWidget::handleTemplateSetSelectorCurrentIndexChanged(int index)
{
    HxKorrinPane *pane = posePaneInstance;
    // A combo reports index -1 when it has no current item, for instance after being cleared.
    if (!pane || index < 0)
        return;
    QComboBox *combo = d->templateSetCombo;
    const QString text = combo->itemText(index);
    const QString data = combo->itemData(index).toString();
    TemplateSuiteData *suite = pane->getTemplateSuite();
    if (!suite || !suite->findTemplateSet(pane->getSelectedTemplateSetName()))
        return;
    if (text.compare(editorText(SaveAsText), Qt::CaseInsensitive) == 0) {
        // Saving is an action and not a set: the index goes back to the item named in its data,
        // with signals blocked so that this slot does not run again.
        const bool wasBlocked = combo->blockSignals(true);
        combo->setCurrentIndex(findExactItemText(combo, data));
        combo->blockSignals(wasBlocked);
        // The save runs its dialog's event loop, in which the pane and its
        // page may go.
        const QPointer<HxKorrinEditorWidget> self(this);
        Q_EMIT saveTemplateSetRequested();
        if (!self)
            return;
        // Signalled, so that a template list whose current index moves after the save goes through
        // its usual handler.
        updateTemplateSelector(getEditMode(), true);
        return;
    }
    TemplateSetList merged;
    suite->mergeSetFile(data, &merged);
    // A set merged again stands where it stood, before the add-ons merged
    // since, so the figure's look-ups would go on giving the last of those:
    // the set chosen is shown by its own identity, with the template of the
    // label on show when it has one, else its first.
    if (TemplateSetData *chosen = TemplateSuiteData::lastListingSet(merged, pane->getSelectedGeometryName())) {
        const QString shown = pane->getSelectedTemplateLabel();
        const QString label = chosen->findTemplateByLabel(shown) ? shown
                              : chosen->templates.isEmpty()       ? QString()
                                                                  : chosen->templates.first()->label;
        pane->selectListedTemplate(label, chosen);
        return;
    }
    // The refilled list signals no change when its current index stays
    // where it was (the set's first template at index 0, as before), so the
    // template it has current is asked for outright: the picture shows the
    // template the list has current whatever the index did.
    updateTemplateSelector(getEditMode(), false);
    QComboBox *templates = d->templateCombo;
    // A set without templates leaves only separators and actions in the list in edit mode. Their
    // texts are not among the set's labels, so the pane is then given an empty label.
    const QString current = templates->currentIndex() >= 0 ? templates->currentText() : QString();
    pane->selectListedTemplate(pane->getSelectedTemplateSetLabels().contains(current) ? current : QString());
}

// The cases are tried in order. With no set or template on show, the item's data goes out as a
// request. The label already on show does nothing, which keeps a refilled list from asking for it
// again. An action goes to handleTemplateAction with the label it acts on, and the rest go to the
// pane.
void HxKorrinEditorWidget::handleTemplateSelectorCurrentIndexChanged(int index)
{
    if (index < 0)
        return;
    QComboBox *combo = d->templateCombo;
    const QString text = combo->itemText(index);
    const QString data = combo->itemData(index).toString();
    HxKorrinPane *pane = posePaneInstance;
    TemplateSuiteData *suite = pane ? pane->getTemplateSuite() : nullptr;
    TemplateSetData *set = suite ? suite->findTemplateSet(pane->getSelectedTemplateSetName()) : nullptr;
    TemplateData *current = set ? set->findTemplateByLabel(pane->getSelectedTemplateLabel()) : nullptr;
    if (!current) {
        Q_EMIT changeTemplateRequested(data);
        return;
    }
    if (text.compare(current->label, Qt::CaseInsensitive) == 0)
        return;
    if (text.compare(editorText(EditTemplateText), Qt::CaseInsensitive) == 0
        || text.compare(editorText(AddTemplateText), Qt::CaseInsensitive) == 0
        || text.compare(editorText(DeleteTemplateText), Qt::CaseInsensitive) == 0) {
        handleTemplateAction(text, data);
        return;
    }
    // The list holds the set on show: its template of that label, not one
    // the figure's look-ups would find elsewhere.
    pane->selectListedTemplate(data);
}

// Passes on a template picked in the picture. The page sets it only when the pane's signal of the
// same name, which carries the set as well, reaches handleChangeTemplateRequested.
void HxKorrinEditorWidget::handleTemplateSelectionChanged(const QString &tplLabel)
{
    Q_EMIT changeTemplateRequested(tplLabel);
}

// Control labels and pins

void HxKorrinEditorWidget::handlePropertyLabelsChanged(const QString &lmbH, const QString &lmbV,
                                                       const QString &rmbH, const QString &rmbV)
{
    const QString texts[4] = {lmbH, lmbV, rmbH, rmbV};
    for (int i = 0; i < 4; ++i) {
        // The tool tip repeats the label's text, so an empty text clears both.
        d->controlLabels[i]->setText(texts[i]);
        d->controlLabels[i]->setToolTip(texts[i]);
    }
}

// Only stores the sizes, in the index order of the labels; the labels themselves do not change.
void HxKorrinEditorWidget::handlePropertySizesChanged(int lmbH, int lmbV, int rmbH, int rmbV)
{
    d->controlSizes = {{lmbH, lmbV, rmbH, rmbV}};
}

void HxKorrinEditorWidget::handleChangePinState(HxNode *node, bool state)
{
    setPosingToolPin(node, state);
}

// Icons

void HxKorrinEditorWidget::updateIcons()
{
    // The guard covers a change event that comes before the constructor has made the icons.
    if (!d || !d->controlIcons[0])
        return;
    QStyle *style = hostStyle(this);
    for (int i = 0; i < 4; ++i)
        d->controlIcons[i]->setPixmap(style->standardPixmap(controlPixmaps[i], nullptr, nullptr));
}

void HxKorrinEditorWidget::updateIconSizes()
{
    // All four icons take the size of the first one's pixmap, so updateIcons() has to run before
    // this. An empty pixmap would shrink them to 0 x 0.
    const QPixmap pixmap = d->controlIcons[0]->pixmap(Qt::ReturnByValue);
    for (QLabel *icon : d->controlIcons)
        icon->setFixedSize(pixmap.size());
}

// The posing tool

bool isNodePinned(HxNode *node)
{
    // Without a posing tool a node counts as not pinned.
    if (posingToolInstance)
        return posingToolInstance->isBonePinned(node);
    return false;
}

// Without a posing tool the pin state is dropped, not kept for a tool created later.
void setPosingToolPin(HxNode *node, bool state)
{
    if (posingToolInstance)
        posingToolInstance->setBonePinned(node, state);
}

void setPosingToolPaneDragging(bool dragging)
{
    // Reaches only a tool that exists now, so one created in the middle of a drag does not learn
    // of it from this call.
    if (posingToolInstance)
        posingToolInstance->paneDragging = dragging;
}
