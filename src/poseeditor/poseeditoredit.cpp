// The posing page's edit-mode handlers: the template list's action items,
// which edit, add and delete the set's templates through the template
// dialogs, and the control labels' context menu.
//
// Every dialog and menu here runs a nested event loop, in which the pane may
// merge another set file (replacing the set), show another template or go
// away. What the handler works on is therefore held by counted reference
// across the loop and looked up again before it is used.

#include "poseeditor/poseeditor.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/hxkorrindeletetemplatedlg.h"
#include "poseeditor/hxkorrinedittemplatedlg.h"
#include "poseeditor/poseeditor_p.h"
#include "poseeditor/poseeditortexts.h"
#include "selector/hxkorrinselectorwidget.h"
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatepaths.h"
#include "templates/templatepntdata.h"
#include "templates/templatesuitedata.h"

#include <hxapp.h>
#include <hxelidedlabel.h>
#include <hxfileio.h>
#include <hxskeleton.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>

namespace {

QString editorText(PoseEditorText entry)
{
    return QCoreApplication::translate("HxKorrinEditorWidget", poseEditorTexts[entry]);
}

QWidget *dialogParent()
{
    return hxApp ? hxApp->getDialogParent() : nullptr;
}

// The folder the set's template names are relative to: the folder of the
// set file it came from, else the suite's.
QString setFolder(const TemplateSetData *set, const TemplateSuiteData *suite)
{
    if (!set->folder.isEmpty())
        return set->folder;
    return suite ? HxFileIO::getFilePath(suite->getFilePath()) : QString();
}

// How the dialog shows a file of the set: relative to the set's folder when
// it lies below it.
QString shownName(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return path;
    const QString base = cleanAbsolutePath(folder);
    const QString clean = cleanAbsolutePath(path);
    return isPathInside(clean, base) ? QDir(base).relativeFilePath(clean) : path;
}

// The file an accepted dialog names: what the template had while the text
// is the one it was shown as, else the text resolved against the set's
// folder (empty when it leads outside).
QString acceptedPath(const QString &text, const QString &shown, const QString &previous, const QString &folder)
{
    if (text == shown)
        return previous;
    return text.isEmpty() ? QString() : resolveStoredPath(folder, text);
}

// Whether the point is the picture's current one and one of the points of
// the template it shows.
bool isShownCurrentPoint(const HxKorrinSelectorWidget *selector, const BasePntData *point)
{
    const TemplateData *shown = selector ? selector->getTemplate() : nullptr;
    if (!shown || selector->getSelectedDataPnt() != point)
        return false;
    bool held = false;
    auto look = [&held, point](const auto &list) {
        for (const auto &p : list)
            held = held || static_cast<const BasePntData *>(p.get()) == point;
    };
    look(shown->templatePoints);
    look(shown->nodePoints);
    look(shown->nodeGroupPoints);
    look(shown->propertyPoints);
    return held;
}

bool holdsTemplate(const TemplateSetData *set, const TemplateData *templateData)
{
    for (const RefPtr<TemplateData> &t : set->templates) {
        if (t.get() == templateData)
            return true;
    }
    return false;
}

} // namespace

// The set and template the page works on, while they are still the pane's.
struct HxKorrinEditorWidget::TemplateEditTarget
{
    QPointer<HxKorrinPane> pane;
    RefPtr<TemplateSuiteData> suite;
    RefPtr<TemplateSetData> set;
    RefPtr<TemplateData> current;
    QString setName;

    bool stillCurrent() const
    {
        return pane && pane->getTemplateSuite() == suite.get() && suite->findTemplateSet(setName) == set.get()
            && holdsTemplate(set.get(), current.get());
    }
};

void HxKorrinEditorWidget::handleTemplateAction(const QString &text, const QString &data)
{
    // The list goes back to the template the action was offered for, so a
    // cancelled dialog leaves it where it was.
    QComboBox *combo = d->templateCombo;
    const bool wasBlocked = combo->blockSignals(true);
    combo->setCurrentIndex(findExactItemText(combo, data));
    combo->blockSignals(wasBlocked);

    TemplateEditTarget target;
    target.pane = posePaneInstance;
    if (!target.pane)
        return;
    target.suite.reset(target.pane->getTemplateSuite());
    target.setName = target.pane->getSelectedTemplateSetName();
    target.set.reset(target.suite ? target.suite->findTemplateSet(target.setName) : nullptr);
    target.current.reset(target.set ? target.set->findTemplateByLabel(target.pane->getSelectedTemplateLabel())
                                    : nullptr);
    if (!target.current)
        return;

    if (text.compare(editorText(EditTemplateText), Qt::CaseInsensitive) == 0)
        editTemplate(target);
    else if (text.compare(editorText(AddTemplateText), Qt::CaseInsensitive) == 0)
        addTemplate(target);
    else if (text.compare(editorText(DeleteTemplateText), Qt::CaseInsensitive) == 0)
        deleteTemplate(target);
}

void HxKorrinEditorWidget::editTemplate(const TemplateEditTarget &target)
{
    TemplateData *current = target.current.get();
    QStringList inUse = target.pane->getSelectedTemplateSetLabels();
    inUse.removeAll(current->label);
    const QString folder = setFolder(target.set.get(), target.suite.get());
    const QString shownFile = shownName(current->file, folder);
    const QString shownBackground = shownName(current->bgFile, folder);

    HxKorrinEditTemplateDlg dialog(inUse, dialogParent());
    dialog.setLabel(current->label);
    dialog.setFilename(shownFile);
    dialog.setBackground(shownBackground);
    dialog.setWidth(current->width);
    dialog.setHeight(current->height);
    if (dialog.exec() != QDialog::Accepted || !target.stillCurrent())
        return;

    const QString file = acceptedPath(dialog.getFilename(), shownFile, current->file, folder);
    const QString background = acceptedPath(dialog.getBackground(), shownBackground, current->bgFile, folder);
    // The dialog refuses names that lead outside; without a folder to
    // resolve them in, nothing is written.
    if (file.isEmpty() || (background.isEmpty() && !dialog.getBackground().isEmpty()))
        return;
    if (file != current->file) {
        current->file = file;
        current->fileText = dialog.getFilename();
    }
    if (background != current->bgFile) {
        current->bgFile = background;
        // The stored text is relative to the template file's own folder.
        current->bgFileText.clear();
    }
    current->width = dialog.getWidth();
    current->height = dialog.getHeight();
    target.set->renameTemplate(current, dialog.getLabel());

    updateTemplateSelector(getEditMode(), false);
    // The edited template itself, in the set the list holds, as a choice in
    // the list would show it: a look-up by geometry could find a template of
    // that label in another set.
    target.pane->selectListedTemplate(current->label, target.set.get());
}

void HxKorrinEditorWidget::addTemplate(const TemplateEditTarget &target)
{
    HxKorrinEditTemplateDlg dialog(target.pane->getSelectedTemplateSetLabels(), dialogParent());
    if (dialog.exec() != QDialog::Accepted || !target.stillCurrent())
        return;
    const QString folder = setFolder(target.set.get(), target.suite.get());
    const QString file = resolveStoredPath(folder, dialog.getFilename());
    const QString background = resolveStoredPath(folder, dialog.getBackground());
    if (file.isEmpty() || (background.isEmpty() && !dialog.getBackground().isEmpty()))
        return;
    // The labels may have changed while the dialog was open.
    if (target.pane->getSelectedTemplateSetLabels().contains(dialog.getLabel(), Qt::CaseInsensitive))
        return;

    RefPtr<TemplateData> added(new TemplateData);
    added->label = dialog.getLabel();
    added->file = file;
    added->fileText = dialog.getFilename();
    added->bgFile = background;
    added->width = dialog.getWidth();
    added->height = dialog.getHeight();
    // A new file has no points to read: the template's points are the ones
    // placed on it. An existing file is read when the template is shown.
    added->pointsLoaded = !QFileInfo::exists(file);
    target.set->templates.append(added);
    updateTemplateSelector(getEditMode(), false);
}

void HxKorrinEditorWidget::deleteTemplate(const TemplateEditTarget &target)
{
    QStringList labels = target.pane->getSelectedTemplateSetLabels();
    labels.removeAll(target.current->label);
    HxKorrinDeleteTemplateDlg dialog(labels, dialogParent());
    if (dialog.exec() != QDialog::Accepted || !target.stillCurrent())
        return;
    const QString label = dialog.getTemplateLabel();
    TemplateData *doomed = label.isEmpty() ? nullptr : target.set->findTemplateByLabel(label);
    // Never the template on show, even when the set changed meanwhile.
    if (!doomed || doomed == target.current.get())
        return;
    target.set->removeTemplate(doomed);
    updateTemplateSelector(getEditMode(), false);
    // The shown template's points may have led to it.
    d->selector->update();
}

// Control labels

void HxKorrinEditorWidget::handleControlContextMenuRequested(const QPoint &pos)
{
    HxKorrinPane *pane = posePaneInstance;
    QPointer<HxKorrinSelectorWidget> selector = selectorWidgetInstance;
    if (!pane || !pane->getEditMode() || !selector)
        return;
    // Held across the menu and the control dialog: the point may leave its
    // template while either runs.
    const RefPtr<BasePntData> point(selector->getSelectedDataPnt());
    if (!point)
        return;
    int control = 0;
    for (int i = 0; i < 4; ++i) {
        if (sender() == d->controlLabels[i])
            control = i + 1;
    }
    if (control == 0)
        return;
    HxElidedLabel *label = d->controlLabels[control - 1];
    QMenu menu;
    QAction *editAction = nullptr;
    QAction *clearAction = nullptr;
    if (!label->text().isEmpty()) {
        editAction = menu.addAction(tr("Edit Control..."));
        menu.addSeparator();
        clearAction = menu.addAction(tr("Clear Control"));
    } else {
        editAction = menu.addAction(tr("Set Control..."));
    }
    QPointer<HxKorrinEditorWidget> self(this);
    QAction *chosen = menu.exec(mapToGlobal(label->mapTo(this, pos)));
    if (!self || !chosen || !isShownCurrentPoint(selector, point.get()))
        return;
    bool changed = false;
    if (chosen == editAction)
        changed = point->editControl(control, d->figure);
    else if (chosen == clearAction)
        changed = point->clearControl(control);
    // The control dialog ran its own loop: announce the point only while it
    // is still the current point of the template on show.
    if (changed && self && isShownCurrentPoint(selector, point.get()))
        selector->selectDataPnt(point.get());
}
