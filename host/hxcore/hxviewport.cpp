/*
 * Wraps one 3D view in a margin-free layout and takes that view out of its manager on destruction.
 */
#include "hxviewport.h"

#include "hx3dviewport.h"
#include "hxviewportmgr.h"

#include <QtWidgets/QVBoxLayout>

struct HxViewport::Private
{
    Hx3DViewport *view = nullptr;
};

HxViewport::HxViewport(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    setObjectName(QStringLiteral("HxViewport"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->view = new Hx3DViewport(this);
    layout->addWidget(d->view);
    // Focus given to the pane lands on the view.
    setFocusProxy(d->view);
}

HxViewport::~HxViewport()
{
    // The manager must not reach the view while the widget tree goes.
    if (HxViewportMgr *mgr = d->view->getViewportMgr())
        mgr->removeViewport(this);
    // Only the struct goes here; the view is a child widget, deleted later by the QWidget base,
    // and removeViewport above still needed d->view.
    delete d;
}

Hx3DViewport *HxViewport::get3DViewport() const
{
    return d->view;
}

QSize HxViewport::sizeHint() const
{
    return d->view->sizeHint();
}
