#pragma once

#include <QtCore/QString>

// What one template-set save has changed on disk, so that a save that fails
// part-way leaves the folder as it found it rather than a new set file beside
// old or missing template files.
//
// Every file the save replaces is kept under a second name beside it (a hard
// link, so keeping it needs no room on a full disk; a copy where the file
// system has no links) until the save is done; a file the save does away with
// (a plain file that readers would take instead of the enciphered one it
// wrote) is moved to such a name; the files and folders the save makes are
// noted. commit() drops what was kept; rollback() puts every kept file back
// (one still in its place, as a failed write leaves it, keeps it and loses
// only its kept copy), removes the files the save made, and then the folders
// it made as long as they are empty. Nothing that was there before the
// save, file or folder, is lost unless the save completes.
class TemplateSaveJournal
{
public:
    TemplateSaveJournal();
    // A journal that was neither committed nor rolled back is rolled back.
    ~TemplateSaveJournal();

    // Notes the folders on the way to the folder of target that do not exist
    // yet, before anything is written.
    void noteFolders(const QString &target);
    // Called right before target is written: keeps the regular file there now
    // (a link's file, links resolved) or notes that the save makes target.
    // False, with the reason as the failure, when the old file cannot be kept;
    // target must then not be written.
    bool keep(const QString &target);
    // Takes target, the name itself even when it is a link, out of the
    // folder: it moves to its hidden second name, from which rollback()
    // puts it back and which commit() removes. False, with the reason as the
    // failure, when it cannot be moved; it is then where it was.
    bool remove(const QString &target);

    // The first reason given; a later one does not replace it.
    void setFailure(const QString &reason);
    QString failure() const;

    // The save is complete: the kept files are dropped.
    void commit();
    // The save failed: puts the folder back as it was. False, with the
    // reasons in error, when something could not be put back (each also goes
    // to the warning log); what could not be put back is left kept.
    bool rollback(QString *error = nullptr);

private:
    Q_DISABLE_COPY(TemplateSaveJournal)
    struct Private;
    Private *d;
};
