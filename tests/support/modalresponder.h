#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QMessageBox>

#include <functional>

class QDialog;
class QMenu;
class QTimer;
class QWidget;

namespace KorrinTest {

// Answers the modal dialogs, message boxes, file dialogs and popup menus that
// code under test opens with exec() or the QMessageBox / QFileDialog static
// functions. Queue the answers first, then run the code: a zero-delay timer
// looks for the active popup (first) or modal widget and hands it to the next
// queued answer, inside the nested event loop of the dialog.
//
// Each answer takes one turn of one widget; a widget still open after its
// answer returns goes to the next answer. With the guard on (the default), a modal widget or popup that shows
// up while nothing is queued is closed and reported in errors(), so a test
// fails instead of hanging.
class ModalResponder : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget *)>;

    explicit ModalResponder(QObject *parent = nullptr);
    ~ModalResponder() override;

    // Any scripted answer; it must close the widget (or leave it to a later
    // answer of a widget it opens).
    void answerNext(const Answer &answer);
    // Presses that button of the next message box.
    void answerMessageBox(QMessageBox::StandardButton button);
    // Runs fill on the next dialog, then presses its OK button (the button
    // box's accept button; QDialog::accept without a button box). An OK that
    // is disabled is an error and the dialog is rejected.
    void acceptDialog(const std::function<void(QDialog *)> &fill = {});
    // Runs fill, then presses Cancel (QDialog::reject without a button box).
    void rejectDialog(const std::function<void(QDialog *)> &fill = {});
    // Picks the entry of the next popup menu reached through the texts of
    // path (submenus first; '&' mnemonics are ignored), as the keyboard does,
    // so QMenu::exec returns that action. A missing or disabled entry is an
    // error and the menu is closed.
    void chooseMenuEntry(const QStringList &path);
    // Closes the next popup menu without a choice.
    void closeMenu();
    // Selects path in the next file dialog and accepts it; an empty path
    // cancels.
    void answerFileDialog(const QString &path);

    void setGuard(bool on);
    bool guard() const;

    // Answers still queued / given so far.
    int pending() const;
    int answered() const;
    // What went wrong: unexpected widgets, missing entries, wrong kinds.
    QStringList errors() const;
    // Window title and text (message boxes: the text, else empty) of each
    // widget answered, in order.
    QStringList titles() const;
    QStringList texts() const;

    // Helpers for answers of one's own; each reports through errors().
    void pressMessageBoxButton(QWidget *widget, QMessageBox::StandardButton button);
    void pressDialogButton(QWidget *widget, bool acceptIt);
    void activateMenuPath(QWidget *widget, const QStringList &path);
    void addError(const QString &error);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    void updateTimer();
    static void closeAllPopups();

    QTimer *m_timer = nullptr;
    QList<Answer> m_queue;
    QPointer<QWidget> m_lastAnswered;
    // Widgets whose answer is running (answers may nest).
    QList<QPointer<QWidget>> m_running;
    QStringList m_errors;
    QStringList m_titles;
    QStringList m_texts;
    int m_answered = 0;
    bool m_guard = true;
};

} // namespace KorrinTest
