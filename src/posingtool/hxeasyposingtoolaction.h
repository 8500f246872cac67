#pragma once

#include <hxviewtoolaction.h>

// The action that makes the posing tool the active viewport tool; Alt+Shift+P
// unless the user assigns another key.
class HxEasyPosingToolAction : public HxViewToolAction
{
    Q_OBJECT
public:
    HxEasyPosingToolAction();
    ~HxEasyPosingToolAction() override;

    QKeySequence getDefaultAccel() const override;
};
