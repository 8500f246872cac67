// Edit mode end to end in the host program: the user adds a template to the
// demo figure's set, places one point of each kind on it, maps a control
// from the control labels, renames the template and deletes another, saves
// the set plain and enciphered, and poses with the new point after the set
// is read back from each file in a new session.
//
// The plug-in is loaded as the host loads it, so the test reaches it only
// through the window's widgets, dialogs and menus and the pane's script
// surface.
#include "hostoptions.h"
#include "hostsession.h"
#include "modalresponder.h"
#include "testsupport.h"

#include <hxapp.h>
#include <hxcomboedit.h>
#include <hxelidedlabel.h>
#include <hxmainwindow.h>
#include <hxundostack.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace {

// 64 hex digits: the key of the enciphered files.
const char dataKey[] = "00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210";

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void sendDrag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = from + (to - from) * step / 8;
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
}

} // namespace

// Every dialog and menu queued was answered, and nothing else showed up.
#define CHECK_RESPONDER()                                                                                      \
    do {                                                                                                       \
        QVERIFY2(m_responder->errors().isEmpty(), qPrintable(m_responder->errors().join(QLatin1Char('\n'))));  \
        QCOMPARE(m_responder->pending(), 0);                                                                   \
    } while (false)

class tst_TemplateEditingE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editSaveAndReopen();

private:
    std::unique_ptr<HostSession> startSession();
    bool run(HostSession &session, const QString &script);
    void chooseTemplateItem(const QString &text);
    void rightClick(const QPoint &at);
    // Reads the set back in a new session and drags the new node point.
    void poseWithNewPoint(const QString &round);

    QWidget *picture() const { return m_window->findChild<QWidget *>(QStringLiteral("KorrinSelectorWgt")); }
    QComboBox *templateList() const { return m_window->findChild<QComboBox *>(QStringLiteral("KorrinTemplateCmb")); }
    HxElidedLabel *controlLabel(const char *name) const
    {
        return m_window->findChild<HxElidedLabel *>(QLatin1String(name));
    }

    QTemporaryDir m_dir;
    QString m_content;
    QString m_setFolder;
    QWidget *m_window = nullptr;
    std::unique_ptr<KorrinTest::ModalResponder> m_responder;
    int m_scripts = 0;
    // Where the new node point sits in the picture.
    QPoint m_nodePoint;
};

void tst_TemplateEditingE2E::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
    // The sets are saved into the content folder: a copy, never the sources.
    m_content = m_dir.path() + QStringLiteral("/content");
    QVERIFY(copyTree(KorrinTest::dataDir() + QStringLiteral("/content"), m_content));
    m_setFolder = m_content + QStringLiteral("/Figures/Mannequin/Tools/Korrin");
    QVERIFY(QFileInfo::exists(m_setFolder + QStringLiteral("/Templates.qpf")));
    qputenv("KORRIN_DATA_KEY", dataKey);
}

std::unique_ptr<HostSession> tst_TemplateEditingE2E::startSession()
{
    HostOptions options;
    options.pluginsDir = KorrinTest::pluginsDir();
    options.contentDirs = QStringList{m_content};
    options.resourcesDir = KorrinTest::dataDir() + QStringLiteral("/resources");
    options.figureFile = QStringLiteral("/Figures/Mannequin/mannequin.hxfig");
    options.noPrompts = true;
    auto session = std::make_unique<HostSession>(options);
    QString error;
    if (!session->loadPlugins(&error) || !session->start(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    m_window = session->window();
    m_window->resize(1200, 1000);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    if (!run(*session, QStringLiteral("if (!Host.showPane('HxKorrinPane')) throw new Error('no pose pane');\n"
                                      "Host.selectNode('Left Forearm');\n")))
        return nullptr;
    QTest::qWait(50);
    QApplication::processEvents();
    return session;
}

bool tst_TemplateEditingE2E::run(HostSession &session, const QString &script)
{
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("script%1.js").arg(++m_scripts));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(script.toUtf8());
    f.close();
    QString error;
    const bool ok = session.runScript(path, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

void tst_TemplateEditingE2E::chooseTemplateItem(const QString &text)
{
    const int index = templateList()->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    templateList()->setCurrentIndex(index);
    QApplication::processEvents();
}

void tst_TemplateEditingE2E::rightClick(const QPoint &at)
{
    QTest::mouseClick(picture(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

void tst_TemplateEditingE2E::editSaveAndReopen()
{
    std::unique_ptr<HostSession> session = startSession();
    QVERIFY(session);
    m_responder = std::make_unique<KorrinTest::ModalResponder>();
    QVERIFY(picture() && picture()->isVisible());
    QVERIFY(run(*session, QStringLiteral("Host.pane('HxKorrinPane').setEditMode(true);\n")));
    QVERIFY(templateList()->findText(QStringLiteral("Add a Template...")) > 0);

    // A new template on the picture of the set's Body template.
    m_responder->acceptDialog([](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("KorrinEditTemplateLabelLEdit"))->setText("Side");
        d->findChild<QLineEdit *>(QStringLiteral("KorrinEditTemplateFilenameLEdit"))->setText("Mannequin/Side.qpf");
        d->findChild<QLineEdit *>(QStringLiteral("KorrinEditTemplateBackgroundLEdit"))
            ->setText("Mannequin/Body.png");
        d->findChild<QSpinBox *>(QStringLiteral("KorrinEditTemplateWidthSBox"))->setValue(680);
        d->findChild<QSpinBox *>(QStringLiteral("KorrinEditTemplateHeightSBox"))->setValue(700);
    });
    chooseTemplateItem(QStringLiteral("Add a Template..."));
    CHECK_RESPONDER();
    chooseTemplateItem(QStringLiteral("Side"));
    QCOMPARE(templateList()->currentText(), QStringLiteral("Side"));
    QTest::qWait(20);

    // One point of each kind, through the picture's menu and the point
    // dialog; the node point last, so that it stays current.
    const QPoint centre = picture()->rect().center();
    m_responder->chooseMenuEntry({QStringLiteral("Create Template Point...")});
    m_responder->acceptDialog([](QDialog *d) {
        auto *target = d->findChild<QComboBox *>(QStringLiteral("KorrinTemplatePointOptionsTemplateCmb"));
        QVERIFY(target);
        target->setCurrentIndex(target->findText(QStringLiteral("Hands")));
    });
    rightClick(centre + QPoint(-80, -80));
    CHECK_RESPONDER();
    m_responder->chooseMenuEntry({QStringLiteral("Create Node Group Point...")});
    m_responder->acceptDialog(
        [](QDialog *d) { d->findChild<QLineEdit *>(QStringLiteral("KorrinPointPointLabelLEdit"))->setText("Arm"); });
    rightClick(centre + QPoint(80, -80));
    CHECK_RESPONDER();
    m_responder->chooseMenuEntry({QStringLiteral("Create Property Point...")});
    m_responder->acceptDialog();
    rightClick(centre + QPoint(-80, 80));
    CHECK_RESPONDER();
    m_nodePoint = centre + QPoint(80, 80);
    m_responder->chooseMenuEntry({QStringLiteral("Create Node Point...")});
    m_responder->acceptDialog();
    rightClick(m_nodePoint);
    CHECK_RESPONDER();

    // The new node point drives nothing yet; its left-button horizontal drag
    // is mapped from the control label.
    HxElidedLabel *lmbH = controlLabel("KorrinLMBHorizLbl");
    QVERIFY(lmbH->text().isEmpty());
    m_responder->chooseMenuEntry({QStringLiteral("Set Control...")});
    m_responder->acceptDialog([](QDialog *d) {
        auto *keys = d->findChild<HxComboEdit *>(QStringLiteral("KorrinSingleControlLabelLEdit"));
        QVERIFY(keys);
        QComboBox *combo = keys->comboBox();
        const int index = combo->findText(QStringLiteral("yRot"));
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    });
    emit lmbH->customContextMenuRequested(QPoint(2, 2));
    CHECK_RESPONDER();
    QVERIFY2(!lmbH->text().isEmpty(), "the mapped control is not shown");

    // Rename the new template and delete another one of the set.
    m_responder->acceptDialog([](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("KorrinEditTemplateLabelLEdit"))->setText("Profile");
    });
    chooseTemplateItem(QStringLiteral("Edit Template..."));
    CHECK_RESPONDER();
    QCOMPARE(templateList()->currentText(), QStringLiteral("Profile"));
    m_responder->acceptDialog([](QDialog *d) {
        auto *labels = d->findChild<QComboBox *>(QStringLiteral("KorrinDeleteTemplateTemplateCmb"));
        QVERIFY(labels);
        QCOMPARE(labels->findText(QStringLiteral("Profile")), -1);
        labels->setCurrentIndex(labels->findText(QStringLiteral("Face")));
    });
    chooseTemplateItem(QStringLiteral("Delete a Template..."));
    CHECK_RESPONDER();
    QCOMPARE(templateList()->findText(QStringLiteral("Face")), -1);

    // Saved as the figure's base set, enciphered and then plain: a plain
    // save leaves the enciphered files beside its own, which it shadows (an
    // enciphered save would replace the plain ones).
    QVERIFY(run(*session, QStringLiteral("var pane = Host.pane('HxKorrinPane');\n"
                                         "if (!pane.saveTemplateSet('Mannequin', '%1', true, false))\n"
                                         "    throw new Error('the enciphered save failed');\n"
                                         "if (!pane.saveTemplateSet('Mannequin', '%1', false, false))\n"
                                         "    throw new Error('the plain save failed');\n")
                                  .arg(m_content)));
    const QByteArray plainSet = readAll(m_setFolder + QStringLiteral("/Templates.qpf"));
    QVERIFY(plainSet.contains("<label>Profile</label>"));
    QVERIFY(!plainSet.contains("<label>Face</label>"));
    const QByteArray plainTemplate = readAll(m_setFolder + QStringLiteral("/Mannequin/Side.qpf"));
    for (const char *element : {"<tpl_data>", "<node_data>", "<group_data>", "<prop_data>", "<tpl_label>Hands"})
        QVERIFY2(plainTemplate.contains(element), element);
    const QByteArray cipheredSet = readAll(m_setFolder + QStringLiteral("/Templates.qpe"));
    QVERIFY(!cipheredSet.isEmpty());
    QVERIFY(!cipheredSet.contains("Profile"));
    QVERIFY(!readAll(m_setFolder + QStringLiteral("/Mannequin/Side.qpe")).isEmpty());
    m_responder.reset();
    session.reset();

    poseWithNewPoint(QStringLiteral("plain"));
    if (QTest::currentTestFailed())
        return;

    // Without the plain files the enciphered ones are read.
    QVERIFY(QFile::remove(m_setFolder + QStringLiteral("/Templates.qpf")));
    QVERIFY(QFile::remove(m_setFolder + QStringLiteral("/Mannequin/Side.qpf")));
    poseWithNewPoint(QStringLiteral("enciphered"));
}

void tst_TemplateEditingE2E::poseWithNewPoint(const QString &round)
{
    std::unique_ptr<HostSession> session = startSession();
    QVERIFY2(session, qPrintable(round));
    QVERIFY2(templateList()->findText(QStringLiteral("Profile")) >= 0, qPrintable(round));
    QCOMPARE(templateList()->findText(QStringLiteral("Face")), -1);
    chooseTemplateItem(QStringLiteral("Profile"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(templateList()->currentText(), QStringLiteral("Profile"));
    QTest::qWait(20);

    QVERIFY(run(*session, QStringLiteral("if (Host.value('Left Forearm', 'yRot') !== 0) throw new Error('posed');\n")));
    const int steps = hxUndoStack()->index();
    // The forearm bends one way only: a positive turn about its y axis is
    // past its limit, so the drag goes left.
    sendDrag(picture(), m_nodePoint, m_nodePoint - QPoint(60, 0));
    QVERIFY2(!controlLabel("KorrinLMBHorizLbl")->text().isEmpty(), qPrintable(round));
    QCOMPARE(hxUndoStack()->index(), steps + 1);
    QVERIFY2(run(*session, QStringLiteral("if (!(Math.abs(Host.value('Left Forearm', 'yRot')) > 0.5))\n"
                                          "    throw new Error('the new point did not pose the forearm');\n")),
             qPrintable(round));
}

QTEST_MAIN(tst_TemplateEditingE2E)
#include "tst_templateeditinge2e.moc"
