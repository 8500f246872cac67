#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The plug-in data folder: the host's plug-ins folder followed by "/Korrin/".
QString getKorrinDataPath();

// The path with a "qpe" extension (any case) changed to "qpf".
QString toPlainFileExtension(const QString &path);

// The plain files readers would take in place of written, an enciphered data
// file: in its folder, its name with the extension "qpf", spelled exactly so
// (cs Qt::CaseSensitive) or in any case (Qt::CaseInsensitive), that is there
// (a link only when it leads to something). Empty when written's extension
// is not "qpe".
QStringList plainTwins(const QString &written, Qt::CaseSensitivity cs);

// The text a data file stores for path: what follows the last "/Korrin/"
// (any case) and, with useBase and a base, what follows the last occurrence
// of base after that (any case). A path outside every "/Korrin/" folder is
// stored as its file name alone. "qpe" becomes "qpf" either way.
QString getKorrinRelativePath(const QString &path, bool useBase, const QString &base);

// The absolute path a text stored in a data file names, relative to folder,
// the folder of that data file: folder, "/" and the text, cleaned. Stored
// texts come from outside: one with a ".." component, a drive letter or a
// leading "~", or one that names folder itself or a place outside it, names
// no file (empty), as does an empty text.
QString resolveStoredPath(const QString &folder, const QString &text);

// Whether path lies below folder (both cleaned absolute paths compared as
// text; the folder itself is not below itself).
bool isPathInside(const QString &path, const QString &folder);

// Where a save into targetFolder puts a copy of source (a template file,
// picture or stiffness file), kept below within (targetFolder itself, or for
// a picture the folder its template file goes to). A source already below
// within stays where it is, so saving a set in place rewrites its own files.
// Otherwise the copy goes where the stored text getKorrinRelativePath gives
// names it from targetFolder, or beside the other files of within under its
// own file name when that place is outside within. Empty for an empty source.
QString placeSavedFile(const QString &source, const QString &targetFolder, const QString &within,
                       bool isAddOn, const QString &geometry);

// The text to store, in a data file whose folder is dataFolder, for the file
// placed at placed (below dataFolder): the first that names that place of
// previous (the text the file was read under, so that saving in place
// repeats it) and relative (what getKorrinRelativePath gives); else placed
// relative to dataFolder, with a leading "/" in an add-on set as add-on sets
// store their paths.
QString storedPathFor(const QString &placed, const QString &dataFolder, const QString &previous,
                      const QString &relative, bool isAddOn);

// The cleaned absolute form of a path.
QString cleanAbsolutePath(const QString &path);
