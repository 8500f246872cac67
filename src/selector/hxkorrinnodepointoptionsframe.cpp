/*
 * Builds the panel for a point tied to one node: a captioned drop-down above a usage note. The
 * drop-down holds the selection, and isValid and getSelectedNode both read it directly, so there
 * is no second copy to keep in step. Candidates arrive through setNodes and a preset choice
 * through setSelectedNode.
 */
#include "selector/hxkorrinnodepointoptionsframe.h"

#include <hxnodeselectiondropdown.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

struct HxKorrinNodePointOptionsFrame::Private
{
    QGridLayout *grid = nullptr;
    HxNodeSelectionDropDown *nodeDropDown = nullptr;
    int labelColumnWidth = 0;
};

HxKorrinNodePointOptionsFrame::HxKorrinNodePointOptionsFrame(BasePntData *, QWidget *parent)
    : HxKorrinPointOptionsFrame(parent, QStringLiteral("KorrinNodePointOptions")), d(new Private)
{
    QVBoxLayout *layout = makeOuterLayout();
    QGroupBox *type = makeGroup(QStringLiteral("TypeGB"), tr("Type : "), &d->grid);
    QLabel *caption = makeCaption(QStringLiteral("NodeLbl"), tr("Node :"));
    d->grid->addWidget(caption, 0, 0, Qt::AlignRight);
    d->nodeDropDown = new HxNodeSelectionDropDown(QStringLiteral("HxNode"), false, type);
    d->nodeDropDown->setObjectName(objectName() + QStringLiteral("NodeCmb"));
    d->nodeDropDown->setFixedHeight(controlHeight());
    d->nodeDropDown->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    d->grid->addWidget(d->nodeDropDown, 0, 1);
    d->labelColumnWidth = caption->minimumSizeHint().width();

    QGridLayout *notesGrid = nullptr;
    QGroupBox *notes = makeNotes(tr("While Edit Mode is active, right-click each of the controls (below the "
                                    "template) to Set, Edit or Clear which transform on the selected node is "
                                    "manipulated when a mouse button is pressed and the cursor is dragged in the "
                                    "specified direction."),
                                 &notesGrid);
    layout->addWidget(type);
    layout->addWidget(notes);
    // The stretch takes the spare height, which keeps both groups at the top.
    layout->addStretch(1);
}

HxKorrinNodePointOptionsFrame::~HxKorrinNodePointOptionsFrame()
{
    delete d;
}

bool HxKorrinNodePointOptionsFrame::isValid() const
{
    return d->nodeDropDown->getSelectedNode() != nullptr;
}

int HxKorrinNodePointOptionsFrame::minimumLabelColumnWidth() const
{
    return d->labelColumnWidth;
}

void HxKorrinNodePointOptionsFrame::setLabelColumnWidth(int width)
{
    // Column 0 holds the caption. The dialog passes in the widest caption width of all its groups,
    // so the fields line up.
    d->grid->setColumnMinimumWidth(0, width);
}

void HxKorrinNodePointOptionsFrame::setNodes(const HxNodeList &nodes)
{
    d->nodeDropDown->setNodes(nodes);
}

// Pending events are handled before this returns, so other slots can run inside the call. A caller
// must not rely on state that such a slot could change.
void HxKorrinNodePointOptionsFrame::setSelectedNode(HxNode *node)
{
    d->nodeDropDown->setSelectedNode(node);
    // The drop-down settles its display from queued work.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

HxNode *HxKorrinNodePointOptionsFrame::getSelectedNode() const
{
    return d->nodeDropDown->getSelectedNode();
}
