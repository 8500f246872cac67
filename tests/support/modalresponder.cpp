/*
 * Answers dialogs and menus from inside their own event loops, so a test can call code that blocks
 * in exec() and still steer it. Requests wait in a queue as callbacks; a timer runs poll(), which
 * finds the open popup or modal widget, records its title and text and hands it to the oldest
 * callback. With the queue empty and the guard on, poll() reports the widget as unexpected and
 * closes it. An answer that does not fit adds an error and closes what is open, so the blocked
 * caller returns and the test can look at errors().
 */
#include "modalresponder.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace KorrinTest {

namespace {

// Guard polls need not spin; answers are looked for at once.
const int guardInterval = 20;

QString plainText(QString text)
{
    // "&&" is a literal ampersand, a single '&' marks the mnemonic.
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    // The double ampersands are parked as a control character first, or this would remove them
    // too: "Cu&t && Paste" becomes "Cut & Paste".
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// Both texts lose their mnemonics, so "&Open" and "Open" match; a literal ampersand in the wanted
// text must be written "&&". Disabled entries are returned as well, which lets the caller tell
// them from missing ones.
QAction *findEntry(QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (!action->isSeparator() && action->isVisible() && plainText(action->text()) == plainText(text))
            return action;
    }
    return nullptr;
}

QString describe(QWidget *widget)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()),
                                          widget->windowTitle());
}

} // namespace

ModalResponder::ModalResponder(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ModalResponder::poll);
    updateTimer();
}

ModalResponder::~ModalResponder()
{
    if (m_lastAnswered)
        m_lastAnswered->removeEventFilter(this);
}

// Has to run after each change to the queue or the guard. Queued answers take precedence with a
// zero interval, which fires on each pass of the event loop; the guard alone polls slowly.
void ModalResponder::updateTimer()
{
    if (!m_queue.isEmpty()) {
        m_timer->start(0);
    } else if (m_guard) {
        m_timer->start(guardInterval);
    } else {
        m_timer->stop();
    }
}

// One answer serves one turn of one widget, in the order queued. It runs later, from poll(), so
// the callbacks capture their arguments by value.
void ModalResponder::answerNext(const Answer &answer)
{
    m_queue.append(answer);
    updateTimer();
}

void ModalResponder::answerMessageBox(QMessageBox::StandardButton button)
{
    answerNext([this, button](QWidget *widget) { pressMessageBoxButton(widget, button); });
}

// The fill runs before the button is pressed and may close the dialog itself. For a widget that is
// no dialog it is skipped, and pressDialogButton() reports the mismatch.
void ModalResponder::acceptDialog(const std::function<void(QDialog *)> &fill)
{
    answerNext([this, fill](QWidget *widget) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && fill)
            fill(dialog);
        pressDialogButton(widget, true);
    });
}

void ModalResponder::rejectDialog(const std::function<void(QDialog *)> &fill)
{
    answerNext([this, fill](QWidget *widget) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && fill)
            fill(dialog);
        pressDialogButton(widget, false);
    });
}

void ModalResponder::chooseMenuEntry(const QStringList &path)
{
    answerNext([this, path](QWidget *widget) { activateMenuPath(widget, path); });
}

void ModalResponder::closeMenu()
{
    answerNext([this](QWidget *widget) {
        if (!qobject_cast<QMenu *>(widget))
            addError(QStringLiteral("expected a menu, got %1").arg(describe(widget)));
        // Runs for a wrong widget too, so that its event loop ends after the error is noted.
        closeAllPopups();
        if (widget && widget->isVisible())
            widget->close();
    });
}

void ModalResponder::answerFileDialog(const QString &path)
{
    answerNext([this, path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog) {
            addError(QStringLiteral("expected a file dialog, got %1").arg(describe(widget)));
            widget->close();
            return;
        }
        // An empty path stands for cancelling the dialog.
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // QFileDialog's own accept() is protected; QDialog's reaches it.
        static_cast<QDialog *>(dialog)->accept();
        // The dialog refuses what it cannot take (a missing file to open).
        if (dialog->isVisible()) {
            addError(QStringLiteral("file dialog did not take %1").arg(path));
            dialog->reject();
        }
    });
}

void ModalResponder::setGuard(bool on)
{
    m_guard = on;
    updateTimer();
}

bool ModalResponder::guard() const
{
    return m_guard;
}

int ModalResponder::pending() const
{
    return m_queue.size();
}

int ModalResponder::answered() const
{
    return m_answered;
}

QStringList ModalResponder::errors() const
{
    return m_errors;
}

QStringList ModalResponder::titles() const
{
    return m_titles;
}

QStringList ModalResponder::texts() const
{
    return m_texts;
}

void ModalResponder::addError(const QString &error)
{
    m_errors.append(error);
}

void ModalResponder::pressMessageBoxButton(QWidget *widget, QMessageBox::StandardButton button)
{
    auto *box = qobject_cast<QMessageBox *>(widget);
    if (!box) {
        addError(QStringLiteral("expected a message box, got %1").arg(describe(widget)));
        widget->close();
        return;
    }
    QAbstractButton *target = box->button(button);
    if (!target) {
        addError(QStringLiteral("message box \"%1\" has no button %2").arg(box->text()).arg(int(button)));
        box->reject();
        return;
    }
    target->click();
}

void ModalResponder::pressDialogButton(QWidget *widget, bool acceptIt)
{
    auto *dialog = qobject_cast<QDialog *>(widget);
    if (!dialog) {
        addError(QStringLiteral("expected a dialog, got %1").arg(describe(widget)));
        widget->close();
        return;
    }
    // Pressing a button now would act on a dialog that already has its result.
    if (!dialog->isVisible())
        return; // the fill closed it already
    const QList<QDialogButtonBox *> boxes = dialog->findChildren<QDialogButtonBox *>();
    QAbstractButton *target = nullptr;
    for (QDialogButtonBox *box : boxes) {
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons) {
            const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
            // The first button with the exact role wins. A Yes button has YesRole and does not
            // match, so a dialog with only Yes and No falls through to accept() or reject() below.
            if ((acceptIt && role == QDialogButtonBox::AcceptRole) || (!acceptIt && role == QDialogButtonBox::RejectRole)) {
                target = button;
                break;
            }
        }
        if (target)
            break;
    }
    if (!target) {
        if (acceptIt)
            dialog->accept();
        else
            dialog->reject();
        return;
    }
    // A click on a disabled button does nothing and would leave the dialog open, so it is rejected
    // instead.
    if (!target->isEnabled()) {
        addError(QStringLiteral("button \"%1\" of %2 is disabled").arg(target->text(), describe(dialog)));
        dialog->reject();
        return;
    }
    target->click();
}

// Walks the path one menu level at a time. For "Export", "PNG" the first step opens the submenu
// and makes it the current menu, and the second presses Return in it.
void ModalResponder::activateMenuPath(QWidget *widget, const QStringList &path)
{
    auto *menu = qobject_cast<QMenu *>(widget);
    if (!menu || path.isEmpty()) {
        addError(menu ? QStringLiteral("empty menu path") : QStringLiteral("expected a menu, got %1").arg(describe(widget)));
        closeAllPopups();
        if (widget->isVisible())
            widget->close();
        return;
    }
    for (int i = 0; i < path.size(); ++i) {
        QAction *entry = findEntry(menu, path.at(i));
        const bool last = (i == path.size() - 1);
        if (!entry || !entry->isEnabled() || (!last && !entry->menu())) {
            // Names the path up to the failing step: a failure at the second entry reads
            // "Export/PNG".
            addError(QStringLiteral("menu entry \"%1\" %2").arg(path.mid(0, i + 1).join(QLatin1Char('/')),
                                                              entry ? QStringLiteral("cannot be chosen")
                                                                    : QStringLiteral("not found")));
            closeAllPopups();
            return;
        }
        menu->setActiveAction(entry);
        if (last) {
            // Return triggers the entry the way QMenu::exec reports it.
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        QMenu *sub = entry->menu();
        // The arrow key that opens a submenu follows the layout direction. It is sent only while
        // the submenu is still hidden.
        if (!sub->isVisible())
            QTest::keyClick(menu, menu->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
        if (!sub->isVisible()) {
            addError(QStringLiteral("submenu \"%1\" did not open").arg(path.mid(0, i + 1).join(QLatin1Char('/'))));
            closeAllPopups();
            return;
        }
        menu = sub;
    }
}

void ModalResponder::closeAllPopups()
{
    // Closes the active popup until none is left, which takes nested menus down one by one. The
    // bound ends the loop if a popup refuses to close.
    for (int guardCount = 0; guardCount < 16; ++guardCount) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
    }
}

bool ModalResponder::eventFilter(QObject *watched, QEvent *event)
{
    // A widget that is hidden may be shown again later and then needs a new
    // answer.
    if (watched == m_lastAnswered && event->type() == QEvent::Hide) {
        m_lastAnswered->removeEventFilter(this);
        m_lastAnswered = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void ModalResponder::poll()
{
    // A popup comes first because it can be open above a modal dialog, and has to be dealt with
    // before the dialog.
    QWidget *widget = QApplication::activePopupWidget();
    if (!widget)
        widget = QApplication::activeModalWidget();
    if (!widget || !widget->isVisible() || widget == m_lastAnswered)
        return;
    // An answer may open a second dialog, which then replaces m_lastAnswered. Once that one
    // closes, the outer widget is active again, and without this list it would use up the next
    // answer while its own still runs.
    for (const QPointer<QWidget> &running : qAsConst(m_running)) {
        if (running == widget)
            return;
    }

    if (m_lastAnswered)
        m_lastAnswered->removeEventFilter(this);
    m_lastAnswered = widget;
    widget->installEventFilter(this);

    if (m_queue.isEmpty()) {
        if (!m_guard)
            return;
        addError(QStringLiteral("unexpected %1 closed").arg(describe(widget)));
        if (qobject_cast<QMenu *>(widget))
            closeAllPopups();
        else if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
        else
            widget->close();
        return;
    }

    // Taken off the queue before it runs, so a poll in a nested event loop gets the following
    // answer and not this one again.
    const Answer answer = m_queue.takeFirst();
    updateTimer();
    // Recorded before the answer, which may destroy the widget. Both lists grow together, so an
    // index means the same widget in each; one that is not a message box adds an empty text.
    m_titles.append(widget->windowTitle());
    auto *box = qobject_cast<QMessageBox *>(widget);
    m_texts.append(box ? box->text() : QString());
    ++m_answered;
    // The answer may run nested event loops (a dialog it opens); polls from
    // inside them leave this widget alone while its answer runs.
    QPointer<QWidget> guardPtr(widget);
    m_running.append(guardPtr);
    answer(widget);
    // Polls nest, so an inner one has removed its own entry by now and the last entry is this
    // widget's.
    m_running.removeLast();
    // Still open: the widget's turn is over and the next answer (or the
    // guard) takes it.
    if (guardPtr && guardPtr->isVisible() && m_lastAnswered == guardPtr) {
        // Forgetting the widget lets a dialog that stays open, say after refusing its input, take
        // another answer at the next poll.
        m_lastAnswered->removeEventFilter(this);
        m_lastAnswered = nullptr;
    }
}

} // namespace KorrinTest
