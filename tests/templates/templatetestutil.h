#pragma once

// Helpers shared by the template data tests.

#include "templates/datafilecipher.h"
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatedata.h"
#include "templates/templatepntdata.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QMap>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QtGlobal>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <functional>

namespace TemplateTest {

// A fresh data-file key; no test relies on any particular one.
inline QByteArray randomKey()
{
    QByteArray key(32, '\0');
    for (char &c : key)
        c = char(QRandomGenerator::global()->bounded(256));
    return key;
}

// Makes key the data-file key of the process, or removes any with an empty
// key.
inline void useKey(const QByteArray &key)
{
    if (key.isEmpty())
        qunsetenv(DataFileKey::environmentVariable().toLatin1().constData());
    else
        qputenv(DataFileKey::environmentVariable().toLatin1().constData(), key.toHex());
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file, folder, link and special file below folder, hidden ones too,
// with the bytes of the regular files (special files are never opened).
inline QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QByteArray what;
        if (info.isSymLink())
            what = "link to " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            what = "folder";
        else if (info.isFile())
            what = readFile(info.filePath());
        else
            what = "special file";
        entries.insert(base.relativeFilePath(info.filePath()), what);
    }
    return entries;
}

// Writes text to path enciphered under key, as the data files are.
inline bool writeEnciphered(const QString &path, const QByteArray &text, const QByteArray &key)
{
    return writeFile(path, encryptData(text, key));
}

inline QString describeControl(const NodeControl &c)
{
    return QStringLiteral("%1 %2 %3").arg(c.propertyName, c.positive ? "+" : "-").arg(c.size);
}

// Everything a template file holds, as text, for comparing two templates.
inline QString describe(const TemplateData &t)
{
    QStringList lines;
    lines << QStringLiteral("bg %1 size %2x%3 geometries %4").arg(t.bgFile).arg(t.width).arg(t.height)
                 .arg(t.geometries.join('|'));
    for (const RefPtr<TemplatePntData> &p : t.templatePoints)
        lines << QStringLiteral("tpl (%1,%2) [%3] -> [%4]").arg(p->position.x()).arg(p->position.y())
                     .arg(p->label, p->targetLabel);
    for (const RefPtr<NodePntData> &p : t.nodePoints) {
        QString line = QStringLiteral("node (%1,%2) [%3] %4:").arg(p->position.x()).arg(p->position.y())
                           .arg(p->label, p->nodeName);
        for (const NodeControl &c : p->controls)
            line += QStringLiteral(" {%1}").arg(describeControl(c));
        lines << line;
    }
    for (const RefPtr<NodeGroupPntData> &p : t.nodeGroupPoints) {
        lines << QStringLiteral("group (%1,%2) [%3] labels %4").arg(p->position.x()).arg(p->position.y())
                     .arg(p->label, QStringList(p->controlLabels.begin(), p->controlLabels.end()).join('|'));
        for (const RefPtr<NodeBaseData> &m : p->members) {
            QString line = QStringLiteral("  member %1:").arg(m->nodeName);
            for (const NodeControl &c : m->controls)
                line += QStringLiteral(" {%1}").arg(describeControl(c));
            lines << line;
        }
    }
    for (const RefPtr<PropertyPntData> &p : t.propertyPoints) {
        QString line = QStringLiteral("prop (%1,%2) [%3]:").arg(p->position.x()).arg(p->position.y()).arg(p->label);
        for (int m = 1; m <= 4; ++m) {
            const PropertyControl &c = p->control(m);
            line += QStringLiteral(" {%1 %2 %3 %4 %5}")
                        .arg(p->controlLabels[m - 1], c.nodeLabel, c.propertyName, c.positive ? "+" : "-")
                        .arg(c.size);
        }
        lines << line;
    }
    return lines.join('\n');
}

// Every file below folder with its content, by path relative to folder.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(base.relativeFilePath(file), readFile(file));
    }
    return files;
}

// Collects the warnings logged while it exists, instead of printing them.
class WarningLog
{
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::handle)) { current() = this; }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList messages;

private:
    static WarningLog *&current()
    {
        static WarningLog *log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (current() && type == QtWarningMsg)
            current()->messages.append(message);
    }
    QtMessageHandler m_previous;
};

// Answers the next message box that opens: presses button, or closes the
// box without pressing any when button is NoButton. Records the question.
class QuestionAnswerer : public QObject
{
public:
    using Chooser = std::function<QMessageBox::StandardButton(const QString &text)>;

    explicit QuestionAnswerer(QMessageBox::StandardButton button)
        : QuestionAnswerer([button](const QString &) { return button; })
    {
    }
    // Presses the button choose gives for the box's text.
    explicit QuestionAnswerer(const Chooser &choose) : m_choose(choose)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }
    QStringList titles;
    QStringList texts;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        titles.append(box->windowTitle());
        texts.append(box->text());
        const QMessageBox::StandardButton button = m_choose(box->text());
        if (button == QMessageBox::NoButton)
            box->reject();
        else if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    }
    Chooser m_choose;
    QTimer m_timer;
};

} // namespace TemplateTest
