#pragma once

#include <hxplugin.h>
#include <hxversion.h>

#include <QtCore/QString>

class HxKorrinPane;
class HxKorrinEditorWidget;
class HxKorrinSelectorWidget;
class HxEasyPosingTool;

#define KORRIN_EXPORT __attribute__((visibility("default")))

// The host takes the version back by value, as its SDK defines it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {
// The host SDK version the library is built against.
KORRIN_EXPORT HxVersion getSDKVersion();
// The plug-in definition, complete as soon as the library has loaded.
KORRIN_EXPORT HxPlugin *getPluginDefinition();
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// The one definition of the library, made at load.
HxPlugin *korrinPluginDefinition();

// The element-data type under which per-bone posing data is stored.
QString easyPoseDataType();

// Event types registered at load for the deferred refreshes.
extern int editorRefreshEventType;
extern int paneRefreshEventType;

// Names of the pane's tip page below the host's resources folder.
extern const QString *tipPagesFolder;
extern const QString *defaultTipPage;

// Module-wide instances. Each is set by its object's constructor when still
// null and cleared only by the object that set it.
extern HxKorrinPane *posePaneInstance;
extern HxKorrinEditorWidget *editorWidgetInstance;
extern HxKorrinSelectorWidget *selectorWidgetInstance;
extern HxEasyPosingTool *posingToolInstance;

// Internal inconsistencies go to the warning log with where they were found.
void korrinWarning(const char *file, int line, const QString &message);
#define KORRIN_WARNING(message) korrinWarning(__FILE__, __LINE__, (message))
