#pragma once

#include "hxcomboedit.h"
#include "hxglobal.h"

// A folder field whose suggestions are the application's content folders of
// one kind. Mapping type 1 lists the folders the user mapped; the list
// follows changes of the content folders.
class HXCORE_EXPORT HxMappedDirectoryComboEdit : public HxComboEdit
{
    Q_OBJECT
public:
    explicit HxMappedDirectoryComboEdit(QWidget *parent = nullptr);
    ~HxMappedDirectoryComboEdit() override;

    // 0 lists nothing; 1 the mapped content folders; other values are the
    // content manager's directory-type masks.
    void setMappingType(int type);
    int getMappingType() const;

public Q_SLOTS:
    // Lists the content folders of the mapping type again; the text stays.
    void refreshItems();

private:
    int m_mappingType = 0;
};
