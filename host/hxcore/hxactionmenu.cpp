/*
 * Keeps a tree of menu entries and builds QMenu contents from it on request. Action entries hold
 * only a class name, which copyToMenu() looks up in HxActionMgr, so an action may be registered
 * after its entry is inserted but must be known by the time of the copy. A menu owns its submenus,
 * and m_parent records that ownership: insertMenu() checks and sets it, clear() resets it.
 */
#include "hxactionmenu.h"

#include "hxaction.h"
#include "hxactionmgr.h"

#include <QtWidgets/QMenu>

namespace {

// Marks the QMenus a copy creates, so a later clearing copy can delete them;
// QMenu::clear() only drops the entries and would leave them behind.
const char *const createdSubMenuProperty = "_hx_actionmenu_sub";

// Deletes only direct children that carry the mark, so submenus that other code gave the menu
// survive.
void removeCreatedSubMenus(QMenu *menu)
{
    const QList<QMenu *> subs = menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    for (QMenu *sub : subs) {
        if (sub->property(createdSubMenuProperty).toBool())
            delete sub;
    }
}

} // namespace

// The defaults describe a separator, which insertSeparator() relies on.
struct HxActionMenu::Entry
{
    EntryKind kind = SeparatorEntry;
    QString text;
    HxActionMenu *sub = nullptr;
};

HxActionMenu::HxActionMenu() = default;

HxActionMenu::~HxActionMenu()
{
    clear();
}

// Any index out of range means the end: with three entries, -1, 3 and 7 all give 3.
int HxActionMenu::insertIndex(int index) const
{
    return (index < 0 || index > m_entries.size()) ? m_entries.size() : index;
}

void HxActionMenu::insertAction(const QString &actionClassName, int index)
{
    Entry entry;
    entry.kind = ActionEntry;
    entry.text = actionClassName;
    m_entries.insert(insertIndex(index), entry);
}

void HxActionMenu::insertMenu(const QString &text, HxActionMenu *sub, int index)
{
    if (!sub) {
        qWarning("HxActionMenu::insertMenu: null submenu \"%s\"", qPrintable(text));
        return;
    }
    // Owning a menu twice would delete it twice; owning an ancestor would
    // make the menu contain itself.
    bool refused = sub->m_parent != nullptr;
    for (const HxActionMenu *m = this; m && !refused; m = m->m_parent)
        refused = (m == sub);
    if (refused) {
        // After a refusal the caller still owns sub.
        qWarning("HxActionMenu::insertMenu: submenu \"%s\" belongs to a menu already or contains this one",
                 qPrintable(text));
        return;
    }
    Entry entry;
    entry.kind = MenuEntry;
    entry.text = text;
    entry.sub = sub;
    sub->m_parent = this;
    m_entries.insert(insertIndex(index), entry);
}

void HxActionMenu::insertSeparator(int index)
{
    m_entries.insert(insertIndex(index), Entry());
}

void HxActionMenu::clear()
{
    // The list is emptied before the deletions, so m_entries never holds a deleted submenu.
    const QList<Entry> entries = m_entries;
    m_entries.clear();
    for (const Entry &entry : entries) {
        if (entry.sub) {
            entry.sub->m_parent = nullptr;
            delete entry.sub;
        }
    }
}

int HxActionMenu::count() const
{
    return m_entries.size();
}

HxActionMenu::EntryKind HxActionMenu::entryKind(int index) const
{
    // An index out of range looks like a separator here; callers tell them apart with count().
    return (index >= 0 && index < m_entries.size()) ? m_entries.at(index).kind : SeparatorEntry;
}

QString HxActionMenu::entryText(int index) const
{
    return (index >= 0 && index < m_entries.size()) ? m_entries.at(index).text : QString();
}

HxActionMenu *HxActionMenu::subMenu(int index) const
{
    return (index >= 0 && index < m_entries.size()) ? m_entries.at(index).sub : nullptr;
}

HxActionMenu *HxActionMenu::parentMenu() const
{
    return m_parent;
}

int HxActionMenu::copyToMenu(QMenu *menu, bool clearFirst) const
{
    if (!menu)
        return 0;
    if (clearFirst) {
        menu->clear();
        removeCreatedSubMenus(menu);
    }
    HxActionMgr *mgr = HxActionMgr::instance();
    int resolved = 0;
    for (const Entry &entry : m_entries) {
        switch (entry.kind) {
        case SeparatorEntry:
            menu->addSeparator();
            break;
        case ActionEntry: {
            // Without a manager no name resolves, and each action entry is left out with a
            // warning.
            HxAction *action = mgr ? mgr->findAction(entry.text) : nullptr;
            if (!action) {
                qWarning("HxActionMenu: no action of class \"%s\"; entry left out", qPrintable(entry.text));
                break;
            }
            menu->addAction(action);
            ++resolved;
            break;
        }
        case MenuEntry: {
            auto *sub = new QMenu(entry.text, menu);
            sub->setProperty(createdSubMenuProperty, true);
            // The new QMenu is empty, so the nested copy has nothing to clear.
            resolved += entry.sub->copyToMenu(sub, false);
            menu->addMenu(sub);
            // The submenu counts as well: one with two known actions adds 3, an empty one adds 1.
            ++resolved;
            break;
        }
        }
    }
    return resolved;
}
