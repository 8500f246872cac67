// Merging a figure's set file on arbitrary input, then saving every set it
// brought into a folder of its own: whatever the stored paths say, the save
// writes below that folder only.

#include "fuzz_templatesupport.h"

#include "templates/templatesuitedata.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTemplates::Input input = FuzzTemplates::split(data, size);
    const QString path = FuzzTemplates::writeInput(input, QStringLiteral("Templates"));
    const QString target = FuzzTemplates::folder().filePath(QStringLiteral("Out/Korrin"));
    QDir(FuzzTemplates::folder().filePath(QStringLiteral("Out"))).removeRecursively();
    const QStringList before = filesOutside(target);

    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData);
    RefPtr<TemplateSetData> held(new TemplateSetData);
    held->name = QStringLiteral("Default");
    suite->sets.append(held);
    suite->defaultSet = QStringLiteral("Default");
    if (!suite->mergeSetFile(path))
        return 0;

    const TemplateSetList sets = suite->sets;
    for (const RefPtr<TemplateSetData> &set : sets) {
        for (const bool addOn : {false, true}) {
            const int code = suite->saveSet(target + QStringLiteral("/Templates.qpf"), addOn,
                                            set->geometries.value(0), set->name, set->name, set->defaultLabel,
                                            input.form != FuzzTemplates::Form::Plain);
            if (code != SaveOk && code != SaveOpenFailed)
                abort();
        }
    }
    if (filesOutside(target) != before)
        abort();
    return 0;
}
