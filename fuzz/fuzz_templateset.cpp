// Merging a figure's set file on arbitrary input, then saving every set it
// brought into a folder of its own: whatever the stored paths say, and
// whatever links to places outside stand where the save writes, the save
// writes below that folder only.

#include "fuzz_templatesupport.h"

#include "templates/templatesuitedata.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>

namespace {

// Every file below the fuzzing folder outside the save's target folder.
QStringList filesOutside(const QString &target)
{
    QStringList found;
    QDirIterator it(FuzzTemplates::folder().path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.startsWith(target + QLatin1Char('/')))
            found.append(file);
    }
    return found;
}

QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// Puts links to a file and to a folder outside the target at some of the
// places the saves will write (the files or their folders), chosen by bits
// of the input.
void plantLinks(TemplateSuiteData *suite, const QString &target, unsigned choice, const QString &victim,
                const QString &elsewhere, bool encrypt)
{
    QStringList places{target + QStringLiteral("/Templates.qpf"), target + QStringLiteral("/Templates.qpe"),
                       target + QStringLiteral("/Sets")};
    for (const RefPtr<TemplateSetData> &set : suite->sets) {
        for (const bool addOn : {false, true})
            places += suite->saveTargets(target, addOn, set->geometries.value(0), set->name, encrypt);
    }
    for (int i = 0; i < places.size() && i < 30; ++i) {
        const unsigned bits = (choice >> (i % 8)) & 1u;
        if (!bits || !places.at(i).startsWith(target + QLatin1Char('/')))
            continue;
        const bool folderLink = (i / 8) % 2 == 1 && parentOf(places.at(i)) != target;
        const QString at = folderLink ? parentOf(places.at(i)) : places.at(i);
        if (QFileInfo::exists(at) || QFileInfo(at).isSymLink())
            continue;
        QDir().mkpath(parentOf(at));
        QFile::link(folderLink || i % 3 == 2 ? elsewhere : victim, at);
    }
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTemplates::Input input = FuzzTemplates::split(data, size);
    const QString path = FuzzTemplates::writeInput(input, QStringLiteral("Templates"));
    const QString target = FuzzTemplates::folder().filePath(QStringLiteral("Out/Korrin"));
    QDir(FuzzTemplates::folder().filePath(QStringLiteral("Out"))).removeRecursively();

    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData);
    RefPtr<TemplateSetData> held(new TemplateSetData);
    held->name = QStringLiteral("Default");
    suite->sets.append(held);
    suite->defaultSet = QStringLiteral("Default");
    if (!suite->mergeSetFile(path))
        return 0;

    const bool encrypt = input.form != FuzzTemplates::Form::Plain;
    const QString victim = FuzzTemplates::folder().filePath(QStringLiteral("Victim.qpf"));
    const QString elsewhere = FuzzTemplates::folder().filePath(QStringLiteral("Elsewhere"));
    QDir(elsewhere).removeRecursively();
    QDir().mkpath(elsewhere);
    {
        QFile file(victim);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("victim") != 6)
            abort();
    }
    const unsigned choice = size > 1 ? unsigned(data[size - 1]) : 0u;
    plantLinks(suite.get(), target, choice, victim, elsewhere, encrypt);
    const QStringList outside = filesOutside(target);

    const TemplateSetList sets = suite->sets;
    for (const RefPtr<TemplateSetData> &set : sets) {
        for (const bool addOn : {false, true}) {
            const int code = suite->saveSet(target + QStringLiteral("/Templates.qpf"), addOn,
                                            set->geometries.value(0), set->name, set->name, set->defaultLabel,
                                            encrypt, target);
            if (code != SaveOk && code != SaveOpenFailed)
                abort();
        }
    }
    if (filesOutside(target) != outside || contents(victim) != "victim")
        abort();
    return 0;
}
