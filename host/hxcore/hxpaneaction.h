#pragma once

#include "hxaction.h"
#include "hxglobal.h"

// The action that shows one pane: executing it shows and raises the pane of
// that class through the main window's pane manager.
class HXCORE_EXPORT HxPaneAction : public HxAction
{
    Q_OBJECT
public:
    explicit HxPaneAction(const QString &paneClassName, QObject *parent = nullptr);
    ~HxPaneAction() override;

    QString getPaneClassName() const;

    // "Window": pane actions live in the Window menu.
    QString getDefaultMenuPath() const override;
    // Takes the pane's title as text once the pane exists.
    void init() override;
    void executeAction() override;

private:
    QString m_paneClassName;
};
