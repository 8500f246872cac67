#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtCore/QString>

class QMenu;

// A menu described by action class names, built by panes for their options
// menu and turned into a QMenu by the host. Entries are resolved through the
// action manager only when copied, so a menu may name actions registered
// later; names that resolve to nothing are left out with a warning.
//
// Every insert takes an index; -1 (or any index past the end) appends.
// Inserting never replaces anything, so building a menu twice gives every
// entry twice.
class HXCORE_EXPORT HxActionMenu
{
public:
    enum EntryKind { ActionEntry, MenuEntry, SeparatorEntry };

    HxActionMenu();
    // Deletes the submenus it owns.
    ~HxActionMenu();

    void insertAction(const QString &actionClassName, int index = -1);
    // Takes ownership of sub. Refuses (with a warning, ownership unchanged) a
    // null submenu, this menu, a menu that already belongs to a menu, and
    // one of this menu's own ancestors.
    void insertMenu(const QString &text, HxActionMenu *sub, int index = -1);
    void insertSeparator(int index = -1);
    // Removes every entry and deletes the submenus.
    void clear();

    int count() const;
    bool isEmpty() const { return count() == 0; }
    EntryKind entryKind(int index) const;
    // The action class name of an action entry, the text of a submenu entry.
    QString entryText(int index) const;
    HxActionMenu *subMenu(int index) const;
    // The menu this one was inserted into, or null.
    HxActionMenu *parentMenu() const;

    // Appends the entries to menu: each resolved action itself (so its
    // checked state and shortcut show), a QMenu child for each submenu and
    // separators. A QMenu holds an action once, so an action named twice
    // at one level shows at its last place. With clearFirst the menu's entries go first, and with them
    // the submenus an earlier copy made. Returns the number of action entries
    // that resolved, submenus included.
    int copyToMenu(QMenu *menu, bool clearFirst) const;

private:
    Q_DISABLE_COPY(HxActionMenu)
    struct Entry;
    int insertIndex(int index) const;
    QList<Entry> m_entries;
    HxActionMenu *m_parent = nullptr;
};
