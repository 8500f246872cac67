#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtScript/QScriptable>

class HxNode;

// The host program's own script object, "Host": what a user would do by hand
// (select, read and set values, undo) for scripted sessions and smoke tests.
class HostScriptApi : public QObject, protected QScriptable
{
    Q_OBJECT
public:
    explicit HostScriptApi(QObject *parent = nullptr);

    static HxNode *findNode(const QString &label);
    // Delivers the posted events and those their handlers post in turn (a
    // pane that switches pages makes the new page ask for its own refresh),
    // until a pass finds nothing to deliver.
    static void deliverPostedEvents();

public slots:
    // Makes the first node with that label the only selection.
    bool selectNode(const QString &label);
    void clearSelection();
    QString primarySelection() const;
    QStringList nodeLabels() const;
    // A property of a node by property label, or a channel by name ("xRot",
    // "yTran", "scale", ...). NaN when there is no such property.
    double value(const QString &nodeLabel, const QString &property) const;
    // False when there is no such property. A value that a scene file would
    // not keep (HxSceneFile::isStorableValue: not finite, or beyond 1e6
    // either way) is a script error (RangeError) and changes nothing.
    bool setValue(const QString &nodeLabel, const QString &property, double value);
    bool undo();
    bool redo();
    int undoCount() const;
    QString undoText() const;
    QString redoText() const;
    // The pane of that class (its public slots are the pane's script surface).
    QObject *pane(const QString &className) const;
    // Shows the pane of that class; false when there is none.
    bool showPane(const QString &className) const;
    void print(const QString &text) const;
    // What a user's next action would meet: every posted event is
    // delivered, also those posted while delivering (deliverPostedEvents).
    void processEvents() const;
    // Ends the program with this exit code once the script has returned.
    // Only whole numbers 0..255 are exit codes a process can report; any
    // other value is a script error, not a code cut to eight bits.
    void quit(double exitCode = 0);

signals:
    void quitRequested(int exitCode);
};
