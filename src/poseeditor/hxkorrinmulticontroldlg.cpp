/*
 * Shows the members of a node-group point as tree rows and edits the selected row through a set of
 * linked controls. Selecting a row loads its texts into the controls, their change signals write
 * back into that row, and getItem() reads the rows out at the end. The point's members supply
 * starting values, nodes and properties, but their stored mapping is not modified here. Node,
 * property and key controls also drive one another, so the loading order, the nested event
 * processing and a guard flag decide which value wins.
 */
#include "poseeditor/hxkorrincontrolform.h"
#include "poseeditor/hxkorrinmulticontroldlg.h"

#include "poseeditor/hxkorrinsinglecontroldlg.h"
#include "korrin.h"
#include "poseeditor/poseeditortexts.h"
#include "templates/mousecontrol.h"
#include "templates/nodegrouppntdata.h"
#include "templates/templatekeys.h"

#include <hxcomboedit.h>
#include <hxfloatproperty.h>
#include <hxintslider.h>
#include <hxnode.h>
#include <hxnodeselectiondropdown.h>
#include <hxnumericproperty.h>
#include <hxpropertyhelper.h>
#include <hxpropertyselectiondropdown.h>
#include <hxstyle.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

namespace {

// The size shown for a member whose size is not set.
const int unsetSizeShown = 400;

// Groups rarely hold more members than this; a longer list scrolls.
const int membersInView = 8;

// The header labels, the row texts and getItem() share this order. addMemberItem() loops from
// NodeColumn to SizeColumn, so these two have to stay the first and the last.
enum Column { NodeColumn = 0, KeyColumn = 1, DirectionColumn = 2, SizeColumn = 3 };

// Delivers pending events so that whatever the drop-downs have queued arrives before the next
// control is set. User input is delivered too, so slots of this dialog can run nested inside the
// caller.
void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The row that the "Selected Item" group shows. The view makes a row current
// only after it announced the new selection, so while a row is being loaded
// the current item is still the previous row, which must not receive the
// loaded values.
QTreeWidgetItem *editedRow(const QTreeWidget *tree)
{
    // Null without a selection, and the slots that write back then change no row.
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Makes the member list at least as large as its rows, up to membersInView
// of them, and every column's texts, header included, need: left to the
// view's default size hint it opens a few rows high and narrower than its
// columns, which then hide behind a horizontal scroll.
void fitTreeToRows(QTreeWidget *tree)
{
    QHeaderView *header = tree->header();
    int width = 0;
    for (int column = 0; column < tree->columnCount(); ++column) {
        // The header's text counts too: the view takes the larger width.
        tree->resizeColumnToContents(column);
        width += tree->columnWidth(column);
    }
    const int rows = tree->topLevelItemCount();
    // An empty list has no row to measure, so the font height stands in for one.
    const int rowHeight = rows > 0 ? tree->sizeHintForRow(0) : tree->fontMetrics().height();
    const int frame = 2 * tree->frameWidth();
    if (rows > membersInView)
        width += tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree->verticalScrollBar());
    // Room is kept for one to eight rows. With rows 20 high, 3 members reserve 60, 12 members
    // reserve 160 plus the width of a scroll bar, and an empty list still reserves one row.
    const int height = header->sizeHint().height() + qBound(1, rows, membersInView) * rowHeight;
    tree->setMinimumSize(width + frame, height + frame);
}

} // namespace

struct HxKorrinMultiControlDlg::Private
{
    // Held as a raw pointer and not deleted here. Its member list is read again at each selection
    // change, so the point has to outlive that use.
    NodeGroupPntData *point = nullptr;
    int control = 0;
    // The member behind the selected row; null when nothing is selected or the row carries no
    // valid member index. Keys picked from the list are looked up on it.
    NodeBaseData *currentMember = nullptr;
    QLineEdit *groupLabelEdit = nullptr;
    QTreeWidget *memberTree = nullptr;
    QGroupBox *selectedItemGroup = nullptr;
    HxNodeSelectionDropDown *nodeDropDown = nullptr;
    HxPropertySelectionDropDown *propertyDropDown = nullptr;
    HxComboEdit *labelCombo = nullptr;
    QComboBox *directionCombo = nullptr;
    HxIntSlider *sizeSlider = nullptr;
    // True while handleLabelItemChanged() moves the property drop-down, so that
    // handlePropertySelectionChanged() does not replace the key with the property's label.
    bool updatingProperty = false;
};

HxKorrinMultiControlDlg::HxKorrinMultiControlDlg(NodeGroupPntData *point, int control, QWidget *parent)
    : HxBasicDialog(parent, QStringLiteral("KorrinMultiControlDlg")), d(new Private)
{
    d->point = point;
    d->control = control;
    switch (control) {
    case MouseControl::LmbHoriz: setWindowTitle(tr("Korrin Edit Control : LMB Horizontal")); break;
    case MouseControl::LmbVert: setWindowTitle(tr("Korrin Edit Control : LMB Vertical")); break;
    case MouseControl::RmbHoriz: setWindowTitle(tr("Korrin Edit Control : RMB Horizontal")); break;
    case MouseControl::RmbVert: setWindowTitle(tr("Korrin Edit Control : RMB Vertical")); break;
    default: setWindowTitle(tr("Korrin Edit Control : Multi")); break;
    }

    const QString prefix = QStringLiteral("KorrinMultiControl");
    // The form is a building aid that ends with the constructor; the groups it creates are
    // children of the dialog and stay.
    HxKorrinControlForm form(this, prefix);

    QGroupBox *pointGroup = form.addGroup(QStringLiteral("PointGB"), tr("Point : "));
    form.addCaption(0, QStringLiteral("PointNameLbl"), tr("Name :"));
    form.addField(0, QStringLiteral("PointNameValueLbl"), new QLabel(point ? point->getLabel() : QString()), false);
    form.addCaption(1, QStringLiteral("PointTypeLbl"), tr("Type :"));
    form.addField(1, QStringLiteral("PointTypeValueLbl"), new QLabel(tr("Node Group")), false);
    addWidget(pointGroup, 0);

    QGroupBox *controlGroup = form.addGroup(QStringLiteral("ControlGB"), tr("Control : "));
    // Row 2 holds nothing but the lower part of the tree, which spans rows 1 and 2. Stretching it
    // gives the tree the spare height while the "Items :" caption stays up in row 1.
    form.currentGrid()->setRowStretch(2, 1);
    form.addCaption(0, QStringLiteral("ControlLabelLbl"), tr("Label :"));
    d->groupLabelEdit = new QLineEdit;
    form.addField(0, QStringLiteral("GroupLabelLEdit"), d->groupLabelEdit, false);
    form.addCaption(1, QStringLiteral("COntrolItemsLbl"), tr("Items :"));
    d->memberTree = new QTreeWidget;
    d->memberTree->setObjectName(prefix + QStringLiteral("ControlMembersTView"));
    d->memberTree->setHeaderLabels({QStringLiteral("Node"), QStringLiteral("Property"), QStringLiteral("Direction"),
                                    QStringLiteral("Size")});
    d->memberTree->setRootIsDecorated(false);
    // Equal row heights are also what lets fitTreeToRows() measure row 0 and multiply.
    d->memberTree->setUniformRowHeights(true);
    d->memberTree->setAllColumnsShowFocus(true);
    form.currentGrid()->addWidget(d->memberTree, 1, 1, 2, 1);
    addWidget(controlGroup, 1);

    d->selectedItemGroup = form.addGroup(QStringLiteral("SelectedItemGB"), tr("Selected Item : "));
    form.addCaption(0, QStringLiteral("SelectedItemNodeLbl"), tr("Node :"));
    d->nodeDropDown = new HxNodeSelectionDropDown(QStringLiteral("HxNode"), false);
    // The node follows from the selected member and is only displayed, so the user cannot pick
    // another one here.
    d->nodeDropDown->setEnabled(false);
    form.addField(0, QStringLiteral("SelectedItemNodeCmb"), d->nodeDropDown, true);
    form.addCaption(1, QStringLiteral("SelectedItemPropertyLbl"), tr("Property :"));
    d->propertyDropDown = new HxPropertySelectionDropDown;
    d->propertyDropDown->setTransformOnly(true);
    d->propertyDropDown->setPublicOnly(true);
    form.addField(1, QStringLiteral("SelectedItemPropertyCmb"), d->propertyDropDown, true);
    form.addCaption(2, QStringLiteral("SelectedItemLabelLbl"), QString());
    d->labelCombo = new HxComboEdit(nullptr, true, QString());
    d->labelCombo->clear();
    // The extra last entry lets the user unmap a member; handleLabelItemChanged() recognises it by
    // its translated text.
    d->labelCombo->addItems(nodeControlKeys()
                                << tkey(TemplateKeys::ControlSeparator) << tr(poseEditorTexts[NoPropertyText]),
                            false);
    d->labelCombo->setReadOnly(true);
    form.addField(2, QStringLiteral("SelectedItemLabelLEdit"), d->labelCombo, true);
    form.addCaption(3, QStringLiteral("SelectedItemDirectionLbl"), tr("Direction :"));
    d->directionCombo = new QComboBox;
    // The flag goes in as item data, so setPositive() finds the entry without depending on the
    // translated text.
    d->directionCombo->addItem(tr(poseEditorTexts[PositiveText]), true);
    d->directionCombo->addItem(tr(poseEditorTexts[NegativeText]), false);
    form.addField(3, QStringLiteral("SelectedItemDirectionCmb"), d->directionCombo, true);
    form.addCaption(4, QStringLiteral("SelectedItemSizeLbl"), tr("Size :"));
    d->sizeSlider = new HxIntSlider(nullptr, QString());
    d->sizeSlider->setShowLabel(false);
    d->sizeSlider->setTextEditable(true);
    d->sizeSlider->setValue(unsetSizeShown);
    form.addField(4, QStringLiteral("SelectedItemSizeSldr"), d->sizeSlider, true);
    // No row is selected yet; handleItemSelectionChanged() enables the group together with the
    // first selection.
    d->selectedItemGroup->setEnabled(false);
    addWidget(d->selectedItemGroup, 0);

    if (point) {
        for (const RefPtr<NodeBaseData> &member : qAsConst(point->members))
            addMemberItem(member.get());
    }

    // The signals are connected after the widgets have their starting values and rows, so the
    // setup does not run the slots. That is why updateOptions() is called by hand at the end.
    connect(d->groupLabelEdit, &QLineEdit::textChanged, this, &HxKorrinMultiControlDlg::handleGroupLabelChanged);
    connect(d->memberTree, &QTreeWidget::itemSelectionChanged, this,
            &HxKorrinMultiControlDlg::handleItemSelectionChanged);
    connect(d->nodeDropDown, &HxNodeSelectionDropDown::nodeSelectionChanged, this,
            &HxKorrinMultiControlDlg::handleNodeSelectionChanged);
    connect(d->propertyDropDown, &HxPropertySelectionDropDown::propertySelectionChanged, this,
            &HxKorrinMultiControlDlg::handlePropertySelectionChanged);
    connect(d->labelCombo, &HxComboEdit::itemChanged, this, &HxKorrinMultiControlDlg::handleLabelItemChanged);
    connect(d->labelCombo, &HxComboEdit::textChanged, this, &HxKorrinMultiControlDlg::handleLabelTextChanged);
    // Rows hold the direction as text, so the index is turned into the entry's text before it is
    // passed on.
    connect(d->directionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { handleDirectionIndexChanged(d->directionCombo->itemText(index)); });
    connect(d->sizeSlider, &HxIntSlider::valueChanged, this, &HxKorrinMultiControlDlg::handleSizeValueChanged);

    // The order matters: the tree's minimum size and the caption widths feed into the dialog's
    // size hints, so both have to be settled before those hints are read below.
    fitTreeToRows(d->memberTree);
    form.alignCaptions();
    setMinimumSize(QSize(300, 100).expandedTo(minimumSizeHint()));
    // The dialog opens at its size hint, which holds the member rows, and
    // never gets shorter than that.
    resize(sizeHint().expandedTo(minimumSize()));
    setMinimumHeight(height());
    updateOptions();
}

HxKorrinMultiControlDlg::~HxKorrinMultiControlDlg()
{
    delete d;
}

void HxKorrinMultiControlDlg::setGroupLabel(const QString &label)
{
    d->groupLabelEdit->setText(label);
}

QString HxKorrinMultiControlDlg::getGroupLabel() const
{
    return d->groupLabelEdit->text();
}

void HxKorrinMultiControlDlg::setNodes(const HxNodeList &nodes)
{
    d->nodeDropDown->setNodes(nodes);
}

int HxKorrinMultiControlDlg::getItemCount() const
{
    return d->memberTree->topLevelItemCount();
}

bool HxKorrinMultiControlDlg::getItem(int index, QString &nodeLabel, QString &key, bool &positive, int &size) const
{
    if (index < 0 || index >= getItemCount()) {
        KORRIN_WARNING(QStringLiteral("Index out of range in HxKorrinMultiControlDlg::getItem()"));
        return false;
    }
    const QTreeWidgetItem *item = d->memberTree->topLevelItem(index);
    nodeLabel = item->text(NodeColumn);
    key = item->text(KeyColumn);
    // The direction is recovered from the displayed text, which was written with the same
    // translation. Anything other than the positive text counts as negative.
    positive = item->text(DirectionColumn).compare(tr(poseEditorTexts[PositiveText]), Qt::CaseInsensitive) == 0;
    bool isInt = false;
    size = item->text(SizeColumn).toInt(&isInt);
    if (!isInt)
        size = unsetSizeShown;
    return isInt;
}

void HxKorrinMultiControlDlg::setPositive(bool positive)
{
    // Changing the index also runs handleDirectionIndexChanged(), which writes into the selected
    // row. Setting the direction that is already current emits nothing.
    const int index = d->directionCombo->findData(positive);
    if (index >= 0)
        d->directionCombo->setCurrentIndex(index);
}

void HxKorrinMultiControlDlg::addMemberItem(NodeBaseData *member)
{
    if (!member)
        return;
    QString key;
    bool positive = true;
    int size = -1;
    // For a control that is not valid the defaults stay: an empty key, the positive direction and
    // an unset size.
    if (MouseControl::isValid(d->control)) {
        const NodeControl &c = member->control(d->control);
        key = c.propertyName;
        positive = c.positive;
        size = c.size;
    }
    auto *item = new QTreeWidgetItem;
    item->setText(NodeColumn, member->nodeName);
    item->setText(KeyColumn, key);
    item->setText(DirectionColumn, positive ? tr(poseEditorTexts[PositiveText]) : tr(poseEditorTexts[NegativeText]));
    // Zero and negative sizes both count as unset: -1 and 0 show 400, while 250 shows 250.
    item->setText(SizeColumn, QString::number(size <= 0 ? unsetSizeShown : size));
    // The row remembers the member's position in the point, found by identity and not by name,
    // since two members could carry the same node name. Without a point, or for a member that is
    // not in it, the position is -1 and selecting the row later yields no member.
    int index = -1;
    if (d->point) {
        for (int i = 0; i < d->point->members.size(); ++i) {
            if (d->point->members.at(i).get() == member) {
                index = i;
                break;
            }
        }
    }
    item->setData(NodeColumn, Qt::UserRole, index);
    d->memberTree->addTopLevelItem(item);
    for (int column = NodeColumn; column <= SizeColumn; ++column)
        d->memberTree->resizeColumnToContents(column);
}

void HxKorrinMultiControlDlg::handleGroupLabelChanged(const QString &)
{
    updateOptions();
}

void HxKorrinMultiControlDlg::handleItemSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = d->memberTree->selectedItems();
    if (selected.isEmpty()) {
        // With nothing selected, editedRow() returns null, so resetting the controls to their
        // defaults does not write those defaults into a row.
        d->selectedItemGroup->setEnabled(false);
        d->nodeDropDown->setSelectedNode(nullptr);
        settle();
        d->propertyDropDown->setSelectedProperty(nullptr);
        settle();
        d->labelCombo->setText(QString());
        setPositive(true);
        d->sizeSlider->setValue(unsetSizeShown);
        d->currentMember = nullptr;
        return;
    }
    const QTreeWidgetItem *item = selected.first();
    d->selectedItemGroup->setEnabled(true);
    // All texts of the row are read before a control is touched. Setting the drop-downs below can
    // run the slots that rewrite the key column of this same row, and the original key would then
    // be gone.
    const QString key = item->text(KeyColumn);
    const bool positive =
        item->text(DirectionColumn).compare(tr(poseEditorTexts[PositiveText]), Qt::CaseInsensitive) == 0;
    bool isInt = false;
    int size = item->text(SizeColumn).toInt(&isInt);
    if (!isInt)
        size = unsetSizeShown;
    const QVariant data = item->data(NodeColumn, Qt::UserRole);
    bool dataIsInt = false;
    const int index = data.toInt(&dataIsInt);
    // The stored position is checked against the member list as it is now, so -1, or a position
    // past the end of a shortened list, gives no member instead of a bad access.
    d->currentMember = d->point && dataIsInt && index >= 0 && index < d->point->members.size()
                           ? d->point->members.at(index).get()
                           : nullptr;
    HxNode *node = d->currentMember ? d->currentMember->node.data() : nullptr;
    HxProperty *property = d->currentMember ? d->currentMember->findProperty(key) : nullptr;
    // The node comes first because its change gives the property drop-down the node to choose
    // from. The key is set after the property, since a property change puts the property's own
    // label there; set earlier, the row's key could be overwritten. settle() lets each change
    // arrive before the next one is made.
    d->nodeDropDown->setSelectedNode(node);
    settle();
    d->propertyDropDown->setSelectedProperty(property);
    settle();
    d->labelCombo->setText(key);
    setPositive(positive);
    d->sizeSlider->setValue(size);
}

void HxKorrinMultiControlDlg::handleNodeSelectionChanged()
{
    // The name of the current property is taken before setNode() changes what the drop-down works
    // on. If the new node has a numeric property with the same internal name, that one is
    // selected, so moving between similar nodes keeps the channel. Otherwise no selection is made
    // here.
    QString name;
    if (auto *numeric = qobject_cast<HxNumericProperty *>(d->propertyDropDown->getSelectedProperty()))
        name = numeric->getName();
    HxNode *node = d->nodeDropDown->getSelectedNode();
    d->propertyDropDown->setNode(node);
    if (!name.isEmpty()) {
        auto *same = qobject_cast<HxNumericProperty *>(HxPropertyHelper::findPropertyOnNodeByInternalName(node, name));
        if (same) {
            d->propertyDropDown->setSelectedProperty(same);
            settle();
        }
    }
}

void HxKorrinMultiControlDlg::handlePropertySelectionChanged()
{
    // While a key picked from the list is being applied, the key decides the property and not the
    // other way round.
    if (d->updatingProperty)
        return;
    HxProperty *property = d->propertyDropDown->getSelectedProperty();
    // The key follows the property, and having no property empties it. The resulting text change
    // reaches the row through handleLabelTextChanged().
    d->labelCombo->setText(property ? property->getLabel() : QString());
}

void HxKorrinMultiControlDlg::handleLabelItemChanged(const QString &itemText)
{
    // Stays null for the "no property" entry, compared without regard to case, and when no member
    // is current. Both cases lead to the branch that clears the property and empties the key.
    HxProperty *property = nullptr;
    if (itemText.compare(tr(poseEditorTexts[NoPropertyText]), Qt::CaseInsensitive) != 0 && d->currentMember)
        property = d->currentMember->findProperty(itemText);
    d->updatingProperty = true;
    HxNode *node = d->nodeDropDown->getSelectedNode();
    QString key;
    // A property counts only if it is displayed on the node now shown. A key that resolves to
    // another node's property is treated like no property at all.
    if (node && property && HxPropertyHelper::getDisplayNode(property) == node) {
        d->propertyDropDown->setSelectedProperty(property);
        key = itemText;
    } else {
        d->propertyDropDown->clearPropertySelection();
    }
    // Pending signals have to be delivered while the flag is still set. If the flag were cleared
    // first, a late property change would write its label over the key set on the next line.
    settle();
    d->labelCombo->setText(key);
    d->updatingProperty = false;
}

void HxKorrinMultiControlDlg::handleLabelTextChanged(const QString &text)
{
    // This is how a key reaches the result, whether it came from the list, from the property
    // drop-down or from loading the row.
    if (QTreeWidgetItem *item = editedRow(d->memberTree)) {
        item->setText(KeyColumn, text);
        d->memberTree->resizeColumnToContents(KeyColumn);
    }
}

void HxKorrinMultiControlDlg::handleDirectionIndexChanged(const QString &text)
{
    if (QTreeWidgetItem *item = editedRow(d->memberTree)) {
        item->setText(DirectionColumn, text);
        d->memberTree->resizeColumnToContents(DirectionColumn);
    }
}

void HxKorrinMultiControlDlg::handleSizeValueChanged(int size)
{
    if (QTreeWidgetItem *item = editedRow(d->memberTree)) {
        // Stored as plain digits, which getItem() and the next selection of the row parse back
        // into a number.
        item->setText(SizeColumn, QString::number(size));
        d->memberTree->resizeColumnToContents(SizeColumn);
    }
}

void HxKorrinMultiControlDlg::updateOptions()
{
    // The group label alone decides; members with an empty key do not prevent accepting.
    setAcceptButtonEnabled(!d->groupLabelEdit->text().isEmpty());
}
