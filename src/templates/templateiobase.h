#pragma once

#include <hxrefcounteditem.h>

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtXml/QDomDocument>

class ChildElements;
class IHxJsonIO;
class NodeBaseData;
class TemplateSaveJournal;

// Result codes of the writers.
enum SaveResult {
    SaveOk = 0,           // written completely
    SaveDeclined = 100,   // the file exists and the user declined to overwrite it
    SaveOpenFailed = 512, // the file could not be written; an existing one is untouched
    SaveNoPath = 528      // no path was given
};

// Whether the file at path may be written: asks before an existing file is
// replaced, when the host allows prompts. False for an empty path.
bool confirmOverwrite(const QString &path);

// The plain twins of an enciphered file that a set save writes (plainTwins):
// readers take them in its place, so the save replaces them as it replaces
// the file itself, and only after the same checks and questions.
//
// Whether each twin may be replaced by a save into folder, under the rules
// of every file a save replaces; a refusal goes to the warning log and, when
// given, to the journal as its failure.
bool checkTwins(const QStringList &twins, const QString &folder, TemplateSaveJournal *journal = nullptr);
// Whether the plain file may give way to the enciphered file that a save
// writes beside it; asked, like confirmOverwrite, only when the host allows
// prompts and the file is there. False for an empty path.
bool confirmReplaceByEnciphered(const QString &plain);
// confirmOverwrite for path when a file is there, then
// confirmReplaceByEnciphered for each twin; false at the first that may not
// be replaced.
bool confirmReplace(const QString &path, const QStringList &twins);
// Removes the twins once the file that replaces them is written; a journal
// keeps each until the save is done. False at the first that stays.
bool removeTwins(const QStringList &twins, TemplateSaveJournal *journal = nullptr);

// Makes the folder of target and checks that target cannot land outside
// folder, not even through a link; false when it could or the folder cannot
// be made. A refusal goes to the warning log and, when given, to the journal
// of the save as its failure.
bool prepareWriteInside(const QString &target, const QString &folder, TemplateSaveJournal *journal = nullptr);

// Copies source to target for a save into folder, asking before an existing
// file is replaced. Nothing is copied when target is source itself (saving
// in place, also when the source is missing). A source that does not exist,
// is not a regular file or cannot be read is skipped with a warning naming
// it. False only when a copy was due and
// failed; a declined or skipped copy is no failure. A failure names the
// files and the reason in the warning log and, when given, in the journal,
// which also keeps the file the copy replaces.
bool copySavedFile(const QString &source, const QString &target, const QString &folder,
                   TemplateSaveJournal *journal = nullptr);

// The common base of the template containers: the document their files are
// read into and built in, and the element helpers of the data files. A file
// is enciphered when its extension is "qpe" (any case), plain XML otherwise.
class TemplateIOBase : public HxRefCountedItem
{
public:
    TemplateIOBase();
    ~TemplateIOBase() override;

    // Positions, picture sizes and control sizes read from files stay within
    // MaxCoordinate of 0, far beyond any real template, so that the picture
    // widget's geometry (int arithmetic with offsets and scales) cannot
    // overflow. Points may sit a little off the picture, so positions may be
    // negative.
    static constexpr int MaxCoordinate = 100000;
    // A position read from a file, kept to -MaxCoordinate..MaxCoordinate.
    static int keptCoordinate(int value);
    // A control size read from a file, kept to -1 (not set)..MaxCoordinate.
    static int keptSize(int value);

    // Writes the container's members to a JSON writer under memberName.
    virtual bool writeData(IHxJsonIO *writer, const QString &memberName) const = 0;

    // Reads the file into the document. False, with the reason in error,
    // when it cannot be read (not a regular file, larger than the XML limit,
    // no data-file key: the document keeps what it held) or does not parse
    // (deeper than the XML limit, not well-formed, for an enciphered file not
    // deciphered to XML under the configured key: the document is empty).
    bool loadDocument(const QString &path, QString *error = nullptr);
    // Writes the document to path with the extension "qpe" when encrypt is
    // true and "qpf" otherwise, after confirmOverwrite. The file is replaced
    // only once it has been written completely, and only when it lies, links
    // resolved, inside within (its own folder when empty) and is a regular
    // file or none; a refused target is not asked about (SaveOpenFailed).
    // With a journal, the file it replaces is kept until the journal is done
    // and a failure's reason is the journal's failure.
    int saveDocument(QString path, bool encrypt, const QString &within = QString(),
                     TemplateSaveJournal *journal = nullptr);
    // The writing part of saveDocument, without the question: the document to
    // path as it stands (its extension already chosen).
    int storeDocument(const QString &path, bool encrypt, const QString &within = QString(),
                      TemplateSaveJournal *journal = nullptr);

    // Sets text to the value of parent's first child element named tag: its
    // first child when that is a text node. False, text unchanged, otherwise.
    bool readTextElement(const QDomNode &parent, const QString &tag, QString &text) const;
    // Appends the value of every child element named tag that has one; true
    // when it appended any.
    bool readTextList(const QDomNode &parent, const QString &tag, QStringList &list) const;
    // The value of parent's first child element named tag as a base-10
    // integer; false, value unchanged, when there is none or it is no number.
    bool readIntElement(const QDomNode &parent, const QString &tag, int &value) const;

    void writeTextElement(const QString &tag, const QString &text, QDomNode &parent);
    void writeNameList(const QStringList &names, const QString &tag, QDomNode &parent);
    void writePosition(const QPoint &position, QDomNode &parent);
    void writeGeometries(const QStringList &geometries, QDomNode &parent);

    // The four mouse controls of a node record: the control elements from
    // version 3 on, the older map elements before. Controls the element says
    // nothing about keep what they hold.
    void readNodeControls(const QDomElement &element, NodeBaseData *node, int version) const;
    // The same from an element's children already gathered.
    void readNodeControls(const ChildElements &children, NodeBaseData *node, int version) const;
    // The node name and every control that names a property; directions and
    // sizes only where they differ from the defaults.
    void writeNodeControls(const NodeBaseData *node, QDomNode &element);

    // Reads a control direction: positive for exactly "true" or "pos".
    static bool isPositiveWord(const QString &text);

    QDomDocument document;

protected:
    TemplateIOBase(const TemplateIOBase &) = default;
    TemplateIOBase &operator=(const TemplateIOBase &) = default;
};
