#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class QGridLayout;
class QLabel;
class QWidget;

// The one grid of the template dialogs: caption and field rows, every object
// named with the dialog's prefix, sized from the dialog's own style.
class HxKorrinTemplateDlgLayout
{
public:
    HxKorrinTemplateDlgLayout(QWidget *dialog, const QString &prefix);

    QGridLayout *grid() const { return m_grid; }
    // A caption aligned right and its field at the style's control height.
    void addRow(int row, const QString &captionName, const QString &caption, const QString &fieldName,
                QWidget *field);
    // The caption column as wide as its widest caption; the dialog at least
    // 300 x 50 and no taller than it needs.
    void finish();

private:
    QWidget *m_dialog;
    QString m_prefix;
    QGridLayout *m_grid;
    int m_controlHeight;
    QList<QLabel *> m_captions;
};
