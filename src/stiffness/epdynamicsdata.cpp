#include "epdynamicsdata.h"

#include "korrin.h"

#include <hxapp.h>

#include <QtCore/QFile>
#include <QtXml/QDomDocument>
#include <QtXml/QXmlSimpleReader>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

EpDynamicsData *sharedDynamicsData = nullptr;

namespace {

const char *const WhitespaceFeature = "http://trolltech.com/xml/features/report-whitespace-only-CharData";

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

// A number of the file, narrowed to float, when it is usable.
bool usableNumber(const QString &text, float *value)
{
    const double number = EpDynamicsData::leadingNumber(text);
    if (!EpDynamicsData::isUsableValue(number))
        return false;
    *value = float(number);
    return true;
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
    if (filePath.isEmpty())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        KORRIN_WARNING(QStringLiteral("cannot open the stiffness file %1: %2").arg(filePath, file.errorString()));
        return false;
    }
    const QByteArray data = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() > MaxFileSize) {
        KORRIN_WARNING(QStringLiteral("cannot read the stiffness file %1: %2")
                           .arg(filePath,
                                data.size() > MaxFileSize ? QStringLiteral("larger than 16 MiB") : file.errorString()));
        return false;
    }
    file.close();
    QString message;
    if (!readDynamicsData(data, &message)) {
        KORRIN_WARNING(QStringLiteral("cannot read the stiffness file %1: %2").arg(filePath, message));
        return false;
    }
    return true;
}

bool EpDynamicsData::readDynamicsData(const QByteArray &data, QString *errorMessage)
{
    // White space alone is text here: a pattern of a single blank is a pattern.
    QXmlSimpleReader reader;
    reader.setFeature(QLatin1String(WhitespaceFeature), true);
    QXmlInputSource source;
    source.setData(data);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&source, &reader, &message, &line, &column)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("not well-formed XML (%1 at line %2, column %3)").arg(message).arg(line).arg(column);
        return false;
    }

    const QDomElement root = document.documentElement();
    if (root.isNull()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("no root element");
        return false;
    }

    QString newVersion = version;
    float newDefault = defaultStiffness;
    QVector<EpDynamicsEntry> newEntries;
    QString text;
    const QDomElement versionElement = firstChildNamed(root, QStringLiteral("version"));
    if (!versionElement.isNull() && elementText(versionElement, &text))
        newVersion = text;
    const QDomElement defaultElement = firstChildNamed(root, QStringLiteral("def_stiff"));
    if (!defaultElement.isNull() && elementText(defaultElement, &text))
        usableNumber(text, &newDefault);
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.toElement().tagName() == QLatin1String("dynamics_data"))
            readEntry(n.toElement(), newEntries);
    }

    version = newVersion;
    defaultStiffness = newDefault;
    entries.swap(newEntries);
    return true;
}

void EpDynamicsData::readEntry(const QDomElement &element, QVector<EpDynamicsEntry> &into) const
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
    if (!stiffness.isNull() && elementText(stiffness, &text))
        usableNumber(text, &entry.stiffness);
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

bool EpDynamicsData::isUsableValue(double value)
{
    return std::isfinite(value) && value > 0.0 && value <= double(MaxStiffness);
}

double EpDynamicsData::leadingNumber(const QString &text)
{
    const QByteArray latin1 = text.toLatin1();
    return strtod_l(latin1.constData(), nullptr, cLocale());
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
    if (!table->readDynamicsFile()) {
        table->filePath = previousPath;
        return false;
    }
    return true;
}
