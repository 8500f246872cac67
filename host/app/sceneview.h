#pragma once

#include <QtCore/QPointF>
#include <QtWidgets/QWidget>

class HxBone;
class HxNode;
class HxScene;
class HxVec3;

// A plain drawing of the scene's figures: every bone of every skeleton as a
// thin shape from its world origin to its world end point, seen from the
// front with an orthographic projection. Poses show, because the drawing
// follows the nodes' world transforms. The selected bones and the primary
// selection are highlighted; a click selects the bone nearest to it.
//
// The view frames the figures as they stand when they join the scene (or
// when the widget is resized), not on every pose change, so posing does not
// make the picture jump.
class SceneView : public QWidget
{
    Q_OBJECT
public:
    // Shows hxScene; null when there is no scene yet (see setScene).
    explicit SceneView(QWidget *parent = nullptr);
    ~SceneView() override;

    HxScene *scene() const;
    void setScene(HxScene *scene);

    // How near (in pixels) a click must come to a bone to pick it.
    int pickRadius() const;
    void setPickRadius(int pixels);

    // Widget position of a world point under the current framing.
    QPointF project(const HxVec3 &world) const;
    // The visible bone whose drawn segment passes nearest to pos, within the
    // pick radius; of equally near bones, the one in front. Null when none.
    HxBone *boneAt(const QPoint &pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Frames the figures as they stand now.
    void fitToScene();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Private;
    Private *d;
};
