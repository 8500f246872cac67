#pragma once

#include <hxxmlreader.h>

#include <QtCore/QByteArray>
#include <QtCore/QRegExp>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class QDomElement;

// One "dynamics_data" element of a stiffness file: a label fragment and
// wildcard patterns that give their stiffness to the bone labels they match.
class EpDynamicsEntry
{
public:
    QString baseName;
    // Wildcard patterns in file order; add them with addExpression() so their
    // matchers are built once.
    QStringList expressions;
    // 0 until the element gives a value (EpDynamicsData::fileStiffness).
    float stiffness = 0.0f;

    void addExpression(const QString &pattern);
    // The label contains the base name (ignoring case; an empty base name is
    // contained in every label) or a match of one of the non-empty patterns.
    bool matches(const QString &label) const;
    // The same, given the label's case-folded form as well.
    bool matches(const QString &label, const QString &foldedLabel) const;

private:
    void compile() const;
    bool isCompiled() const;

    struct Matcher
    {
        QRegExp rx;        // case-insensitive wildcard
        bool skip = false; // an empty pattern
        bool any = false;  // asterisks only
    };
    // One per expression, and the case-folded base name, made on first use
    // and again when the base name or the length of the list has changed.
    mutable QVector<Matcher> m_matchers;
    mutable QString m_compiledBase;
    mutable QString m_foldedBase;
    mutable bool m_compiled = false;
};

// A loaded stiffness file: the stiffness of every bone label, found through
// the file's entries, with a default for labels that no entry matches.
//
// Reading never leaves the table half-changed: a file that cannot be opened
// or parsed changes nothing, a parsed one replaces the entries (and the
// version and default it gives) at once. A number of the file above
// MaxStiffness is taken as MaxStiffness; one that is not a number or is
// negative keeps the value that was there, and so does a default of 0. An
// entry's stiffness text that gives no such number is logged once per read,
// naming the file and the entry: its labels get 0, which the stiffness
// resets do not take.
class EpDynamicsData
{
public:
    // Stiffness of every label before a file has given a default.
    static constexpr float InitialDefaultStiffness = 25.0f;
    static constexpr float MaxStiffness = 1.0e6f;
    // Larger files are refused unread (the limit of every XML file of ours).
    static constexpr qint64 MaxFileSize = HxXmlReader::MaxFileSize;

    // Reads the default file of the plug-in data folder.
    EpDynamicsData();
    ~EpDynamicsData();
    EpDynamicsData(const EpDynamicsData &) = delete;
    EpDynamicsData &operator=(const EpDynamicsData &) = delete;

    QString version;
    // "bipedDynamics.qpf"; the name of the default file.
    QString fileName;
    // The file the next read opens.
    QString filePath;
    float defaultStiffness = InitialDefaultStiffness;
    QVector<EpDynamicsEntry> entries;

    // filePath := the plug-in data folder's file of that name (empty without
    // an application object or a file name).
    void dynamicsFilePath();
    // Reads filePath into the table. False, with one warning naming the file,
    // when it is not a regular file, is larger than MaxFileSize, or its
    // content is refused; false without one when the path is empty. A file
    // read whose default is refused gets one warning naming it.
    bool readDynamicsFile();
    // Whether the last readDynamicsFile() read its file.
    bool lastReadSucceeded() const { return m_lastReadOk; }
    // Reads a stiffness file's content; false, the table unchanged, when it is
    // not well-formed XML, nests deeper than the XML limit, or its root holds
    // neither "def_stiff" nor "dynamics_data" (errorMessage then tells why).
    // notices, when given, gets one line for each thing the file gives that
    // is read but not taken, in file order: a "def_stiff" text that is no
    // number above 0 (the default then stays), and each entry whose
    // stiffness text is refused (see fileStiffness).
    bool readDynamicsData(const QByteArray &data, QString *errorMessage = nullptr, QStringList *notices = nullptr);

    // The stiffness of the first entry in file order that matches the label,
    // else the default.
    float stiffnessForLabel(const QString &label) const;

    // Deletes every entry; version, default and paths stay.
    void clear();

    // The one rule of a stored stiffness: finite and in [0, MaxStiffness]
    // (0 is a motor that holds nothing). The table hands out only such
    // values, and the per-bone data, its commands and both scene readers
    // take exactly these, so what is saved loads back.
    static bool isUsableStiffness(float value);
    // The stiffness a number of a stiffness file stands for, as stored: a
    // number above MaxStiffness (infinity too) asks for the stiffest joint
    // there is and gives MaxStiffness; one that is not a number or is
    // negative gives none (false, value unchanged).
    static bool fileStiffness(double number, float *value);
    // The number at the start of a text as atof() reads it in the C locale:
    // leading white space skipped, the longest leading number taken, 0 when
    // there is none (found, when given, then says false).
    static double leadingNumber(const QString &text, bool *found = nullptr);

private:
    bool m_lastReadOk = false;

    // Appends the entry element gives; a stiffness text it refuses adds one
    // line to notices.
    void readEntry(const QDomElement &element, QVector<EpDynamicsEntry> &into, QStringList &notices) const;
    void readExpressions(EpDynamicsEntry &entry, const QDomElement &element) const;
};

// The stiffness table of the process: null until first needed.
extern EpDynamicsData *sharedDynamicsData;

// sharedDynamicsData, made (reading the default file) when it is null.
EpDynamicsData *ensureSharedDynamicsData();
// Deletes the table (the posing tool does when it goes); the next need makes
// a new one from the default file.
void deleteSharedDynamicsData();

// Loads a stiffness file into the shared table (made first when needed); an
// empty path stands for the default file. On failure the table keeps what it
// held, one warning is logged and the answer is false.
bool loadStiffnessFile(const QString &path);
