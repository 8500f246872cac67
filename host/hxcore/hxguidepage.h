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
    // Shows the guide at path; a missing file, or one that is refused (not
    // a regular file, over 4 MiB, nested too deep or too large to lay out:
    // one warning naming it), shows a general hint with the pane's title
    // instead. What the guide names (pictures, style sheets) loads only from
    // files below the host's resources folder (the guide's own folder without
    // one); anything else shows nothing, with one warning.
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
