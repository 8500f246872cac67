// The suite reader and the set-file merge on arbitrary input; what a
// read produces must also survive building a set file from it.

#include "fuzz_templatesupport.h"

#include "templates/templatesuitedata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTemplates::Input input = FuzzTemplates::split(data, size);
    const QString path = FuzzTemplates::writeInput(input, QStringLiteral("Templates"));

    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    const bool loaded = suite->load(path, true);
    const bool merged = suite->mergeSetFile(path);
    if (loaded != merged)
        abort();
    for (const RefPtr<TemplateSetData> &set : suite->sets) {
        suite->getTemplateFileForGeometry(set->geometries.value(0), set->defaultLabel);
        suite->document.clear();
        suite->writeSuiteDocument(set->name, FuzzTemplates::folder().path(), false, QString(), set->name,
                                  QStringList(), set->defaultLabel);
        suite->document.toString(1);
    }
    suite->document.clear();
    return 0;
}
