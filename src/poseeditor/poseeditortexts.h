#pragma once

#include <QtCore/QString>

// Texts the pose pane's posing page and its control dialogs share. Entries are
// the untranslated source texts; callers put them through tr() in their own
// class context, so each context carries its translation.
enum PoseEditorText {
    SaveAsText = 0,
    SaveText = 1,
    EditTemplateText = 2,
    AddTemplateText = 3,
    DeleteTemplateText = 4,
    PositiveText = 5,
    NegativeText = 6,
    NoPropertyText = 7,
    PoseEditorTextCount
};

extern const char *const poseEditorTexts[PoseEditorTextCount];
