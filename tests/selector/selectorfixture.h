#pragma once

// Small fixtures for the template picture tests: an application object with
// the host style and a scene, pictures and template files written to a
// temporary folder, and hand-built figures.

#include "selector/hxkorrinselectorwidget.h"
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatedata.h"
#include "templates/templatekeys.h"
#include "templates/templatepntdata.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxstyle.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <functional>

namespace SelectorTest {

// The application object with the host style, and the scene.
class HostEnvironment
{
public:
    HostEnvironment()
    {
        TemplateKeys::ensureCreated();
        app = new HxApp;
        app->setShowPrompts(false);
        app->setStyle(new HxStyle);
        scene = new HxScene;
    }
    ~HostEnvironment()
    {
        delete scene;
        delete app;
    }
    HxApp *app = nullptr;
    HxScene *scene = nullptr;
};

// Template files and pictures in a private folder.
class TemplateFiles
{
public:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    QString writePicture(const QString &name, int w, int h) const
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(40, 60, 80));
        const QString file = path(name);
        image.save(file, "PNG");
        return file;
    }

    // Writes a template file whose picture is pictureName (relative to the
    // folder, empty for none) and whose points build adds; returns the
    // template, not yet loaded, with its file set.
    RefPtr<TemplateData> writeTemplate(const QString &name, const QString &pictureName, int w, int h,
                                       const std::function<void(TemplateData *)> &build = {}) const
    {
        RefPtr<TemplateData> source(new TemplateData);
        source->label = name;
        source->width = w;
        source->height = h;
        if (build)
            build(source.get());
        source->writeDocument(m_dir.path(), 3, pictureName);
        const QString file = path(name + QStringLiteral(".qpf"));
        source->saveDocument(file, false);

        RefPtr<TemplateData> tpl(new TemplateData);
        tpl->label = name;
        tpl->file = file;
        return tpl;
    }

private:
    QTemporaryDir m_dir;
};

inline RefPtr<NodePntData> nodePoint(const QPoint &pos, const QString &nodeName, const QString &h = QString(),
                                     const QString &v = QString())
{
    RefPtr<NodePntData> p(new NodePntData(pos));
    p->nodeName = nodeName;
    p->control(MouseControl::LmbHoriz).propertyName = h;
    p->control(MouseControl::LmbVert).propertyName = v;
    return p;
}

inline RefPtr<PropertyPntData> propertyPoint(const QPoint &pos, const QString &property,
                                             const QString &nodeLabel = QString())
{
    RefPtr<PropertyPntData> p(new PropertyPntData(pos));
    p->control(MouseControl::LmbHoriz).propertyName = property;
    p->control(MouseControl::LmbHoriz).nodeLabel = nodeLabel;
    return p;
}

inline RefPtr<TemplatePntData> templatePoint(const QPoint &pos, const QString &target)
{
    RefPtr<TemplatePntData> p(new TemplatePntData(pos));
    p->targetLabel = target;
    return p;
}

inline RefPtr<NodeGroupPntData> groupPoint(const QPoint &pos, const QString &label, const QStringList &members,
                                           const QString &h = QString())
{
    RefPtr<NodeGroupPntData> p(new NodeGroupPntData(pos));
    p->label = label;
    for (const QString &name : members) {
        RefPtr<NodeBaseData> m(new NodeBaseData);
        m->nodeName = name;
        m->control(MouseControl::LmbHoriz).propertyName = h;
        p->members.append(m);
    }
    return p;
}

// A skeleton with a chain of bones, each the child of the one before;
// labels starting with '/' start again below the skeleton.
inline HxSkeleton *makeFigure(const QString &name, const QString &label, const QStringList &bones)
{
    auto *skeleton = new HxSkeleton(name, label);
    HxNode *parent = skeleton;
    for (QString bone : bones) {
        if (bone.startsWith(QLatin1Char('/'))) {
            parent = skeleton;
            bone.remove(0, 1);
        }
        auto *b = new HxBone(bone.toLower(), bone);
        parent->addNodeChild(b);
        parent = b;
    }
    return skeleton;
}

// Mouse events sent straight to the widget, with the held buttons given
// explicitly (QTest's widget moves carry no buttons).
inline void press(QWidget *w, Qt::MouseButton button, const QPoint &pos,
                  Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), button, held | button, mods);
    QApplication::sendEvent(w, &e);
}

inline void move(QWidget *w, const QPoint &pos, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, mods);
    QApplication::sendEvent(w, &e);
}

inline void release(QWidget *w, Qt::MouseButton button, const QPoint &pos,
                    Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButtons stillHeld = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), button, stillHeld, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace SelectorTest
