/*
 * Keeps a combo field filled with content folders. A change of the mapping type and the content
 * manager's change signal both end in refreshItems(), which refills the list around the current
 * text.
 */
#include "hxmappeddirectorycomboedit.h"

#include "hxapp.h"
#include "hxcontentmgr.h"

HxMappedDirectoryComboEdit::HxMappedDirectoryComboEdit(QWidget *parent)
    : HxComboEdit(parent, true, QString())
{
    // Without the application object the field still works, with an empty list.
    if (hxApp) {
        connect(hxApp->getContentMgr(), &HxContentMgr::contentFoldersChanged, this,
                &HxMappedDirectoryComboEdit::refreshItems);
    }
}

HxMappedDirectoryComboEdit::~HxMappedDirectoryComboEdit() = default;

void HxMappedDirectoryComboEdit::setMappingType(int type)
{
    // Stored first, because refreshItems() reads it.
    m_mappingType = type;
    refreshItems();
}

int HxMappedDirectoryComboEdit::getMappingType() const
{
    return m_mappingType;
}

void HxMappedDirectoryComboEdit::refreshItems()
{
    const QString text = getText();
    QStringList folders;
    if (m_mappingType != 0 && hxApp)
        folders = hxApp->getContentMgr()->getContentFolders(m_mappingType);
    // An unchanged list is left alone, which spares the refill.
    if (folders == items())
        return;
    // Refilling keeps the text, so no text change is announced for it.
    const QSignalBlocker blocker(this);
    clear();
    addItems(folders, false);
    setText(text);
}
