#pragma once

#include <hxpane.h>
#include <hxpanesettings.h>

#include <QtCore/QEvent>
#include <QtCore/QString>
#include <QtCore/QStringList>

class HxActionMenu;
class HxGuidePage;
class HxInfoDivider;
class HxKorrinEditorWidget;
class HxNode;
class HxSkeleton;
class TemplateData;
class TemplateSetData;
class TemplateSuiteData;

// Posted by the pose pane to itself to choose its page after the primary
// selection changed; its type is paneRefreshEventType, registered at load.
class HxRefreshKorrinPaneSelectionEvent : public QEvent
{
public:
    HxRefreshKorrinPaneSelectionEvent();
    ~HxRefreshKorrinPaneSelectionEvent() override;
};

// The pose pane. It owns the template suite, follows the figure the posing
// page reports, picks that figure's template set, template and stiffness
// file, and shows the posing page while the primary selection belongs to a
// figure, the guide page otherwise. Its public slots are what scripts see.
class HxKorrinPane : public HxPane
{
    Q_OBJECT

public:
    HxKorrinPane();
    ~HxKorrinPane() override;

    // The suite; the pane keeps its own reference.
    TemplateSuiteData *getTemplateSuite() const;
    HxKorrinEditorWidget *getEditorWidget() const;

    // A figure's geometry name: its name up to the last "_".
    static QString getGeometryBaseName(const QString &name);

    // Whether the default set is on show in place of the figure's own set
    // (selectDefaultTemplate, or a look-up that found the template there,
    // while the figure has a set of its own): the lists then hold the
    // default set, the set of the template on show.
    bool showsDefaultSetForFigure() const;

    // A template chosen from the template list: the one of that label in the
    // set the lists hold, even where the figure's own set, standing aside
    // for the default set, has one of that label too. A label that set
    // lacks, or one listed without a file, is looked up as selectTemplate
    // does. Given a set (one chosen in the set list, or the set whose
    // template was just edited), its template of that label, whichever set
    // the figure's look-ups would give.
    void selectListedTemplate(const QString &tplLabel, TemplateSetData *set = nullptr);

    // The file of the template the pane selected.
    QString selectedTemplateFile() const;

Q_SIGNALS:
    void changeTemplateSetRequested(const QString &setName);
    void changeTemplateRequested(const QString &setName, const QString &tplLabel);
    void editModeChanged(bool onOff);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

public Q_SLOTS:
    void buildOptionsMenu(HxActionMenu *menu) override;
    int getOptionsMenuVersion() override;
    void restoreSettings(HxPaneSettings settings) override;
    void saveSettings(HxPaneSettings &settings) override;
    void refresh() override;

    void setUseManipDrawStyle(bool onOff);

    QString getDefaultTemplateSuitePath() const;
    QString getDefaultTemplateSetName() const;
    QStringList getDefaultTemplateSetLabels() const;
    QString getDefaultTemplateLabel() const;

    QString getTemplateSetBaseRelativePath() const;
    QString getTemplateSetBaseAbsolutePath() const;
    QStringList getTemplateSetAddOnRelativePaths() const;
    QStringList getTemplateSetAddOnAbsolutePaths() const;
    QString getTemplateSetBaseRelativeFilePath() const;
    QString getTemplateSetBaseAbsoluteFilePath() const;
    QStringList getTemplateSetAddOnRelativeFilePaths() const;
    QStringList getTemplateSetAddOnAbsoluteFilePaths() const;

    QString getSelectedTemplateSetName() const;
    QStringList getSelectedTemplateSetLabels() const;
    QString getSelectedTemplateLabel() const;
    QString getSelectedGeometryName() const;
    HxSkeleton *getSelectedSkeleton() const;

    void selectTemplate(const QString &tplLabel);
    void selectDefaultTemplate();

    QString saveTemplateSet(const QString &setName, const QString &basePath, bool encryptOutput, bool isAddOn,
                            const QString &defaultTplLabel);
    QString saveTemplateSet(const QString &setName, const QString &basePath, bool encryptOutput, bool isAddOn);
    QString saveTemplateSet(const QString &setName, const QString &basePath, bool encryptOutput);
    QString saveTemplateSet(const QString &setName, const QString &basePath);
    QString saveTemplateSet(const QString &setName);
    QString saveTemplateSet();

    bool getEditMode() const;
    void setEditMode(bool onOff);
    void toggleEditMode();

    HxGuidePage *getGuidePage() const;
    HxInfoDivider *getInfoDivider() const;

private Q_SLOTS:
    void blockRefresh();
    void unblockRefresh();
    void handlePrimarySelectionChanged();
    void handleNodeSelectionChanged(HxSkeleton *skel, HxNode *node);
    void handleSceneCleared();

private:
    void requestRefresh();
    void loadTemplateSuite();
    void updateTipPageScript();
    // The set the figure's look-ups give (the default set without one).
    TemplateSetData *figureSet() const;
    // Whether the figure's set stands aside for the selected set, so that
    // the lists hold the selected set.
    bool passesOverFigureSet() const;
    void passOverFigureSetFor(TemplateSetData *shownSet);
    // The one way a template comes on show: records it, its set and whether
    // that set stands in for the figure's, then announces it.
    void showTemplate(TemplateSetData *set, TemplateData *shown);
    // The figure's folder relative to its content folder and that content
    // folder; false when the figure's asset cannot be placed.
    bool figureAssetFolder(QString &folderRel, QString &root) const;
    // Where a set saved below basePath goes; empty when a figure's folder
    // cannot be placed.
    QString templateSetFilePath(const QString &basePath, bool isFigure, bool isAddOn, const QString &name) const;
    // Whether a set file there would be the plug-in's own template suite.
    bool isOwnTemplateSuite(const QString &setFilePath) const;

    struct Private;
    Private *d;
};
