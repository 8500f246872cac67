#pragma once

#include "hxaction.h"
#include "hxglobal.h"

class HxViewTool;
class HxViewportMgr;

// The action that makes one viewport tool, named by its class, the active
// tool. It is checkable and checked exactly while that tool is active; its
// text becomes the tool's name once the tool is registered.
class HXCORE_EXPORT HxViewToolAction : public HxAction
{
    Q_OBJECT
public:
    explicit HxViewToolAction(const QString &toolClassName, QObject *parent = nullptr);
    ~HxViewToolAction() override;

    QString getToolClassName() const;
    // "Tools": the host lists tool actions in its Tools menu.
    QString getActionGroup() const override;

    // Starts following the viewport manager's tool list and active tool.
    void init() override;
    // Makes the tool active; warns when no such tool is registered.
    void executeAction() override;

    // The manager whose tool the action activates: the one set, else the main
    // window's (hxApp's interface). Guarded.
    HxViewportMgr *getViewportMgr() const;
    void setViewportMgr(HxViewportMgr *mgr);
    // The manager's tool of the action's class, or null.
    HxViewTool *findTool() const;

private:
    void follow(HxViewportMgr *mgr);
    void updateState();

    struct Private;
    Private *d;
};
