#pragma once

#include <QtWidgets/QFrame>

class HxEasyPosingTool;
class HxFloatSlider;
class HxIntSlider;
class QComboBox;
class QGroupBox;

// The posing tool's options pane: pin commands, pin and drag positions, the
// transform gizmo, the drag solver's speed and the stiffness of the selected
// bones. The choices live in the application settings group "SwayleTool";
// the controls follow the tool when it says something changed (the Shift
// key's gizmo switch, a selection change), when the scene's selection
// changes and when the frame is shown. Painting only paints.
class HxSwayleFrame : public QFrame
{
    Q_OBJECT
public:
    HxSwayleFrame(QWidget *parent, HxEasyPosingTool *tool);
    ~HxSwayleFrame() override;

    HxIntSlider *speedSlider() const;
    HxFloatSlider *stiffnessSlider() const;
    QComboBox *pinPositionCombo() const;
    QComboBox *dragPositionCombo() const;
    QComboBox *gizmoCombo() const;
    QGroupBox *stiffnessGroup() const;
    HxEasyPosingTool *tool() const;

    // The controls take the tool's options and the selection's stiffness.
    void refreshFromTool();

public Q_SLOTS:
    void setDragPosition(int select);
    void setPinPosition(int select);
    void setAutoManipMode(bool autoManipMode);
    void setGizmo(int select);
    void setSpeedOption(int speed);

protected:
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void togglePins();
    void unPinAll();
    void setSpeed(int speed);
    void setStiffness(float stiffness);
    void resetBoneStiffness();
    void resetFigrStiffness();
    void selectStiffnessFile();

private:
    Q_DISABLE_COPY(HxSwayleFrame)
    struct Private;
    Private *d;
};
