#pragma once

// A small world for the pose pane's tests: a plug-in data folder with a
// template suite, a content folder with a figure's set files, and figures
// built in code. Shared by the pane and posing page tests.

#include <hxapp.h>
#include <hxbone.h>
#include <hxcontentmgr.h>
#include <hxfigure.h>
#include <hxfloatproperty.h>
#include <hxlegacyfigure.h>
#include <hxmorph.h>
#include <hxscene.h>
#include <hxuri.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <type_traits>

namespace PaneTest {

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *target, int type) : m_type(type) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    int m_type;
};

// Delivers what is posted, including what the delivery posts in turn.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool writePicture(const QString &path, int width, int height)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 110, 130));
    return image.save(path, "PNG");
}

inline QByteArray stiffnessFile(int defaultStiffness)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<dynamics><version>1.0</version><def_stiff>")
        + QByteArray::number(defaultStiffness) + "</def_stiff></dynamics>\n";
}

// A version 3 template 400 x 600 with one point of every kind:
// - node point "Head" on bone Head: LMB horizontal yRot, LMB vertical xRot
//   (negative), RMB horizontal zRot, size 300 on control 1;
// - node point "Figure" on the skeleton: LMB horizontal yRot;
// - node-group point "Hands": LMB horizontal zRot of lHand (positive) and
//   rHand (negative), default sizes;
// - property point "Smile": LMB horizontal the figure's morph Smile;
// - template point "ToHands" leading to the template "Hands".
inline QByteArray templateFile(const QString &picture)
{
    return QStringLiteral(
               "<template_file><version>3</version><bg_file>%1</bg_file><width>400</width><height>600</height>"
               "<template_points><tpl_data><x>50</x><y>550</y><label>ToHands</label>"
               "<tpl_label>Hands</tpl_label></tpl_data></template_points>"
               "<node_points>"
               "<node_data><x>200</x><y>60</y><label>Head</label><node_label>Head</node_label>"
               "<lmb_horiz_prop>yRot</lmb_horiz_prop><lmb_horiz_size>300</lmb_horiz_size>"
               "<lmb_vert_prop>xRot</lmb_vert_prop><lmb_vert_sign>neg</lmb_vert_sign>"
               "<rmb_horiz_prop>zRot</rmb_horiz_prop></node_data>"
               "<node_data><x>200</x><y>300</y><label>Figure</label><node_label>Figure</node_label>"
               "<lmb_horiz_prop>yRot</lmb_horiz_prop></node_data>"
               "</node_points>"
               "<node_group_points><group_data><x>100</x><y>400</y><label>Hands</label>"
               "<lmb_horiz_label>Curl</lmb_horiz_label><group_members>"
               "<node_data><node_label>lHand</node_label><lmb_horiz_prop>zRot</lmb_horiz_prop></node_data>"
               "<node_data><node_label>rHand</node_label><lmb_horiz_prop>zRot</lmb_horiz_prop>"
               "<lmb_horiz_sign>neg</lmb_horiz_sign></node_data>"
               "</group_members></group_data></node_group_points>"
               "<property_points><prop_data><x>300</x><y>500</y><label>Smile</label>"
               "<lmb_horiz_node>Figure</lmb_horiz_node><lmb_horiz_prop>Smile</lmb_horiz_prop></prop_data>"
               "</property_points></template_file>")
        .arg(picture)
        .toUtf8();
}

// The files of the pane's world, below one temporary folder:
// plugins/Korrin/Templates.qpf   the suite: set "Default" (templates Body,
//                                Hands; stiffness stiffDefault.qpf, 40)
// content/Figures/Atlas/atlas.hxfig        the asset of figures "Atlas_N"
// content/Figures/Atlas/Tools/Korrin/...   Atlas's base set file: set
//                                "Atlas" for geometry Atlas (templates
//                                Front, Body; stiffness stiffAtlas.qpf, 60)
class Fixture
{
public:
    Fixture()
    {
        const QString data = dataFolder();
        writeFile(data + "/Templates.qpf",
                  "<template_suite><version>2</version><title>Test</title><default_set>Default</default_set>"
                  "<default_label>Body</default_label><template_sets><template_set><name>Default</name>"
                  "<dynamics_file>stiffDefault.qpf</dynamics_file><default_label>Body</default_label>"
                  "<templates><template><label>Body</label><file>Default/Body.qpf</file></template>"
                  "<template><label>Hands</label><file>Default/Hands.qpf</file></template></templates>"
                  "</template_set></template_sets></template_suite>");
        writeFile(data + "/stiffDefault.qpf", stiffnessFile(40));
        writeFile(data + "/bipedDynamics.qpf", stiffnessFile(25));
        writeFile(data + "/Default/Body.qpf", templateFile("body.png"));
        writeFile(data + "/Default/Hands.qpf", templateFile("body.png"));
        writePicture(data + "/Default/body.png", 400, 600);

        writeFile(contentFolder() + "/Figures/Atlas/atlas.hxfig", "{}");
        writeAtlasBaseSet("Templates.qpf");
    }

    QString root() const { return m_dir.path(); }
    QString pluginsFolder() const { return root() + "/plugins"; }
    QString dataFolder() const { return pluginsFolder() + "/Korrin"; }
    QString contentFolder() const { return root() + "/content"; }
    QString atlasToolsFolder() const { return contentFolder() + "/Figures/Atlas/Tools/Korrin"; }

    void writeAtlasBaseSet(const QString &fileName)
    {
        const QString folder = atlasToolsFolder();
        writeFile(folder + "/" + fileName,
                  "<template_suite><version>2</version><template_sets><template_set><name>Atlas</name>"
                  "<geometries><name>Atlas</name></geometries><dynamics_file>stiffAtlas.qpf</dynamics_file>"
                  "<default_label>Front</default_label><templates>"
                  "<template><label>Front</label><file>Front.qpf</file></template>"
                  "<template><label>Body</label><file>AtlasBody.qpf</file></template>"
                  "</templates></template_set></template_sets></template_suite>");
        writeFile(folder + "/stiffAtlas.qpf", stiffnessFile(60));
        writeFile(folder + "/Front.qpf", templateFile("atlas.png"));
        writeFile(folder + "/AtlasBody.qpf", templateFile("atlas.png"));
        writePicture(folder + "/atlas.png", 400, 600);
    }

    // Points the application at this world.
    void install(HxApp *app) const
    {
        app->setPluginsPath(pluginsFolder());
        app->getContentMgr()->clearContentFolders();
        app->getContentMgr()->addContentFolder(contentFolder(), HxContentMgr::MappedDirs);
    }

private:
    QTemporaryDir m_dir;
};

// A figure with bones Hip > Chest > (Head, lHand, rHand) and a morph Smile;
// every rotation channel limited to [-90, 90].
template <typename Skeleton = HxFigure>
Skeleton *makeFigure(const QString &name, const QString &label,
                     const QString &asset = QStringLiteral("/Figures/Atlas/atlas.hxfig"))
{
    auto *figure = new Skeleton(name, label);
    if constexpr (std::is_same_v<Skeleton, HxFigure>)
        figure->setAssetUri(HxUri(asset));
    auto *hip = new HxBone(QStringLiteral("hip"), QStringLiteral("Hip"));
    auto *chest = new HxBone(QStringLiteral("chest"), QStringLiteral("Chest"));
    figure->addNodeChild(hip);
    hip->addNodeChild(chest);
    for (const char *bone : {"Head", "lHand", "rHand"})
        chest->addNodeChild(new HxBone(QString::fromLatin1(bone).toLower(), QString::fromLatin1(bone)));
    for (HxNode *node : QList<HxNode *>{figure, hip, chest, figure->findBoneByLabel("Head"),
                                        figure->findBoneByLabel("lHand"), figure->findBoneByLabel("rHand")}) {
        for (int axis = 0; axis < 3; ++axis)
            node->getRotControl(axis)->setMinMax(-90.0f, 90.0f);
    }
    figure->addModifier(new HxMorph(QStringLiteral("Smile"), QStringLiteral("Smile")));
    return figure;
}

inline HxFloatProperty *morphValue(HxNode *node, const QString &name)
{
    for (int i = 0; i < node->getNumModifiers(); ++i) {
        if (auto *morph = qobject_cast<HxMorph *>(node->getModifier(i))) {
            if (morph->getName() == name)
                return morph->getValueControl();
        }
    }
    return nullptr;
}

} // namespace PaneTest
