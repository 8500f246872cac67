/*
 * Edits how one mouse control acts on a single point: the property, its label, the direction and
 * the size. The caller passes values in through the setters and reads them back through the
 * getters; the point itself is not changed here. For a node point the node is fixed, and the
 * property and the label list follow each other. For the other kinds the node can be chosen and
 * the label is independent of the property. Changes to node, property or label lead to a new
 * decision on whether the dialog can be accepted.
 */
#include "poseeditor/hxkorrincontrolform.h"
#include "poseeditor/hxkorrinsinglecontroldlg.h"

#include "poseeditor/poseeditortexts.h"
#include "templates/basepntdata.h"
#include "templates/mousecontrol.h"
#include "templates/nodepntdata.h"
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
#include <QtWidgets/QLabel>

#include <algorithm>

// Walks the enum from XRot to Scale, so it relies on those keys having consecutive values. A
// separator goes in front of XTran and of XScale, which splits the list into three blocks. The
// multi control dialog uses the same list, so a key inserted into that range appears in both.
QStringList nodeControlKeys()
{
    QStringList keys;
    for (int key = TemplateKeys::XRot; key <= TemplateKeys::Scale; ++key) {
        if (key == TemplateKeys::XTran || key == TemplateKeys::XScale)
            keys.append(tkey(TemplateKeys::ControlSeparator));
        keys.append(tkey(TemplateKeys::Key(key)));
    }
    return keys;
}

namespace {

// The size shown while a control has none.
const int unsetSizeShown = 300;

// Runs queued events so that a change to a drop-down has taken effect before the caller goes on.
// User input is handled as well, so the dialog's slots can run before this returns.
void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

struct HxKorrinSingleControlDlg::Private
{
    // Not owned by the dialog. It may be null, in which case kind stays BasePnt and the code that
    // uses the point later on is not entered.
    BasePntData *point = nullptr;
    HxNodeSelectionDropDown *nodeDropDown = nullptr;
    HxPropertySelectionDropDown *propertyDropDown = nullptr;
    HxComboEdit *labelCombo = nullptr;
    QComboBox *directionCombo = nullptr;
    HxIntSlider *sizeSlider = nullptr;
    // Set while a label picked from the list is being applied, to keep the property's change from
    // writing the label back.
    bool updatingProperty = false;
    int kind = BasePntData::BasePnt;

    // For these two kinds the slider's 300 stands for "no size", which callers see as -1. Other
    // kinds pass their size through unchanged.
    bool sizeDefaulted() const { return kind == BasePntData::NodePnt || kind == BasePntData::PropertyPnt; }
};

HxKorrinSingleControlDlg::HxKorrinSingleControlDlg(BasePntData *point, int control, QWidget *parent)
    : HxBasicDialog(parent, QStringLiteral("KorrinSingleControlDlg")), d(new Private)
{
    d->point = point;
    d->kind = point ? point->getType() : BasePntData::BasePnt;
    switch (control) {
    case MouseControl::LmbHoriz: setWindowTitle(tr("Korrin Edit Control : LMB Horizontal")); break;
    case MouseControl::LmbVert: setWindowTitle(tr("Korrin Edit Control : LMB Vertical")); break;
    case MouseControl::RmbHoriz: setWindowTitle(tr("Korrin Edit Control : RMB Horizontal")); break;
    case MouseControl::RmbVert: setWindowTitle(tr("Korrin Edit Control : RMB Vertical")); break;
    default: setWindowTitle(tr("Korrin Edit Control : Single")); break;
    }

    HxKorrinControlForm form(this, QStringLiteral("KorrinSingleControl"));
    const bool nodeKind = d->kind == BasePntData::NodePnt;

    QGroupBox *pointGroup = form.addGroup(QStringLiteral("PointGB"), tr("Point : "));
    form.addCaption(0, QStringLiteral("PointNameLbl"), tr("Name :"));
    form.addField(0, QStringLiteral("PointNameValueLbl"), new QLabel(point ? point->getLabel() : QString()), false);
    form.addCaption(1, QStringLiteral("PointTypeLbl"), tr("Type :"));
    const QString typeText = nodeKind ? tr("Node")
                                      : d->kind == BasePntData::PropertyPnt ? tr("Property") : tr("<Unknown>");
    form.addField(1, QStringLiteral("PointTypeValueLbl"), new QLabel(typeText), false);
    // A node point's node is fixed: it is shown with the point.
    d->nodeDropDown = new HxNodeSelectionDropDown(QStringLiteral("HxNode"), false);
    // The drop-down exists for every kind and only its place differs, so the other methods can use
    // it without testing the kind.
    if (nodeKind) {
        form.addCaption(2, QStringLiteral("NodeLbl"), tr("Node :"));
        form.addField(2, QStringLiteral("NodeCmb"), d->nodeDropDown, true);
        d->nodeDropDown->setEnabled(false);
    }
    addWidget(pointGroup, 0);

    QGroupBox *controlGroup = form.addGroup(QStringLiteral("ControlGB"), tr("Control : "));
    // Rows are counted because the node may take the first one: the property is in row 0 for a
    // node point and in row 1 otherwise.
    int row = 0;
    if (!nodeKind) {
        form.addCaption(row, QStringLiteral("NodeLbl"), tr("Node :"));
        form.addField(row, QStringLiteral("NodeCmb"), d->nodeDropDown, true);
        ++row;
    }
    d->propertyDropDown = new HxPropertySelectionDropDown;
    if (nodeKind)
        d->propertyDropDown->setTransformOnly(true);
    else
        d->propertyDropDown->setNumericOnly(true);
    d->propertyDropDown->setPublicOnly(true);
    form.addCaption(row, QStringLiteral("PropertyLbl"), tr("Property :"));
    form.addField(row, QStringLiteral("PropertyCmb"), d->propertyDropDown, true);
    ++row;

    d->labelCombo = new HxComboEdit(nullptr, true, QString());
    form.addCaption(row, QStringLiteral("LabelLbl"), nodeKind ? QString() : tr("Label :"));
    form.addField(row, QStringLiteral("LabelLEdit"), d->labelCombo, true);
    if (nodeKind) {
        d->labelCombo->clear();
        d->labelCombo->addItems(nodeControlKeys(), false);
        d->labelCombo->setReadOnly(true);
    }
    ++row;

    d->directionCombo = new QComboBox;
    // The flag stored with each entry is what setPositive() searches for and isPositive() returns;
    // the text is only for display.
    d->directionCombo->addItem(tr(poseEditorTexts[PositiveText]), true);
    d->directionCombo->addItem(tr(poseEditorTexts[NegativeText]), false);
    form.addCaption(row, QStringLiteral("DirectionLbl"), tr("Direction :"));
    form.addField(row, QStringLiteral("DirectionCmb"), d->directionCombo, true);
    ++row;

    d->sizeSlider = new HxIntSlider(nullptr, QString());
    d->sizeSlider->setShowLabel(false);
    d->sizeSlider->setTextEditable(true);
    d->sizeSlider->setValue(unsetSizeShown);
    form.addCaption(row, QStringLiteral("SizeLbl"), tr("Size :"));
    form.addField(row, QStringLiteral("SizeSldr"), d->sizeSlider, true);
    addWidget(controlGroup, 1);

    // Connected after the setup, so filling the controls does not run the slots. Direction and
    // size need no connection: the accept button does not depend on them, and the getters read
    // them directly.
    connect(d->nodeDropDown, &HxNodeSelectionDropDown::nodeSelectionChanged, this,
            &HxKorrinSingleControlDlg::handleNodeSelectionChanged);
    connect(d->propertyDropDown, &HxPropertySelectionDropDown::propertySelectionChanged, this,
            &HxKorrinSingleControlDlg::handlePropertySelectionChanged);
    connect(d->labelCombo, &HxComboEdit::itemChanged, this, &HxKorrinSingleControlDlg::handleLabelItemChanged);
    connect(d->labelCombo, &HxComboEdit::textChanged, this, &HxKorrinSingleControlDlg::handleLabelTextChanged);

    form.alignCaptions();
    setMinimumSize(QSize(300, 100).expandedTo(minimumSizeHint()));
    // Setting the minimum size has already enlarged the dialog where needed, so this height holds
    // all rows. From here on only the width can change.
    setFixedHeight(height());
    updateOptions();
}

HxKorrinSingleControlDlg::~HxKorrinSingleControlDlg()
{
    delete d;
}

void HxKorrinSingleControlDlg::setNodes(const HxNodeList &nodes)
{
    d->nodeDropDown->setNodes(nodes);
}

void HxKorrinSingleControlDlg::setSelectedNode(HxNode *node)
{
    // Select the node before the property: the node's change is what gives the property drop-down
    // its node, and settle() lets that change arrive first.
    d->nodeDropDown->setSelectedNode(node);
    settle();
}

HxNode *HxKorrinSingleControlDlg::getSelectedNode() const
{
    return d->nodeDropDown->getSelectedNode();
}

void HxKorrinSingleControlDlg::setSelectedProperty(HxProperty *property)
{
    d->propertyDropDown->setSelectedProperty(property);
    settle();
}

HxNumericProperty *HxKorrinSingleControlDlg::getSelectedProperty() const
{
    // Null when nothing is selected and also when the selected property is not numeric.
    return qobject_cast<HxNumericProperty *>(d->propertyDropDown->getSelectedProperty());
}

void HxKorrinSingleControlDlg::setLabel(const QString &label)
{
    // On a node point a property change replaces this text with the property's label, so a label
    // that should last has to be set after the property.
    d->labelCombo->setText(label);
}

QString HxKorrinSingleControlDlg::getLabel() const
{
    return d->labelCombo->getText();
}

void HxKorrinSingleControlDlg::setPositive(bool positive)
{
    const int index = d->directionCombo->findData(positive);
    if (index >= 0)
        d->directionCombo->setCurrentIndex(index);
}

bool HxKorrinSingleControlDlg::isPositive() const
{
    return d->directionCombo->currentData().toBool();
}

void HxKorrinSingleControlDlg::setSize(int size)
{
    // On a node or property point -1 shows as 300, and getSize() turns it back: setSize(-1) reads
    // back as -1, and 250 stays 250.
    d->sizeSlider->setValue(d->sizeDefaulted() && size == -1 ? unsetSizeShown : size);
}

int HxKorrinSingleControlDlg::getSize() const
{
    const int size = d->sizeSlider->getValue();
    return d->sizeDefaulted() && size == unsetSizeShown ? -1 : size;
}

void HxKorrinSingleControlDlg::handleNodeSelectionChanged()
{
    // The internal name is remembered before the drop-down changes its node. A numeric property of
    // that name on the new node is then selected again, so the user's choice carries over where it
    // can.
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
    // A property point can be accepted only with a property selected, and changing the node may
    // have altered that.
    updateOptions();
}

void HxKorrinSingleControlDlg::handlePropertySelectionChanged()
{
    // The label is being applied by handleLabelItemChanged(), which updates the accept button
    // itself when it is done.
    if (d->updatingProperty)
        return;
    // Only a node point's label is tied to its property; on other kinds the label is the user's
    // own text and is left alone.
    if (d->kind == BasePntData::NodePnt) {
        HxProperty *property = d->propertyDropDown->getSelectedProperty();
        d->labelCombo->setText(property ? property->getLabel() : QString());
    }
    updateOptions();
}

void HxKorrinSingleControlDlg::handleLabelItemChanged(const QString &label)
{
    if (d->kind == BasePntData::NodePnt) {
        // The cast holds because kind was read from this very point; NodePnt also implies that the
        // point is not null.
        auto *point = static_cast<NodePntData *>(d->point);
        HxProperty *property = point->findProperty(label);
        HxNode *node = d->nodeDropDown->getSelectedNode();
        d->updatingProperty = true;
        // The property has to be displayed on the node shown above. A separator or a key without
        // such a property clears the selection.
        if (node && property && HxPropertyHelper::getDisplayNode(property) == node)
            d->propertyDropDown->setSelectedProperty(property);
        else
            d->propertyDropDown->clearPropertySelection();
        // Delivers the property's change while updatingProperty still blocks it, and only then
        // writes the label, so the picked text is what remains.
        settle();
        d->labelCombo->setText(label);
        d->updatingProperty = false;
    }
    updateOptions();
}

void HxKorrinSingleControlDlg::handleLabelTextChanged(const QString &)
{
    updateOptions();
}

void HxKorrinSingleControlDlg::updateOptions()
{
    // A node point needs a label and a property point a numeric property. Any other kind, a
    // missing point included, leaves the button disabled.
    bool enabled = false;
    if (d->kind == BasePntData::NodePnt)
        enabled = !d->labelCombo->getText().isEmpty();
    else if (d->kind == BasePntData::PropertyPnt)
        enabled = getSelectedProperty() != nullptr;
    setAcceptButtonEnabled(enabled);
}
