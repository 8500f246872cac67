#include "epdynamicsdata.h"

#include "korrin.h"

#include <hxapp.h>

#include <hxfilereader.h>
#include <hxxmlreader.h>

#include <QtXml/QDomDocument>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

EpDynamicsData *sharedDynamicsData = nullptr;

namespace {

// The text of an element: its first child's value when that child is text.
bool elementText(const QDomElement &element, QString *text)
{
    const QDomNode first = element.firstChild();
    if (first.isNull() || !first.isText())
        return false;
    *text = first.nodeValue();
    return true;
}

QDomElement firstChildNamed(const QDomElement &parent, const QString &name)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.toElement().tagName() == name)
            return n.toElement();
    }
    return QDomElement();
}

// The stiffness a text of the file gives, when it gives one.
bool stiffnessText(const QString &text, float *value)
{
    return EpDynamicsData::fileStiffness(EpDynamicsData::leadingNumber(text), value);
}

// A text of the file, quoted in a message: long ones cut short.
QString quoted(const QString &text)
{
    const int shown = 40;
    return QLatin1Char('"') + (text.size() > shown ? text.left(shown) + QStringLiteral("...") : text)
        + QLatin1Char('"');
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// Frees the table at exit when nothing else did, so no path leaks it.
struct SharedTableGuard {
    ~SharedTableGuard() { deleteSharedDynamicsData(); }
} sharedTableGuard;

} // namespace

void EpDynamicsEntry::addExpression(const QString &pattern)
{
    expressions.append(pattern);
}

bool EpDynamicsEntry::isCompiled() const
{
    return m_compiled && m_matchers.size() == expressions.size() && m_compiledBase == baseName;
}

void EpDynamicsEntry::compile() const
{
    m_compiled = true;
    m_compiledBase = baseName;
    m_foldedBase = baseName.toCaseFolded();
    m_matchers.clear();
    m_matchers.reserve(expressions.size());
    for (const QString &pattern : expressions) {
        // A label is searched for a match anywhere, so asterisks at either
        // end of a pattern change nothing but the time the search takes.
        int first = 0;
        int last = pattern.size();
        while (first < last && pattern.at(first) == QLatin1Char('*'))
            ++first;
        while (last > first && pattern.at(last - 1) == QLatin1Char('*'))
            --last;
        Matcher matcher;
        matcher.skip = pattern.isEmpty();
        matcher.any = !pattern.isEmpty() && first == last;
        if (!matcher.skip && !matcher.any)
            matcher.rx = QRegExp(pattern.mid(first, last - first), Qt::CaseInsensitive, QRegExp::Wildcard);
        m_matchers.append(matcher);
    }
}

bool EpDynamicsEntry::matches(const QString &label) const
{
    return matches(label, label.toCaseFolded());
}

bool EpDynamicsEntry::matches(const QString &label, const QString &foldedLabel) const
{
    if (!isCompiled())
        compile();
    // Containment of the folded forms is containment ignoring case, without
    // folding every character again for every entry.
    if (foldedLabel.contains(m_foldedBase))
        return true;
    for (const Matcher &matcher : qAsConst(m_matchers)) {
        if (matcher.skip)
            continue;
        if (matcher.any || matcher.rx.indexIn(label) != -1)
            return true;
    }
    return false;
}

EpDynamicsData::EpDynamicsData() : fileName(QStringLiteral("bipedDynamics.qpf"))
{
    dynamicsFilePath();
    readDynamicsFile();
}

EpDynamicsData::~EpDynamicsData()
{
    clear();
}

void EpDynamicsData::dynamicsFilePath()
{
    if (fileName.isEmpty() || !hxApp) {
        filePath.clear();
        return;
    }
    filePath = hxApp->getPluginsPath() + QStringLiteral("/Korrin/") + fileName;
}

bool EpDynamicsData::readDynamicsFile()
{
    m_lastReadOk = false;
    if (filePath.isEmpty())
        return false;
    QByteArray data;
    QString message;
    QStringList notices;
    if (!HxFileReader::readFile(filePath, MaxFileSize, &data, &message)
        || !readDynamicsData(data, &message, &notices)) {
        KORRIN_WARNING(QStringLiteral("cannot read the stiffness file %1: %2").arg(filePath, message));
        return false;
    }
    for (const QString &notice : qAsConst(notices))
        KORRIN_WARNING(QStringLiteral("the stiffness file %1: %2").arg(filePath, notice));
    m_lastReadOk = true;
    return true;
}

bool EpDynamicsData::readDynamicsData(const QByteArray &data, QString *errorMessage, QStringList *notices)
{
    // White space alone is text here: a pattern of a single blank is a pattern.
    QDomDocument document;
    if (!HxXmlReader::parse(document, data, errorMessage, HxXmlReader::KeepWhitespaceText))
        return false;

    const QDomElement root = document.documentElement();
    const QDomElement defaultElement = firstChildNamed(root, QStringLiteral("def_stiff"));
    const bool hasEntry = !firstChildNamed(root, QStringLiteral("dynamics_data")).isNull();
    // Every label no entry matches gets the default: a default of 0 (also
    // what a blank or garbled text reads as) would leave them all limp, so
    // the earlier one stays.
    QString text;
    const bool defaultHasText = !defaultElement.isNull() && elementText(defaultElement, &text);
    float fileDefault = 0.0f;
    const bool usableDefault = defaultHasText && stiffnessText(text, &fileDefault) && fileDefault > 0.0f;

    // The root may have any name, but a document that gives neither a
    // default nor an entry is some other file picked by mistake: reading it
    // would empty the table.
    if (defaultElement.isNull() && !hasEntry) {
        if (errorMessage)
            *errorMessage = QStringLiteral("its root element \"%1\" holds no \"def_stiff\" or \"dynamics_data\" "
                                           "element: not a stiffness file")
                                .arg(root.tagName());
        return false;
    }

    QString newVersion = version;
    const float newDefault = usableDefault ? fileDefault : defaultStiffness;
    QVector<EpDynamicsEntry> newEntries;
    QStringList noticed;
    if (defaultHasText && !usableDefault)
        noticed.append(QStringLiteral("its \"def_stiff\" is not a number above 0, so the default stays %1")
                        .arg(double(newDefault)));
    const QDomElement versionElement = firstChildNamed(root, QStringLiteral("version"));
    if (!versionElement.isNull() && elementText(versionElement, &text))
        newVersion = text;
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.toElement().tagName() == QLatin1String("dynamics_data"))
            readEntry(n.toElement(), newEntries, noticed);
    }

    version = newVersion;
    defaultStiffness = newDefault;
    entries.swap(newEntries);
    if (notices)
        notices->swap(noticed);
    if (errorMessage)
        errorMessage->clear();
    return true;
}

void EpDynamicsData::readEntry(const QDomElement &element, QVector<EpDynamicsEntry> &into,
                               QStringList &notices) const
{
    EpDynamicsEntry entry;
    QString text;
    const QDomElement base = firstChildNamed(element, QStringLiteral("base_name"));
    if (!base.isNull() && elementText(base, &text))
        entry.baseName = text;
    const QDomElement patterns = firstChildNamed(element, QStringLiteral("reg_exp"));
    if (!patterns.isNull())
        readExpressions(entry, patterns);
    const QDomElement stiffness = firstChildNamed(element, QStringLiteral("stiffness"));
    if (!stiffness.isNull() && elementText(stiffness, &text)) {
        // Letters or blanks read as 0 as well, but unlike a written 0 they
        // are no choice of the file's author.
        bool found = false;
        const double number = leadingNumber(text, &found);
        if (!found || !fileStiffness(number, &entry.stiffness)) {
            const QString base = entry.baseName.isEmpty() ? QStringLiteral("no base name")
                                                          : QStringLiteral("base name %1").arg(quoted(entry.baseName));
            notices.append(QStringLiteral("entry %1 (%2) gives the stiffness %3, which is not a number of 0 or more; "
                                          "it reads as 0, and resetting stiffness leaves the bones it matches as "
                                          "they are")
                               .arg(into.size() + 1)
                               .arg(base, quoted(text)));
        }
    }
    into.append(entry);
}

void EpDynamicsData::readExpressions(EpDynamicsEntry &entry, const QDomElement &element) const
{
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.toElement().tagName() == QLatin1String("exprn") && elementText(n.toElement(), &text))
            entry.addExpression(text);
    }
}

float EpDynamicsData::stiffnessForLabel(const QString &label) const
{
    const QString folded = label.toCaseFolded();
    for (const EpDynamicsEntry &entry : entries) {
        if (entry.matches(label, folded))
            return entry.stiffness;
    }
    return defaultStiffness;
}

void EpDynamicsData::clear()
{
    entries.clear();
}

bool EpDynamicsData::isUsableStiffness(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= MaxStiffness;
}

bool EpDynamicsData::fileStiffness(double number, float *value)
{
    if (std::isnan(number) || number < 0.0)
        return false;
    // Narrowed only within float's range; -0 is stored as 0.
    const float stored = number > double(MaxStiffness) ? MaxStiffness : number == 0.0 ? 0.0f : float(number);
    Q_ASSERT(isUsableStiffness(stored));
    *value = stored;
    return true;
}

double EpDynamicsData::leadingNumber(const QString &text, bool *found)
{
    const QByteArray latin1 = text.toLatin1();
    char *end = nullptr;
    const double number = strtod_l(latin1.constData(), &end, cLocale());
    if (found)
        *found = end != latin1.constData();
    return number;
}

EpDynamicsData *ensureSharedDynamicsData()
{
    if (!sharedDynamicsData)
        sharedDynamicsData = new EpDynamicsData;
    return sharedDynamicsData;
}

void deleteSharedDynamicsData()
{
    EpDynamicsData *table = sharedDynamicsData;
    sharedDynamicsData = nullptr;
    delete table;
}

bool loadStiffnessFile(const QString &path)
{
    const bool made = !sharedDynamicsData;
    EpDynamicsData *table = ensureSharedDynamicsData();
    const QString previousPath = table->filePath;
    if (path.isEmpty())
        table->dynamicsFilePath();
    else
        table->filePath = path;
    if (table->filePath.isEmpty()) {
        KORRIN_WARNING(QStringLiteral("no stiffness file to load: the plug-in data folder is unknown"));
        table->filePath = previousPath;
        return false;
    }
    // A table made just now has read the default file: reading it again
    // would only repeat its warning.
    if (made && table->filePath == previousPath)
        return table->lastReadSucceeded();
    if (!table->readDynamicsFile()) {
        table->filePath = previousPath;
        return false;
    }
    return true;
}
