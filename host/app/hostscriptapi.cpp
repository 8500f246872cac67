/*
 * Lets scripts drive the running host through the global scene, application and undo stack. Nodes
 * and panes are looked up afresh at each call and not remembered, so a script passes labels and
 * class names. A lookup that finds nothing comes back as false, NaN, null or an empty string,
 * while a number out of range raises a RangeError in the script.
 */
#include "hostscriptapi.h"

#include <hxapp.h>
#include <hxfloatproperty.h>
#include <hxmainwindow.h>
#include <hxpane.h>
#include <hxpanemgr.h>
#include <hxnode.h>
#include <hxnumericproperty.h>
#include <hxscene.h>
#include <hxscenefile.h>
#include <hxundostack.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QTextStream>
#include <QtScript/QScriptContext>

#include <cmath>
#include <limits>

namespace {

// Channel names are tried first and ignore case, so a channel hides a property labelled "scale". A
// null node is accepted, which lets callers pass in the result of findNode() directly. A property
// that is not numeric gives null, like a missing one.
HxNumericProperty *findProperty(HxNode *node, const QString &name)
{
    if (!node)
        return nullptr;
    struct Channel {
        const char *name;
        HxFloatProperty *(HxNode::*get)() const;
    };
    static const Channel channels[] = {
        {"xRot", &HxNode::getXRotControl},     {"yRot", &HxNode::getYRotControl},
        {"zRot", &HxNode::getZRotControl},     {"xTran", &HxNode::getXPosControl},
        {"yTran", &HxNode::getYPosControl},    {"zTran", &HxNode::getZPosControl},
        {"xScale", &HxNode::getXScaleControl}, {"yScale", &HxNode::getYScaleControl},
        {"zScale", &HxNode::getZScaleControl}, {"scale", &HxNode::getScaleControl},
    };
    for (const Channel &c : channels) {
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return (node->*c.get)();
    }
    return qobject_cast<HxNumericProperty *>(node->findPropertyByLabel(name));
}

// Tells whether anything at all was delivered while it watched.
class DeliveryWatch : public QObject
{
public:
    // A filter on the application object sees events for all objects of the main thread before
    // they do. The application must exist, which deliverPostedEvents() checks first.
    DeliveryWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeliveryWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool delivered = false;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        delivered = true;
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }
};

} // namespace

HostScriptApi::HostScriptApi(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Host"));
}

// Labels must match exactly, case included. Of two nodes with the same label, only the first in
// the scene's order can be reached.
HxNode *HostScriptApi::findNode(const QString &label)
{
    if (!hxScene)
        return nullptr;
    for (HxNode *node : hxScene->getAllNodes()) {
        if (node->getLabel() == label)
            return node;
    }
    return nullptr;
}

bool HostScriptApi::selectNode(const QString &label)
{
    HxNode *node = findNode(label);
    if (!node)
        return false;
    hxScene->setSelection(HxNodeList{node});
    return true;
}

void HostScriptApi::clearSelection()
{
    if (hxScene)
        hxScene->selectAllNodes(false);
}

QString HostScriptApi::primarySelection() const
{
    HxNode *node = hxScene ? hxScene->getPrimarySelection() : nullptr;
    return node ? node->getLabel() : QString();
}

QStringList HostScriptApi::nodeLabels() const
{
    QStringList labels;
    if (hxScene) {
        for (HxNode *node : hxScene->getAllNodes())
            labels << node->getLabel();
    }
    return labels;
}

double HostScriptApi::value(const QString &nodeLabel, const QString &property) const
{
    HxNumericProperty *p = findProperty(findNode(nodeLabel), property);
    return p ? p->getDoubleValue() : std::numeric_limits<double>::quiet_NaN();
}

bool HostScriptApi::setValue(const QString &nodeLabel, const QString &property, double value)
{
    // A value the scene file would not read back is refused here, before
    // anything changes: saving it would lose it without a word.
    if (!HxSceneFile::isStorableValue(value)) {
        // The limits are printed in full. The refused value takes the shortest form that reads
        // back exactly, because the default six digits would show 1000000.5 as 1e+06, just like
        // the limit.
        const QString text = QStringLiteral("Host.setValue: a value must be finite and from %1 to %2, not %3")
                                 .arg(-HxSceneFile::MaxValueMagnitude, 0, 'f', 0)
                                 .arg(HxSceneFile::MaxValueMagnitude, 0, 'f', 0)
                                 .arg(value, 0, 'g', QLocale::FloatingPointShortest);
        // A call from C++ has no script context to throw into; false is then the only sign.
        if (QScriptContext *ctx = context())
            ctx->throwError(QScriptContext::RangeError, text);
        return false;
    }
    HxNumericProperty *p = findProperty(findNode(nodeLabel), property);
    if (!p)
        return false;
    p->setDoubleValue(value);
    return true;
}

bool HostScriptApi::undo()
{
    if (!hxUndoStack()->canUndo())
        return false;
    hxUndoStack()->undo();
    return true;
}

bool HostScriptApi::redo()
{
    if (!hxUndoStack()->canRedo())
        return false;
    hxUndoStack()->redo();
    return true;
}

int HostScriptApi::undoCount() const
{
    return hxUndoStack()->index();
}

QString HostScriptApi::undoText() const
{
    return hxUndoStack()->undoText();
}

QString HostScriptApi::redoText() const
{
    return hxUndoStack()->redoText();
}

// Null while the application has no main window yet: HostSession::start() creates the script
// objects before the window.
static HxPaneMgr *paneManager()
{
    HxMainWindow *window = hxApp ? hxApp->getInterface() : nullptr;
    return window ? window->getPaneMgr() : nullptr;
}

QObject *HostScriptApi::pane(const QString &className) const
{
    HxPaneMgr *mgr = paneManager();
    return mgr ? mgr->findPane(className) : nullptr;
}

bool HostScriptApi::showPane(const QString &className) const
{
    HxPaneMgr *mgr = paneManager();
    return mgr && mgr->showPane(className);
}

void HostScriptApi::print(const QString &text) const
{
    // The temporary stream flushes when it is destroyed at the end of the statement, so no text
    // waits in it while the script goes on.
    QTextStream(stdout) << text << "\n";
}

void HostScriptApi::processEvents() const
{
    deliverPostedEvents();
}

void HostScriptApi::deliverPostedEvents()
{
    if (!QCoreApplication::instance())
        return;
    // One pass delivers only what was posted before it began; what its
    // handlers post waits for the next. Passes go on until one finds nothing
    // to deliver. Something that posts again on every delivery (or a timer
    // that keeps firing) would never let that happen: after this many passes
    // the script goes on regardless.
    constexpr int maxPasses = 100;
    // If the handler of event A posts B, pass 1 delivers A, pass 2 delivers B and pass 3 finds
    // nothing and returns.
    DeliveryWatch watch;
    for (int pass = 0; pass < maxPasses; ++pass) {
        // Without this reset the first event would keep the flag true and all 100 passes would
        // run.
        watch.delivered = false;
        QCoreApplication::processEvents();
        if (!watch.delivered)
            return;
    }
}

void HostScriptApi::quit(double exitCode)
{
    // The range is negated so that NaN, which fails these comparisons, is refused too. 256 fails
    // the upper bound, and 1.5 differs from its floor, 1. A double parameter lets such values
    // arrive here unconverted.
    if (!(exitCode >= 0 && exitCode <= 255 && exitCode == std::floor(exitCode))) {
        const QString text = QStringLiteral("Host.quit: the exit code must be a whole number from 0 to 255, not %1")
                                 .arg(exitCode);
        if (QScriptContext *ctx = context())
            ctx->throwError(QScriptContext::RangeError, text);
        return;
    }
    // HostSession just stores the code, so the script runs on after this call, and a later valid
    // call replaces the code.
    emit quitRequested(int(exitCode));
}
