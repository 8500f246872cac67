#include "poseeditor/poseeditortexts.h"

#include <QtCore/QCoreApplication>

// Marked for translation in the posing page's context, where the lists show
// them; the control dialogs translate the entries they use in their own.
const char *const poseEditorTexts[PoseEditorTextCount] = {
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "Save As..."),
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "Save"),
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "Edit Template..."),
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "Add a Template..."),
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "Delete a Template..."),
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "Positive"),
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "Negative"),
    QT_TRANSLATE_NOOP("HxKorrinEditorWidget", "<No Property>"),
};
