#pragma once

#include "hxglobal.h"
#include "hxuri.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>

// The content folders the application finds assets in. A content-relative
// path starts with '/' and a content folder has no trailing '/', so an asset's
// absolute path is its content folder followed by its relative path.
//
// Look-ups ignore case, as users expect from content libraries copied between
// machines: where a path does not exist as written, each of its components is
// matched without regard to case, and the answer carries the spelling found on
// disk (same length as the path asked for).
class HXCORE_EXPORT HxContentMgr : public QObject
{
    Q_OBJECT
public:
    // Kinds of content folder; every call takes a mask of the kinds it searches.
    enum DirType {
        MappedDirs = 0x01, // folders the user mapped
        BuiltInDirs = 0x20, // folders the application brings along
        AllDirs = 0xff
    };

    explicit HxContentMgr(QObject *parent = nullptr);
    ~HxContentMgr() override;

    // Folders are searched in the order they were added. Adding a folder that
    // is already listed (ignoring case) changes nothing; false then, or for an
    // empty path.
    bool addContentFolder(const QString &folder, int dirType = MappedDirs);
    bool removeContentFolder(const QString &folder);
    void clearContentFolders();
    QStringList getContentFolders(int mask = AllDirs) const;
    int getContentFolderType(const QString &folder) const;

    // The absolute path of relPath in contentFolder, or in the first content
    // folder of the mask that holds it when contentFolder is empty; empty when
    // none holds it. The answer ends with relPath (up to case). A relative path
    // that climbs out of its content folder with ".." is held by none.
    QString getAbsolutePath(int mask, const QString &relPath, const QString &contentFolder) const;
    // absPath relative to the first content folder of the mask that holds it
    // (starting with '/'), or absPath unchanged when it lies under none.
    QString getRelativePath(int mask, const QString &absPath) const;
    // Every file under the relative folders (sub-folders included) of every
    // content folder of the mask whose extension is one of extensions (given
    // with or without the dot, compared ignoring case; an empty list takes
    // every file). In content-folder order, then folder order, then by path; a
    // file found through two content folders or two folders appears twice.
    QList<HxUri> getDirectoryContentsUris(int mask, const QStringList &relFolders,
                                          const QStringList &extensions) const;
    // The content folder of kind dirType that holds contentPath (relative, or
    // absolute under a content folder). When none holds it and existingOnly is
    // false, the first folder of that kind, where such a file would be put.
    // Empty otherwise.
    QString getMappedPath(int dirType, const QString &contentPath, bool existingOnly) const;

Q_SIGNALS:
    void contentFoldersChanged();

private:
    struct Private;
    Private *d;
};
