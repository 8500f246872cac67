/*
 * Builds a panel in which the user puts together a list of node names, and reports whether that
 * list holds at least one. Names come first from the members of the point given to the
 * constructor, then from the drop-down through the add button. The list widget is the one store
 * for them, and getNodeLabels reads it back. Clicks in the list and changes of the drop-down
 * switch the two buttons, while adding and removing emit optionsChanged so that a listener can ask
 * isValid again. The point itself is not modified.
 */
#include "selector/hxkorrinnodegrouppointoptionsframe.h"

#include "templates/nodegrouppntdata.h"

#include <hxnodeselectiondropdown.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// The widgets belong to their Qt parents, so deleting this struct leaves them alone.
struct HxKorrinNodeGroupPointOptionsFrame::Private
{
    QGridLayout *grid = nullptr;
    QListWidget *nodeList = nullptr;
    HxNodeSelectionDropDown *nodeDropDown = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;
    int labelColumnWidth = 0;
};

HxKorrinNodeGroupPointOptionsFrame::HxKorrinNodeGroupPointOptionsFrame(BasePntData *point, QWidget *parent)
    : HxKorrinPointOptionsFrame(parent, QStringLiteral("KorrinNodeGroupPointOptions")), d(new Private)
{
    const int h = controlHeight();
    QVBoxLayout *layout = makeOuterLayout();
    QGroupBox *type = makeGroup(QStringLiteral("TypeGB"), tr("Type : "), &d->grid);
    QLabel *caption = makeCaption(QStringLiteral("NodesLbl"), tr("Nodes :"));
    d->grid->addWidget(caption, 0, 0, Qt::AlignRight);

    d->nodeList = new QListWidget(type);
    d->nodeList->setObjectName(objectName() + QStringLiteral("NodesLView"));
    d->nodeList->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    // The list covers rows 0 and 1 and columns 1 to 3, above the drop-down and the two buttons in
    // row 2. Row 1 takes the spare height.
    d->grid->addWidget(d->nodeList, 0, 1, 2, 3);
    d->grid->setRowStretch(1, 1);

    d->nodeDropDown = new HxNodeSelectionDropDown(QStringLiteral("HxNode"), false, type);
    d->nodeDropDown->setObjectName(objectName() + QStringLiteral("NodeCmb"));
    d->nodeDropDown->setFixedHeight(h);
    d->grid->addWidget(d->nodeDropDown, 2, 1);

    d->addButton = new QPushButton(QStringLiteral("+"), type);
    d->addButton->setObjectName(objectName() + QStringLiteral("AddBtn"));
    d->addButton->setFixedWidth(h);
    // Nothing is chosen yet, so both buttons start disabled; the selection handlers enable them.
    d->addButton->setEnabled(false);
    d->grid->addWidget(d->addButton, 2, 2);

    d->removeButton = new QPushButton(QStringLiteral("-"), type);
    d->removeButton->setObjectName(objectName() + QStringLiteral("RemoveBtn"));
    d->removeButton->setFixedWidth(h);
    d->removeButton->setEnabled(false);
    d->grid->addWidget(d->removeButton, 2, 3);
    d->labelColumnWidth = caption->minimumSizeHint().width();

    // The static_cast below relies on this type test, so the two must stay together. A null point
    // or another kind leaves the list empty and the frame invalid.
    if (point && point->getType() == BasePntData::NodeGroupPnt) {
        const auto *group = static_cast<const NodeGroupPntData *>(point);
        for (const RefPtr<NodeBaseData> &member : group->members)
            d->nodeList->addItem(member->nodeName);
    }

    QGridLayout *notesGrid = nullptr;
    QGroupBox *notes = makeNotes(
        tr("The list above should contain all nodes used by the controls of this point; not every node in the "
           "group requires manipulation by every control, however every node manipulated by a control of this "
           "point must be in the group.\n\n"
           "While Edit Mode is active, right-click each of the controls (below the template) to Set, Edit or "
           "Clear which transform on which node is manipulated when a mouse button is pressed and the cursor is "
           "dragged in the specified direction."),
        &notesGrid);
    layout->addWidget(type, 1);
    layout->addWidget(notes);

    connect(d->nodeList, &QListWidget::clicked, this, &HxKorrinNodeGroupPointOptionsFrame::handleNodeListClicked);
    connect(d->nodeDropDown, &HxNodeSelectionDropDown::nodeSelectionChanged, this,
            &HxKorrinNodeGroupPointOptionsFrame::handleNodeSelectionChanged);
    connect(d->addButton, &QPushButton::clicked, this, &HxKorrinNodeGroupPointOptionsFrame::handleAddClicked);
    connect(d->removeButton, &QPushButton::clicked, this, &HxKorrinNodeGroupPointOptionsFrame::handleRemoveClicked);
}

HxKorrinNodeGroupPointOptionsFrame::~HxKorrinNodeGroupPointOptionsFrame()
{
    delete d;
}

bool HxKorrinNodeGroupPointOptionsFrame::isValid() const
{
    // The dialog adds a condition of its own for this kind of point, a label that is not empty.
    return d->nodeList->count() > 0;
}

int HxKorrinNodeGroupPointOptionsFrame::minimumLabelColumnWidth() const
{
    return d->labelColumnWidth;
}

void HxKorrinNodeGroupPointOptionsFrame::setLabelColumnWidth(int width)
{
    d->grid->setColumnMinimumWidth(0, width);
}

void HxKorrinNodeGroupPointOptionsFrame::setNodes(const HxNodeList &nodes)
{
    d->nodeDropDown->setNodes(nodes);
}

QStringList HxKorrinNodeGroupPointOptionsFrame::getNodeLabels() const
{
    QStringList labels;
    for (int i = 0; i < d->nodeList->count(); ++i)
        labels.append(d->nodeList->item(i)->text());
    return labels;
}

void HxKorrinNodeGroupPointOptionsFrame::handleNodeListClicked()
{
    d->removeButton->setEnabled(!d->nodeList->selectedItems().isEmpty());
}

void HxKorrinNodeGroupPointOptionsFrame::handleNodeSelectionChanged()
{
    HxNode *node = d->nodeDropDown->getSelectedNode();
    // The null test comes first, so a label is only looked up for a real node. Letter case counts:
    // "Head" and "head" are two different entries.
    d->addButton->setEnabled(node && !getNodeLabels().contains(getNodeLabel(node), Qt::CaseSensitive));
}

void HxKorrinNodeGroupPointOptionsFrame::handleAddClicked()
{
    HxNode *node = d->nodeDropDown->getSelectedNode();
    if (!node)
        return;
    // The button may still be enabled from before the list changed; never
    // list a node twice.
    const QString label = getNodeLabel(node);
    if (!getNodeLabels().contains(label, Qt::CaseSensitive))
        d->nodeList->addItem(label);
    // The label is now in the list, so this turns the add button off until another node is chosen.
    handleNodeSelectionChanged();
    emit optionsChanged();
}

void HxKorrinNodeGroupPointOptionsFrame::handleRemoveClicked()
{
    // Deleting a QListWidgetItem also takes it out of its widget. selectedItems returns a list of
    // its own, so the loop is not disturbed while the items disappear.
    qDeleteAll(d->nodeList->selectedItems());
    emit optionsChanged();
}
