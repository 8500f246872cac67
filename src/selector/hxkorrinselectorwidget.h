#pragma once

#include "templates/basepntdata.h"
#include "templates/nodebasedata.h"
#include "templates/refptr.h"

// Complete types for the signal arguments, so receivers can connect to them.
#include <hxnode.h>
#include <hxnumericproperty.h>

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtWidgets/QFrame>

class QPainter;
class HxSkeleton;
class TemplateData;

using NodeBaseRefList = QList<RefPtr<NodeBaseData>>;

// The template picture of the pose pane: the selected template's background
// picture shrunk to fit and centred, with the template's control points drawn
// on it. Clicks select points, a press-drag-release on the current point is
// reported as offsets from the press for the posing page to turn into
// property changes, and in edit mode points are placed, moved and edited here.
class HxKorrinSelectorWidget : public QFrame
{
    Q_OBJECT

public:
    HxKorrinSelectorWidget(const QString &setName, const QString &tplLabel, QWidget *parent = nullptr);
    ~HxKorrinSelectorWidget() override;

    QSize minimumSizeHint() const override;

    bool getEditMode() const;
    void setEditMode(bool onOff);

    // Shows the template tplLabel of the set setName. The points are not
    // bound: call setFigure afterwards. True when the template and its
    // picture were loaded.
    bool setTemplate(const QString &setName, const QString &tplLabel, bool skipBackground = false);
    // Shows a template that is already at hand (setTemplate's second half):
    // loads it and its picture; null shows none.
    bool showTemplate(TemplateData *templateData, bool skipBackground = false);
    TemplateData *getTemplate() const;
    // Binds the shown template's points to the figure; null unbinds them.
    void setFigure(HxSkeleton *skeleton);
    HxSkeleton *getFigure() const;

    void updateLayout();
    void updateToolTips(bool on);
    // The first point whose icon covers pos (widget coordinates), in the order
    // template, node, node-group, property points; drawn or not.
    BasePntData *findDataPntAt(const QPoint &pos) const;
    // The point of kind type whose label is label (exact), or null.
    BasePntData *findDataPnt(int type, const QString &label) const;

    void selectDataPnt(BasePntData *point);
    void clearNodeSelection();
    void clearNodeGroupSelection();
    void clearPropertySelection();
    BasePntData *getSelectedDataPnt() const;
    // Leaves no point current, announcing nothing: for a caller that has run
    // the three clears and must not leave a point current that it no
    // longer announces.
    void clearSelectedDataPnt();
    // The members of the last node-group point made current, with their
    // properties resolved and start values cached at the selection.
    NodeBaseRefList getNodeGroupControls() const;

    // Sets the pin mark of the node's point without announcing it.
    void setPinState(HxNode *node, bool state);

    // The fitted picture: top-left corner in the widget and widget pixels per
    // template pixel, for the current widget size.
    QPoint pictureOffset() const;
    QPointF pictureScale() const;
    // The icon rectangle of a point in widget coordinates.
    QRect pointRect(const BasePntData *point) const;
    bool isDragging() const;

    // Whether a node's label answers to a template node name, directly or
    // through the bone alias table.
    static bool nodeMatchesLabel(const QString &nodeName, const HxNode *node);
    // The derived property name under which a legacy figure's morph alias is
    // matched, or an empty text when the morph label has no control prefix.
    static QString legacyMorphMatchName(const QString &morphLabel, const QString &nodeLabel);

Q_SIGNALS:
    void templateSelectionChanged(const QString &name);
    void nodeSelectionChanged(HxNode *node, HxNumericProperty *lmbPropH, HxNumericProperty *lmbPropV,
                              HxNumericProperty *rmbPropH, HxNumericProperty *rmbPropV);
    void nodeGroupSelectionChanged(const QString &label, const QString &lmbH, const QString &lmbV,
                                   const QString &rmbH, const QString &rmbV);
    void propertySelectionChanged(HxNumericProperty *lmbPropH, HxNumericProperty *lmbPropV,
                                  HxNumericProperty *rmbPropH, HxNumericProperty *rmbPropV);
    void mouseBtnState(Qt::MouseButton button);
    void propertyLabelsChanged(const QString &lmbH, const QString &lmbV, const QString &rmbH,
                               const QString &rmbV);
    void propertySizesChanged(int lmbH, int lmbV, int rmbH, int rmbV);
    void mouseDragStarted();
    void mouseDragChanged(int lmbH, int lmbV, int rmbH, int rmbV);
    void mouseDragFinished(int lmbH, int lmbV, int rmbH, int rmbV);
    void changePinState(HxNode *node, bool state);
    void resetNodeValues();
    void resetNodeGroupValues();
    void resetPropertyValues();

protected Q_SLOTS:
    void blockRefresh();
    void unblockRefresh();
    void createDataPnt(const QPoint &pos, BasePntData::PointType pntType);
    void editDataPnt(BasePntData *basePntData);
    void deleteDataPnt(BasePntData *basePntData);
    void handleCustomContextMenuRequested(const QPoint &pos);

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void initIcons();
    QPixmap getIcon(int id) const;
    QPixmap getButtonStateIcon(int id) const;
    bool loadTemplateImage();
    void fitImage() const;
    QSize pointLimits() const;
    void drawTemplate(QPainter &painter);
    const QPixmap &pointIcon(const BasePntData *point) const;

    void bindNodePoints(HxNode *node, HxNode *parent);
    void bindNodeGroupPoints(HxNode *node, HxNode *parent);
    void bindPropertyPoints();
    void bindStandardProperties(const QList<HxNode *> &nodes);
    void bindLegacyProperties(const QList<HxNode *> &nodes);
    bool bindFigurePoint(HxNode *skeleton);
    bool geometryAccepted() const;

    QPoint mousePos(const QMouseEvent *e) const;
    void finishPress(const QMouseEvent *e);
    void finishDrag(bool released, Qt::KeyboardModifiers modifiers);
    void collectNodeGroupControls();
    void togglePinState(HxNode *node);
    void toggleSelectedPinState();
    // No point current any more, announced as a click on empty space is.
    void clearCurrentPoint();

    struct Private;
    Private *d;
};
