#pragma once

#include <hxaction.h>
#include <hxpaneaction.h>

class HxKorrinPane;
class HxPane;

// The common base of the plug-in's own commands: they share the action group
// the host files them under.
class HxKorrinBaseAction : public HxAction
{
    Q_OBJECT

public:
    HxKorrinBaseAction(const QString &text, const QString &description, QObject *parent = nullptr);
    ~HxKorrinBaseAction() override;

    QString getActionGroup() const override;
};

// Toggles the pose pane's edit mode. Its checked state follows the pane's
// mode from init() on, whoever switches it, also for a pane docked later.
class HxKorrinEditModeAction : public HxKorrinBaseAction
{
    Q_OBJECT

public:
    explicit HxKorrinEditModeAction(QObject *parent = nullptr);
    ~HxKorrinEditModeAction() override;

    void init() override;
    void executeAction() override;

private Q_SLOTS:
    void handlePaneAdded(HxPane *pane);

private:
    void followPane(HxKorrinPane *pane);
};

// Flips the pin of every selected bone, while the posing tool is the active
// viewport tool.
class KorrinPinAction : public HxKorrinBaseAction
{
    Q_OBJECT

public:
    explicit KorrinPinAction(QObject *parent = nullptr);
    ~KorrinPinAction() override;

    QString getDefaultMenuPath() const override;
    void executeAction() override;
};

// Frees every pin in the scene, while the posing tool is the active viewport
// tool.
class KorrinUnPinAction : public HxKorrinBaseAction
{
    Q_OBJECT

public:
    explicit KorrinUnPinAction(QObject *parent = nullptr);
    ~KorrinUnPinAction() override;

    QString getDefaultMenuPath() const override;
    void executeAction() override;
};

// Shows the pose pane.
class KorrinPaneAction : public HxPaneAction
{
    Q_OBJECT

public:
    explicit KorrinPaneAction(QObject *parent = nullptr);
    ~KorrinPaneAction() override;
};

// The pose pane as the main window's pane manager knows it, remembered once
// found; null (and asked again next time) while there is none.
HxKorrinPane *findKorrinPane();
