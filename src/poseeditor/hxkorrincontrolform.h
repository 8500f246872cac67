#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

// Lays out the control dialogs: flat groups of caption/field rows, every
// object named with the dialog's prefix, the caption columns of all groups
// as wide as the widest caption.
class HxKorrinControlForm
{
public:
    HxKorrinControlForm(QWidget *dialog, const QString &prefix);

    // A new group; the rows that follow go into it.
    QGroupBox *addGroup(const QString &name, const QString &title);
    QGridLayout *currentGrid() const { return m_grids.last(); }
    QLabel *addCaption(int row, const QString &name, const QString &text);
    // fixedHeight: the host's control height, for combos, drop-downs and sliders.
    void addField(int row, const QString &name, QWidget *field, bool fixedHeight);
    void alignCaptions();

private:
    QWidget *m_dialog;
    QString m_prefix;
    int m_spacing;
    int m_controlHeight;
    QList<QLabel *> m_captions;
    QList<QGridLayout *> m_grids;
};
