#pragma once

#include "templates/basepntdata.h"

#include <QtCore/QEvent>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class HxKorrinSelectorWidget;
class HxNode;
class HxNumericProperty;
class HxProperty;
class HxSkeleton;

// Posted by the posing page to itself to follow the scene's primary
// selection; its type is editorRefreshEventType, registered at load.
class HxRefreshKorrinEditorSelectionEvent : public QEvent
{
public:
    HxRefreshKorrinEditorSelectionEvent();
    ~HxRefreshKorrinEditorSelectionEvent() override;
};

// The pose pane's posing page: the template picture between the template-set
// and template lists and the labels of what the current point's four mouse
// controls drive. It follows the scene's primary selection, binds the
// picture to the selected figure, and turns drags on the picture's points
// into property changes, one undo step per drag.
class HxKorrinEditorWidget : public QWidget
{
    Q_OBJECT

public:
    HxKorrinEditorWidget(const QString &setName, const QString &tplLabel, QWidget *parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~HxKorrinEditorWidget() override;

    // The picture's point of that kind and label, or null.
    BasePntData *findPoint(BasePntData::PointType type, const QString &label) const;
    // Makes the point current in the picture (null does nothing).
    void selectPoint(BasePntData *point);
    // Shows a pin the posing tool changed on the node's point.
    void updatePinState(HxNode *node, bool state);

    void setUseManipDrawStyle(bool onOff);
    bool getUseManipDrawStyle() const;

    bool getEditMode() const;
    void setEditMode(bool onOff);

    HxKorrinSelectorWidget *getSelectorWidget() const;
    // The figure the page poses; null when none or when it was destroyed.
    HxSkeleton *getFigure() const;
    // Whether a drag's undo step is open.
    bool isDragging() const;

Q_SIGNALS:
    void saveTemplateSetRequested();
    void changeTemplateRequested(const QString &tplLabel);
    void nodeSelectionChanged(HxSkeleton *skel, HxNode *node);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private Q_SLOTS:
    void updateFromNodeSelection(HxNode *node);
    void handlePrimarySelectionChanged();
    void handleMouseDragStarted();
    void handleMouseDragChanged(int lmbHorizVal, int lmbVertVal, int rmbHorizVal, int rmbVertVal);
    void handleMouseDragFinished(int lmbHorizVal, int lmbVertVal, int rmbHorizVal, int rmbVertVal);
    void handleSceneCleared();
    void blockRefresh();
    void unblockRefresh();
    void handleChangeTemplateRequested(const QString &tplSetName, const QString &tplLabel);
    void handleChangePinState(HxNode *node, bool state);
    void handlePropertyLabelsChanged(const QString &lmbH, const QString &lmbV, const QString &rmbH,
                                     const QString &rmbV);
    void handlePropertySizesChanged(int lmbH, int lmbV, int rmbH, int rmbV);
    void handleResetNodeValues();
    void handleResetNodeGroupValues();
    void handleResetPropertyValues();
    void handleTemplateSetSelectorCurrentIndexChanged(int index);
    void handleTemplateSelectorCurrentIndexChanged(int index);
    void handleTemplateSelectionChanged(const QString &tplLabel);
    void handleNodeSelectionChanged(HxNode *node, HxNumericProperty *lmbPropH, HxNumericProperty *lmbPropV,
                                    HxNumericProperty *rmbPropH, HxNumericProperty *rmbPropV);
    void handleGroupSelectionChanged(const QString &label, const QString &lmbH, const QString &lmbV,
                                     const QString &rmbH, const QString &rmbV);
    void handlePropertySelectionChanged(HxNumericProperty *lmbPropH, HxNumericProperty *lmbPropV,
                                        HxNumericProperty *rmbPropH, HxNumericProperty *rmbPropV);
    void handleControlContextMenuRequested(const QPoint &pos);

private:
    void requestRefresh();
    void setFigure(HxSkeleton *skeleton);
    void updateTemplateSetSelector(bool addActions, bool emitChange);
    void updateTemplateSelector(bool addActions, bool emitChange);
    void updateIconSizes();
    void updateIcons();
    void connectSignals();
    void disconnectSignals();

    // Edit mode: the template list's action items.
    struct TemplateEditTarget;
    void handleTemplateAction(const QString &text, const QString &data);
    void editTemplate(const TemplateEditTarget &target);
    void addTemplate(const TemplateEditTarget &target);
    void deleteTemplate(const TemplateEditTarget &target);

    // Drag engine.
    void startGesture();
    void finishGesture();
    void applyOffsets(const int offsets[4]);
    void rereadStartValues();

    struct Private;
    Private *d;
};

// Whether the posing tool holds the node pinned; false without a posing tool.
bool isNodePinned(HxNode *node);
// The first node that is not hidden, from the property's display node up
// through its parents; the display node itself (maybe null) when all are.
HxNode *getVisibleDisplayNode(HxProperty *property);
// The change of a float or integer property for a drag of offset pixels when
// sizePx pixels span its whole range; 0 without a range.
float dragOffsetToValueDelta(HxNumericProperty *property, int offset, int sizePx);
// value inside the property's limits when it is clamped and within what a
// scene file keeps (HxSceneFile::isStorableValue) in any case, at single
// precision.
float clampToPropertyRange(HxNumericProperty *property, double value);
