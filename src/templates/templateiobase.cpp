/*
 * Moves a template's XML between disk and the document member, plain or enciphered, and supplies
 * the element helpers that readers and writers build on. Loading reads the bytes, deciphers them
 * when the extension asks for it, and parses. Saving checks the target, asks the user, enciphers,
 * makes the folder and only then writes, so a refusal comes before a file is replaced. The free
 * functions serve saves of several files, where twins are checked and asked about before the write
 * and removed after it. An optional journal keeps replaced files and records why a save failed.
 */
#include "templateiobase.h"

#include "childelements.h"
#include "datafilecipher.h"
#include "korrin.h"
#include "nodebasedata.h"
#include "templatekeys.h"
#include "templatepaths.h"
#include "templatesavejournal.h"

#include <hxapp.h>
#include <hxfileio.h>
#include <hxfilewriter.h>
#include <hxfilereader.h>
#include <hxxmlreader.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QMessageBox>

namespace {

// Goes by the extension alone; the content is not looked at.
bool isEncipheredPath(const QString &path)
{
    return HxFileIO::getFileExtension(path).compare(tkey(TemplateKeys::EncipheredExtension), Qt::CaseInsensitive)
           == 0;
}

// Whether the file at path may be replaced: asked only when the host allows
// prompts and the file is there; false for an empty path.
bool askBeforeReplacing(const QString &path, const QString &title, const QString &question)
{
    if (path.isEmpty())
        return false;
    // Without a host, or with prompts turned off, the answer is yes, so an unattended save
    // replaces files without asking.
    if (!hxApp || !hxApp->showPrompts())
        return true;
    if (!QFileInfo::exists(path))
        return true;
    const QString text = question + QStringLiteral("\n\n") + path;
    // No is the default button, and anything but Yes counts as a refusal, so closing the box keeps
    // the file.
    const int answer = QMessageBox::warning(hxApp->getDialogParent(), title, text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

} // namespace

bool confirmOverwrite(const QString &path)
{
    return askBeforeReplacing(path, HxApp::tr("File Already Exists"),
                              HxApp::tr("The following file already exists. Do you want to overwrite:"));
}

bool checkTwins(const QStringList &twins, const QString &folder, TemplateSaveJournal *journal)
{
    // Stops at the first refused twin. Nothing has been changed by then, as this only checks.
    for (const QString &twin : twins) {
        QString error;
        if (!HxFileWriter::checkTarget(twin, folder, &error)) {
            KORRIN_WARNING(error);
            if (journal)
                journal->setFailure(error);
            return false;
        }
    }
    return true;
}

bool confirmReplaceByEnciphered(const QString &plain)
{
    // The plain file is not overwritten but removed, once the enciphered
    // one is written: the question says what becomes of it.
    return askBeforeReplacing(plain, HxApp::tr("Plain File Already Exists"),
                              HxApp::tr("The following file would be read instead of the enciphered file being "
                                        "saved. Do you want to replace it with the enciphered file:"));
}

// Only asks and changes nothing, so a No to the last twin still leaves every file in place. The
// path itself comes first; if it is refused, the twins are not asked about.
bool confirmReplace(const QString &path, const QStringList &twins)
{
    if (!confirmOverwrite(path))
        return false;
    for (const QString &twin : twins) {
        if (!confirmReplaceByEnciphered(twin))
            return false;
    }
    return true;
}

bool removeTwins(const QStringList &twins, TemplateSaveJournal *journal)
{
    for (const QString &twin : twins) {
        // With a journal the removal goes through it, so that the file is kept until the save is
        // done. Without one it is final, and twins removed before a failing one stay removed.
        if (journal) {
            if (!journal->remove(twin))
                return false;
            continue;
        }
        QFile file(twin);
        // QFile::remove also fails for a file that does not exist, so the list has to name files
        // that are there.
        if (!file.remove()) {
            KORRIN_WARNING(
                QStringLiteral("cannot remove %1, which the save replaces: %2").arg(twin, file.errorString()));
            return false;
        }
    }
    return true;
}

bool prepareWriteInside(const QString &target, const QString &folder, TemplateSaveJournal *journal)
{
    // An empty folder is refused and not taken as "no limit"; storeDocument, by contrast, falls
    // back to the file's own folder.
    if (target.isEmpty() || folder.isEmpty())
        return false;
    QString error;
    // The check comes before the folder is made, so a target outside folder does not leave new
    // directories behind.
    if (!HxFileWriter::checkTarget(target, folder, &error)
        || !HxFileWriter::makeFolder(HxFileIO::getFilePath(target), folder, &error)) {
        KORRIN_WARNING(error);
        if (journal)
            journal->setFailure(error);
        return false;
    }
    return true;
}

bool copySavedFile(const QString &source, const QString &target, const QString &folder,
                   TemplateSaveJournal *journal)
{
    // Saving in place: the file is already where the save puts it, whether
    // or not it exists.
    if (!source.isEmpty() && cleanAbsolutePath(source) == cleanAbsolutePath(target))
        return true;
    // A picture or stiffness file that is gone, or cannot be read, takes
    // nothing from the rest of the set: the save goes on without the copy,
    // and the files still name it where the set expects it. Only a copy that
    // fails while it writes ends the save.
    const QString sourceProblem = HxFileIO::copySourceProblem(source);
    if (!sourceProblem.isEmpty()) {
        KORRIN_WARNING(QStringLiteral("cannot copy %1 to %2: %3").arg(source, target, sourceProblem));
        return true;
    }
    if (!prepareWriteInside(target, folder, journal))
        return false;
    const QFileInfo to(target);
    if (to.exists()) {
        // Canonical paths resolve links, so this catches a target that is the source under another
        // name, where a copy would overwrite its own input. The path is empty for a file that is
        // gone, hence the extra test.
        const QString from = QFileInfo(source).canonicalFilePath();
        if (!from.isEmpty() && from == to.canonicalFilePath())
            return true;
        // A declined copy counts as success: the existing file stays and the rest of the set is
        // still saved.
        if (!confirmOverwrite(target))
            return true;
    }
    // Has to come before the copy, after which the previous content of the target would be gone.
    if (journal && !journal->keep(target))
        return false;
    QString error;
    if (!HxFileIO::copyFile(source, target, false, folder, &error)) {
        KORRIN_WARNING(error);
        if (journal)
            journal->setFailure(error);
        return false;
    }
    return true;
}

TemplateIOBase::TemplateIOBase() = default;

TemplateIOBase::~TemplateIOBase() = default;

bool TemplateIOBase::loadDocument(const QString &path, QString *error)
{
    QByteArray bytes;
    // A failed read returns before the document is touched, so it keeps its content; the same
    // holds for a failed decipher below.
    if (!HxFileReader::readFile(path, HxXmlReader::MaxFileSize, &bytes, error))
        return false;
    // A text that does not parse leaves an empty document behind.
    if (!isEncipheredPath(path))
        return HxXmlReader::parse(document, bytes, error);
    bool ok = false;
    QByteArray plain = decryptFileData(bytes, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("cannot be deciphered without a usable data-file key");
        return false;
    }
    // XML text cannot contain a zero character, so the text ends at the first one and the bytes
    // after it would only make the parser fail.
    const int zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    // The deciphered bytes are taken as UTF-8, matching the toUtf8 in storeDocument.
    if (HxXmlReader::parse(document, QString::fromUtf8(plain), error))
        return true;
    // Under another key, or damaged, the deciphered bytes are noise: what the
    // parser says of them would only mislead.
    if (error)
        *error = QStringLiteral("cannot be deciphered with the configured data-file key, or is damaged");
    return false;
}

int TemplateIOBase::saveDocument(QString path, bool encrypt, const QString &within, TemplateSaveJournal *journal)
{
    // The extension is settled first, so that the check, the question and the write all concern
    // the same file: "a.xml" becomes "a.qpe" or "a.qpf".
    path = HxFileIO::changeFileExtension(
        path, tkey(encrypt ? TemplateKeys::EncipheredExtension : TemplateKeys::PlainExtension));
    // A target that cannot be written is not asked about.
    QString error;
    if (!HxFileWriter::checkTarget(path, within, &error)) {
        KORRIN_WARNING(error);
        if (journal)
            journal->setFailure(error);
        return SaveOpenFailed;
    }
    // Declining has its own code and sets no failure in the journal, so a caller can tell it from
    // an error.
    if (!confirmOverwrite(path))
        return SaveDeclined;
    return storeDocument(path, encrypt, within, journal);
}

int TemplateIOBase::storeDocument(const QString &path, bool encrypt, const QString &within,
                                  TemplateSaveJournal *journal)
{
    QByteArray bytes = document.toString(1).toUtf8();
    // Enciphering comes before any work on disk, so without a usable key no folder is made and no
    // file replaced.
    if (encrypt) {
        bool ok = false;
        bytes = encryptFileData(bytes, &ok);
        if (!ok) {
            // The cipher has logged why already.
            if (journal) {
                journal->setFailure(
                    QStringLiteral("cannot write %1: it cannot be enciphered without a usable data-file key")
                        .arg(path));
            }
            return SaveOpenFailed;
        }
    }

    QString error;
    const QString folder = HxFileIO::getFilePath(path);
    // The order matters and the first failure ends the chain: the folder has to exist, and the
    // journal has to keep the old file before the write replaces it. With no within, the file's
    // own folder is the limit.
    if (!HxFileWriter::makeFolder(folder, within.isEmpty() ? folder : within, &error)
        || (journal && !journal->keep(path))
        || !HxFileWriter::writeFile(path, bytes, &error, within)) {
        // The journal's keep is not given the error text, so when it is the step that failed there
        // is nothing to log here.
        if (!error.isEmpty()) {
            KORRIN_WARNING(error);
            if (journal)
                journal->setFailure(error);
        }
        return SaveOpenFailed;
    }
    return SaveOk;
}

// For example, -250000 becomes -100000, while -20, a point a little off the picture, stays.
int TemplateIOBase::keptCoordinate(int value)
{
    return qBound(-MaxCoordinate, value, MaxCoordinate);
}

// Negative sizes collapse to the single value for "not set": -5 becomes -1.
int TemplateIOBase::keptSize(int value)
{
    return qBound(-1, value, MaxCoordinate);
}

bool TemplateIOBase::readTextElement(const QDomNode &parent, const QString &tag, QString &text) const
{
    // Only the first child node counts. A missing element, an empty one, or one that begins with
    // another element gives a node that is not text, so no separate null checks are needed.
    const QDomNode value = parent.firstChildElement(tag).firstChild();
    if (!value.isText())
        return false;
    text = value.nodeValue();
    return true;
}

// The list is not cleared first, so a caller that wants only these values has to pass an empty
// one.
bool TemplateIOBase::readTextList(const QDomNode &parent, const QString &tag, QStringList &list) const
{
    bool appended = false;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        const QDomNode value = e.firstChild();
        if (value.isText()) {
            list.append(value.nodeValue());
            appended = true;
        }
    }
    return appended;
}

bool TemplateIOBase::readIntElement(const QDomNode &parent, const QString &tag, int &value) const
{
    QString text;
    if (!readTextElement(parent, tag, text))
        return false;
    bool ok = false;
    // Text such as "12px", or a number too large for int such as 3000000000, fails the conversion
    // and leaves value as it was.
    const int number = text.toInt(&ok, 10);
    if (ok)
        value = number;
    return ok;
}

void TemplateIOBase::writeTextElement(const QString &tag, const QString &text, QDomNode &parent)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}

void TemplateIOBase::writeNameList(const QStringList &names, const QString &tag, QDomNode &parent)
{
    for (const QString &name : names)
        writeTextElement(tag, name, parent);
}

// Positions are written as held; the bounds are applied when they are read.
void TemplateIOBase::writePosition(const QPoint &position, QDomNode &parent)
{
    writeTextElement(tkey(TemplateKeys::X), QString::number(position.x()), parent);
    writeTextElement(tkey(TemplateKeys::Y), QString::number(position.y()), parent);
}

void TemplateIOBase::writeGeometries(const QStringList &geometries, QDomNode &parent)
{
    QDomNode element = parent.appendChild(document.createElement(tkey(TemplateKeys::Geometries)));
    writeNameList(geometries, tkey(TemplateKeys::Name), element);
}

// The comparison is exact, so "True" or "1" reads as negative.
bool TemplateIOBase::isPositiveWord(const QString &text)
{
    return text == tkey(TemplateKeys::TrueWord) || text == tkey(TemplateKeys::PosWord);
}

void TemplateIOBase::readNodeControls(const QDomElement &element, NodeBaseData *node, int version) const
{
    readNodeControls(ChildElements(element), node, version);
}

void TemplateIOBase::readNodeControls(const ChildElements &children, NodeBaseData *node, int version) const
{
    if (!node)
        return;
    QString text;
    // Only this format stores sizes; for older files the size keeps what the record holds.
    if (version >= 3) {
        for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
            NodeControl &c = node->control(m);
            children.text(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName);
            if (children.text(TemplateKeys::controlText(m, TemplateKeys::ControlSign), text))
                c.positive = isPositiveWord(text);
            if (children.number(TemplateKeys::controlText(m, TemplateKeys::ControlSize), c.size))
                c.size = keptSize(c.size);
        }
        return;
    }
    // The old format maps three properties; the fourth control repeats the
    // second one's.
    static const TemplateKeys::Key maps[MouseControl::Count][2] = {
        {TemplateKeys::PrimMap, TemplateKeys::PrimMapDir},
        {TemplateKeys::ScndMap, TemplateKeys::ScndMapDir},
        {TemplateKeys::TertMap, TemplateKeys::TertMapDir},
        {TemplateKeys::ScndMap, TemplateKeys::ScndMapDir},
    };
    // Row m - 1 holds the property and direction elements of control m. Control 4 takes row 3 and
    // so gets the property and direction of control 2.
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        NodeControl &c = node->control(m);
        children.text(tkey(maps[m - 1][0]), c.propertyName);
        if (children.text(tkey(maps[m - 1][1]), text))
            c.positive = isPositiveWord(text);
    }
}

void TemplateIOBase::writeNodeControls(const NodeBaseData *node, QDomNode &element)
{
    if (!node)
        return;
    // The name is written even when no control is used, so a node without any mapping survives a
    // save.
    writeTextElement(tkey(TemplateKeys::NodeLabel), node->nodeName, element);
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const NodeControl &c = node->control(m);
        // A control without a property is skipped whole, so a direction or size set on it is not
        // saved.
        if (c.propertyName.isEmpty())
            continue;
        writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName, element);
        if (!c.positive)
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlSign), tkey(TemplateKeys::NegWord),
                             element);
        if (c.size > 0)
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlSize), QString::number(c.size),
                             element);
    }
}
