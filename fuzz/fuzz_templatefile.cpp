// The template reader on arbitrary input. Whatever it reads, writing it and
// reading that back gives the same file again.

#include "fuzz_templatesupport.h"

#include "templates/templatedata.h"

#include <QtCore/QFile>

namespace {

// Loads the input as a template, writes it to text, loads that text from a second file and writes
// it again. The two texts must match byte for byte; the input itself is not compared, since it may
// spell the same content differently.
QByteArray written(TemplateData &t)
{
    t.document.clear();
    t.writeDocument(FuzzTemplates::folder().path(), 3, QStringLiteral("picture.png"));
    const QByteArray text = t.document.toString(1).toUtf8();
    t.document.clear();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTemplates::Input input = FuzzTemplates::split(data, size);
    RefPtr<TemplateData> t(new TemplateData);
    t->file = FuzzTemplates::writeInput(input, QStringLiteral("Template"));
    if (!t->load(false))
        return 0;

    const QByteArray first = written(*t);
    const QString again = FuzzTemplates::folder().filePath(QStringLiteral("Again.qpf"));
    {
        // The block closes the file, so its text is flushed before the load below.
        QFile file(again);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(first);
    }
    // A fresh object, so nothing kept from the first load can hide a loss.
    RefPtr<TemplateData> back(new TemplateData);
    back->file = again;
    if (!back->load(false))
        abort();
    if (written(*back) != first)
        abort();
    return 0;
}
