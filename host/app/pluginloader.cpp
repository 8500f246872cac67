/*
 * Loads plug-in libraries from a folder, checks each one and keeps its definition for later use. A
 * library passes through loading, the version check and the definition call in that order, and the
 * first failure stores a message in m_error and ends the run with false. Once loading is done,
 * registerClasses() and describe() walk the accepted plug-ins in load order.
 */
#include "pluginloader.h"

#include <hxclassfactory.h>
#include <hxplugin.h>
#include <hxversion.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QMetaObject>
#include <QtCore/QTextStream>

PluginLoader::PluginLoader() = default;

PluginLoader::~PluginLoader()
{
    // The libraries stay mapped until the process ends: objects they made
    // may still be alive in the host, and their load-time objects must be
    // released by the library's own unload, after everything else.
    qDeleteAll(m_libraries);
}

bool PluginLoader::loadFolder(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        m_error = QStringLiteral("plug-ins folder %1 does not exist").arg(folder);
        return false;
    }
    // The pattern covers the whole name, so libfoo.so matches and libfoo.so.1 does not. Sorting by
    // name fixes the load order, and with it the order of class registration.
    const QFileInfoList files =
        dir.entryInfoList(QStringList{QStringLiteral("lib*.so")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty()) {
        m_error = QStringLiteral("no plug-in library in %1").arg(folder);
        return false;
    }
    for (const QFileInfo &file : files) {
        // Stops at the first failure; plug-ins accepted before it stay in m_plugins.
        if (!loadLibrary(file.absoluteFilePath()))
            return false;
    }
    return true;
}

bool PluginLoader::loadLibrary(const QString &path)
{
    auto *library = new QLibrary(path);
    if (!library->load()) {
        m_error = QStringLiteral("cannot load plug-in %1: %2").arg(path, library->errorString());
        // Nothing was mapped, so the wrapper can go at once instead of joining m_libraries.
        delete library;
        return false;
    }
    // Stored before the checks, so the destructor also frees the wrapper of a library that is
    // refused below.
    m_libraries.append(library);

    // The symbol is looked up by its plain name, so the library has to export it with C linkage.
    auto sdkVersion = reinterpret_cast<HxGetSDKVersionFunction>(library->resolve("getSDKVersion"));
    if (!sdkVersion) {
        m_error = QStringLiteral("plug-in %1 does not export getSDKVersion").arg(path);
        return false;
    }
    const HxVersion version = sdkVersion();
    // Both numbers must be equal, so a newer minor is refused just as an older one is. The check
    // precedes the definition call because an HxPlugin built against another SDK may be laid out
    // differently.
    if (version.getMajor() != HX_SDK_VERSION.getMajor() || version.getMinor() != HX_SDK_VERSION.getMinor()) {
        m_error = QStringLiteral("plug-in %1 is built for SDK %2, this host is %3")
                      .arg(path, version.toString(), HX_SDK_VERSION.toString());
        return false;
    }
    auto definition = reinterpret_cast<HxGetPluginDefinitionFunction>(library->resolve("getPluginDefinition"));
    if (!definition) {
        m_error = QStringLiteral("plug-in %1 does not export getPluginDefinition").arg(path);
        return false;
    }
    HxPlugin *plugin = definition();
    if (!plugin) {
        m_error = QStringLiteral("plug-in %1 returned no definition").arg(path);
        return false;
    }
    // Appended together with the version text: describe() reads both lists with the same index.
    // The loader does not delete the plug-in.
    m_plugins.append(plugin);
    m_sdkVersions.append(version.toString());
    return true;
}

void PluginLoader::registerClasses(QScriptEngine *engine) const
{
    for (HxPlugin *plugin : m_plugins) {
        for (HxClassFactory *factory : plugin->getClassFactories())
            factory->registerClass(engine);
    }
}

QString PluginLoader::describe() const
{
    QString text;
    QTextStream out(&text);
    for (int i = 0; i < m_plugins.size(); ++i) {
        HxPlugin *plugin = m_plugins.at(i);
        out << "Plug-in: " << plugin->getName() << "\n";
        out << "Version: " << plugin->getVersion().toString() << "\n";
        out << "Author: " << plugin->getAuthor() << "\n";
        out << "Description: " << plugin->getDescription() << "\n";
        out << "SDK version: " << m_sdkVersions.at(i) << "\n";
        out << "Classes: " << plugin->getNumClassFactories() << "\n";
        for (HxClassFactory *factory : plugin->getClassFactories())
            out << "  " << factory->className() << " " << factory->getClassID().toString() << "\n";
        const QList<HxIOClassRegistration> io = plugin->getIOClassRegistrations();
        out << "IO registrations: " << io.size() << "\n";
        // One line per registration: the type, the IO class and the data class, with a question
        // mark where a class pointer is null.
        for (const HxIOClassRegistration &r : io) {
            out << "  " << r.type << " " << (r.ioClass ? r.ioClass->className() : "?") << " "
                << (r.dataClass ? r.dataClass->className() : "?") << "\n";
        }
    }
    return text;
}
