#pragma once

#include "hxglobal.h"

#include <QtCore/QString>

// Path and file helpers. Paths use '/' only; a path's file name is the text
// after its last '/', so "a/b/" names the folder "a/b" and has no file name.
class HXCORE_EXPORT HxFileIO
{
public:
    HxFileIO() = delete;

    // The folder part, without a trailing '/': "a/b/c.xml" -> "a/b",
    // "a/b/" -> "a/b", "/c.xml" -> "/", "c.xml" -> ".", "" -> "".
    static QString getFilePath(const QString &path);
    // The text after the last '.' of the file name, without the dot; empty when
    // the name has no dot: "a.b.xml" -> "xml", "dir.v2/file" -> "".
    static QString getFileExtension(const QString &path);
    // The path with its extension replaced by ext (a leading dot in ext is
    // ignored), or ext appended when there is none; an empty ext removes the
    // extension. A path with no file name is returned unchanged.
    static QString changeFileExtension(const QString &path, const QString &ext);
    // The file name without folder and without its last extension.
    static QString getBaseFileName(const QString &path);

    // Whether a folder exists at the path; with create true a missing folder is
    // made first, with its parents. A file at the path is no folder.
    static bool pathExists(const QString &path, bool create);
    // Copies the file src to dst, replacing an existing dst unless failIfExists
    // is true. The old dst stays intact when the copy fails part way. A file is
    // never copied onto itself (that would empty it): false. The copy goes
    // through HxFileWriter: dst must be a regular file or none and lie, links
    // resolved, inside allowedFolder (dst's own folder when empty). When it
    // fails, error (when given) names the files and says why: "cannot copy
    // <src> to <dst>: <reason>", or for a failed write "cannot copy <src>: "
    // followed by HxFileWriter's text; it is emptied on success.
    static bool copyFile(const QString &src, const QString &dst, bool failIfExists,
                         const QString &allowedFolder = QString(), QString *error = nullptr);
    // Why src cannot be the source of a copy ("the source does not exist",
    // "the source is not a regular file", "the source cannot be read"), as
    // copyFile says it; empty when it can. Opens nothing.
    static QString copySourceProblem(const QString &src);

    // The existing file or folder folder + relPath, as the file system spells
    // it. Each component of relPath is taken as written when it exists, else
    // the first entry of that name ignoring case; "." and empty components stay,
    // ".." steps back but never above folder (when folder is empty, relPath is
    // a path of its own and may climb). The result is folder, a '/' when
    // neither side supplies one, and relPath with at most the case of its
    // components changed. Empty when no such file or folder exists.
    static QString findPathIgnoringCase(const QString &folder, const QString &relPath);
};
