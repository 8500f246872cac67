/*
 * Shows a usage note for a property point and takes no input. The base class's isValid is kept, so
 * this frame does not hold back the dialog's accept button.
 */
#include "selector/hxkorrinpropertypointoptionsframe.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

struct HxKorrinPropertyPointOptionsFrame::Private
{
    QGridLayout *grid = nullptr;
    // Stays 0, as there is no caption here to align; the dialog's own captions then decide the
    // shared width.
    int labelColumnWidth = 0;
};

HxKorrinPropertyPointOptionsFrame::HxKorrinPropertyPointOptionsFrame(BasePntData *, QWidget *parent)
    : HxKorrinPointOptionsFrame(parent, QStringLiteral("KorrinPropertyPointOptions")), d(new Private)
{
    QVBoxLayout *layout = makeOuterLayout();
    QGroupBox *notes = makeNotes(tr("While Edit Mode is active, right-click each of the controls (below the "
                                    "template) to Set, Edit or Clear which property on which node is manipulated "
                                    "when a mouse button is pressed and the cursor is dragged in the specified "
                                    "direction."),
                                 &d->grid);
    layout->addWidget(notes);
    layout->addStretch(1);
}

HxKorrinPropertyPointOptionsFrame::~HxKorrinPropertyPointOptionsFrame()
{
    delete d;
}

int HxKorrinPropertyPointOptionsFrame::minimumLabelColumnWidth() const
{
    return d->labelColumnWidth;
}

void HxKorrinPropertyPointOptionsFrame::setLabelColumnWidth(int width)
{
    // The note spans columns 0 and 1, so this width shows only as a lower bound on the group's
    // size.
    d->grid->setColumnMinimumWidth(0, width);
}
