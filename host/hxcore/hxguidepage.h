#pragma once

#include "hxglobal.h"

#include <QtWidgets/QWidget>

class HxPane;
class QStackedWidget;
class QTextBrowser;

// The page a pane shows in its page stack while its main page has nothing
// to work on: a short guide, read from an HTML file. A link to "hx:page" in
// the guide switches the stack to the main page. The caller adds the guide
// page to the stack.
class HXCORE_EXPORT HxGuidePage : public QWidget
{
    Q_OBJECT
public:
    // stack: the pane's page stack (also the parent); page: the pane's main
    // page; path: the guide file (see standardGuideDefaultPath).
    HxGuidePage(QStackedWidget *stack, QWidget *page, HxPane *pane, const QString &path);
    ~HxGuidePage() override;

    QStackedWidget *getStack() const;
    QWidget *getPage() const;
    HxPane *getPane() const;

    QString getPath() const;
    // Shows the guide at path; a missing or unreadable file shows a general
    // hint with the pane's title instead.
    void setPath(const QString &path);
    // The guide as shown, plain text.
    QString guideText() const;

    // The guide file of a pane class: <resources>/guides/<class>.html.
    static QString standardGuideDefaultPath(const QString &paneClassName);

public Q_SLOTS:
    // Makes the main page the stack's current page.
    void showPage();

private:
    struct Private;
    Private *d;
};
