// The template picture: construction, the fitted picture, painting, point
// icons, tool tips and hit testing.

#include "selector/hxkorrinselectorwidget_p.h"

#include "korrin.h"
#include "korrinpane.h"
#include "templates/templatekeys.h"
#include "templates/templatesetdata.h"
#include "templates/templatesuitedata.h"

#include <hxapp.h>
#include <hxdynamictooltips.h>
#include <hximagemgr.h>
#include <hxscene.h>
#include <hxstyle.h>

#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionButton>

#include <cmath>

using namespace KorrinSelector;

namespace {

// The template size assumed while no template (or no usable size) is known;
// also the widget's minimum size.
constexpr int FallbackWidth = 200;
constexpr int FallbackHeight = 300;

const QStyle::StandardPixmap iconIds[] = {
    HxStyle::SP_TemplatePoint, HxStyle::SP_NodePoint,  HxStyle::SP_PinnedPoint,
    HxStyle::SP_PinnedDragPoint, HxStyle::SP_GroupPoint, HxStyle::SP_PropertyPoint,
};

QSize usableSize(int w, int h, const QSize &fallback)
{
    return (w > 0 && h > 0) ? QSize(w, h) : fallback;
}

} // namespace

HxKorrinSelectorWidget::HxKorrinSelectorWidget(const QString &setName, const QString &tplLabel, QWidget *parent)
    : QFrame(parent), d(new Private)
{
    setObjectName(QStringLiteral("PointSelectorWgt"));
    d->toolTips = new HxDynamicToolTips(this);

    initIcons();
    setTemplate(setName, tplLabel, false);

    // Input, focus and scene-load handling do not depend on the first
    // template: a missing default picture must not leave the widget deaf
    // for the session.
    setFigure(nullptr);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setLineWidth(1);
    setMidLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking, true);
    if (hxScene) {
        connect(hxScene, &HxScene::sceneLoadStarting, this, &HxKorrinSelectorWidget::blockRefresh);
        connect(hxScene, &HxScene::sceneLoaded, this, &HxKorrinSelectorWidget::unblockRefresh);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &HxKorrinSelectorWidget::handleCustomContextMenuRequested);

    if (!selectorWidgetInstance)
        selectorWidgetInstance = this;
}

HxKorrinSelectorWidget::~HxKorrinSelectorWidget()
{
    // Cleared first: deleting the child reaches event() with ChildRemoved.
    HxDynamicToolTips *toolTips = d->toolTips;
    d->toolTips = nullptr;
    delete toolTips;
    delete d;
    d = nullptr;
    if (selectorWidgetInstance == this)
        selectorWidgetInstance = nullptr;
}

QSize HxKorrinSelectorWidget::minimumSizeHint() const
{
    return QSize(FallbackWidth, FallbackHeight);
}

bool HxKorrinSelectorWidget::getEditMode() const
{
    return d->editMode;
}

void HxKorrinSelectorWidget::setEditMode(bool onOff)
{
    if (d->editMode == onOff)
        return;
    d->editMode = onOff;
    update();
}

TemplateData *HxKorrinSelectorWidget::getTemplate() const
{
    return d->templateData.get();
}

HxSkeleton *HxKorrinSelectorWidget::getFigure() const
{
    return d->boundSkeleton.data();
}

QPoint HxKorrinSelectorWidget::pictureOffset() const
{
    fitImage();
    return d->pictureOffset;
}

QPointF HxKorrinSelectorWidget::pictureScale() const
{
    fitImage();
    return QPointF(d->scaleX, d->scaleY);
}

bool HxKorrinSelectorWidget::isDragging() const
{
    return d->dragging;
}

// Icons

QPixmap HxKorrinSelectorWidget::getIcon(int id) const
{
    QStyle *s = hxApp && hxApp->getStyle() ? static_cast<QStyle *>(hxApp->getStyle()) : style();
    return s->standardPixmap(QStyle::StandardPixmap(id), nullptr, nullptr);
}

QPixmap HxKorrinSelectorWidget::getButtonStateIcon(int id) const
{
    QStyle *s = hxApp && hxApp->getStyle() ? static_cast<QStyle *>(hxApp->getStyle()) : style();
    QStyleOptionButton option;
    option.initFrom(this);
    option.state = QStyle::State_On;
    option.features = QStyleOptionButton::DefaultButton;
    return s->standardPixmap(QStyle::StandardPixmap(id), &option, nullptr);
}

void HxKorrinSelectorWidget::initIcons()
{
    for (int k = 0; k < Private::IconCount; ++k) {
        if (d->iconsOn[k].isNull())
            d->iconsOn[k] = getButtonStateIcon(iconIds[k]);
        if (d->icons[k].isNull())
            d->icons[k] = getIcon(iconIds[k]);
    }
}

// The plain icon whose size places a point of this kind; pinned node points
// share the node icon's size.
const QPixmap &HxKorrinSelectorWidget::pointIcon(const BasePntData *point) const
{
    switch (point->getType()) {
    case BasePntData::TemplatePnt:
        return d->icons[Private::TemplateIcon];
    case BasePntData::NodeGroupPnt:
        return d->icons[Private::GroupIcon];
    case BasePntData::PropertyPnt:
        return d->icons[Private::PropertyIcon];
    default:
        return d->icons[Private::NodeIcon];
    }
}

QRect HxKorrinSelectorWidget::pointRect(const BasePntData *point) const
{
    if (!point)
        return QRect();
    const QSize size = pointIcon(point).size();
    const int x = int(point->position.x() * d->scaleX) + d->pictureOffset.x() - size.width() / 2;
    const int y = int(point->position.y() * d->scaleY) + d->pictureOffset.y() - size.height() / 2;
    return QRect(QPoint(x, y), size);
}

// Template and picture

bool HxKorrinSelectorWidget::setTemplate(const QString &setName, const QString &tplLabel, bool skipBackground)
{
    updateToolTips(false);
    TemplateSuiteData *suite = posePaneInstance ? posePaneInstance->getTemplateSuite() : nullptr;
    TemplateSetData *set = suite && !setName.isEmpty() ? suite->findTemplateSet(setName) : nullptr;
    if (!set)
        return showTemplate(nullptr, skipBackground);
    return showTemplate(tplLabel.isEmpty() ? nullptr : set->findTemplateByLabel(tplLabel), skipBackground);
}

bool HxKorrinSelectorWidget::showTemplate(TemplateData *templateData, bool skipBackground)
{
    updateToolTips(false);
    d->templateData.reset(templateData);
    // Points already read may hold edits not yet saved: reading the file
    // again would drop them.
    if (templateData && (templateData->pointsLoaded || templateData->load(skipBackground))) {
        const bool shown = loadTemplateImage();
        updateLayout();
        return shown;
    }
    // A picture belongs to its template: never show the last template's
    // picture under another template.
    d->backgroundPicture = QPixmap();
    d->scaledPicture = QPixmap();
    updateLayout();
    return false;
}

bool HxKorrinSelectorWidget::loadTemplateImage()
{
    TemplateData *tpl = d->templateData.get();
    QPixmap picture;
    if (tpl && !tpl->bgFile.isEmpty() && QFileInfo::exists(tpl->bgFile)) {
        QImage image;
        QString reason;
        if (HxImageMgr::loadImage(tpl->bgFile, &image, &reason))
            picture = QPixmap::fromImage(image);
        else
            KORRIN_WARNING(QStringLiteral("cannot show the picture %1: %2").arg(tpl->bgFile, reason));
    }
    d->backgroundPicture = picture;
    d->scaledPicture = QPixmap();
    if (picture.isNull())
        return false;
    if ((tpl->width == -1 || tpl->height == -1) && picture.width() > 0 && picture.height() > 0) {
        tpl->width = picture.width();
        tpl->height = picture.height();
    }
    update();
    return true;
}

// Shrinks the picture to the widget keeping its aspect ratio, never
// enlarging it, and centres it. Sizes that are unknown or not positive fall
// back (template to picture to the default size) so the fit never divides
// by zero and points never land at a negative scale.
void HxKorrinSelectorWidget::fitImage() const
{
    const TemplateData *tpl = d->templateData.get();
    const QSize fallback(FallbackWidth, FallbackHeight);
    const QSize picture = d->backgroundPicture.isNull()
                              ? QSize()
                              : usableSize(d->backgroundPicture.width(), d->backgroundPicture.height(), QSize());
    QSize t = fallback;
    if (tpl)
        t = usableSize(tpl->width, tpl->height, picture.isValid() ? picture : fallback);
    const QSize i = picture.isValid() ? picture : t;
    const int aw = width();
    const int ah = height();

    int sw;
    int sh;
    if (ah > i.height()) {
        if (i.width() <= aw) {
            sw = i.width();
            sh = i.height();
        } else {
            sw = aw;
            sh = int(float(aw) / float(i.width()) * float(i.height()));
        }
    } else {
        const int w = int(float(ah) / float(i.height()) * float(i.width()));
        if (w <= aw) {
            sw = w;
            sh = ah;
        } else {
            sw = aw;
            sh = int(float(aw) / float(i.width()) * float(i.height()));
        }
    }
    sw = qMax(sw, 1);
    sh = qMax(sh, 1);

    d->fittedSize = QSize(sw, sh);
    d->pictureOffset = QPoint(int(std::abs(double(sw - aw)) * 0.5), int(std::abs(double(sh - ah)) * 0.5));
    d->scaleX = double(float(sw) / float(t.width()));
    d->scaleY = double(float(sh) / float(t.height()));
}

// The size the fit measures template pixels in, which bounds where a point
// can be placed: the template's own size, else (still unknown) the picture's
// or the default size, so the position boxes never collapse to 0..0.
QSize HxKorrinSelectorWidget::pointLimits() const
{
    const TemplateData *tpl = d->templateData.get();
    if (!tpl)
        return QSize();
    const QSize picture = d->backgroundPicture.isNull()
                              ? QSize()
                              : usableSize(d->backgroundPicture.width(), d->backgroundPicture.height(), QSize());
    return usableSize(tpl->width, tpl->height,
                      picture.isValid() ? picture : QSize(FallbackWidth, FallbackHeight));
}

void HxKorrinSelectorWidget::updateLayout()
{
    fitImage();
    update();
}

// Painting

void HxKorrinSelectorWidget::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    QPainter painter(this);
    drawTemplate(painter);
}

void HxKorrinSelectorWidget::drawTemplate(QPainter &painter)
{
    painter.save();
    fitImage();
    if (!d->backgroundPicture.isNull()) {
        if (d->scaledPicture.size() != d->fittedSize)
            d->scaledPicture = d->backgroundPicture.scaled(d->fittedSize, Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation);
        painter.drawPixmap(d->pictureOffset, d->scaledPicture);
    }

    const TemplateData *tpl = d->templateData.get();
    if (d->boundSkeleton && tpl) {
        const bool edit = d->editMode;
        const BasePntData *current = d->currentPoint.get();
        auto draw = [&](const BasePntData *p, int kind, bool highlighted) {
            const QPixmap &icon = highlighted ? d->iconsOn[kind] : d->icons[kind];
            if (!icon.isNull())
                painter.drawPixmap(pointRect(p).topLeft(), icon);
        };

        for (const auto &p : tpl->templatePoints) {
            if (edit || p->targetLabel != tkey(TemplateKeys::NoneTarget))
                draw(p.get(), Private::TemplateIcon, p->hovered);
        }
        for (const auto &p : tpl->nodePoints) {
            if (!edit && !p->node)
                continue;
            int kind = Private::NodeIcon;
            if (p->pinned)
                kind = d->dragging ? Private::PinnedDragIcon : Private::PinnedIcon;
            draw(p.get(), kind, p->hovered || current == static_cast<const BasePntData *>(p.get()));
        }
        for (const auto &p : tpl->nodeGroupPoints) {
            bool shown = edit;
            for (int m = 0; !shown && m < p->members.size(); ++m)
                shown = !p->members.at(m)->node.isNull();
            if (shown)
                draw(p.get(), Private::GroupIcon, p->hovered || current == p.get());
        }
        for (const auto &p : tpl->propertyPoints) {
            bool shown = edit;
            for (int m = 0; !shown && m < MouseControl::Count; ++m)
                shown = !p->controls[m].property.isNull();
            if (shown)
                draw(p.get(), Private::PropertyIcon, p->hovered || current == p.get());
        }
    }
    painter.restore();
}

void HxKorrinSelectorWidget::resizeEvent(QResizeEvent *e)
{
    updateToolTips(false);
    fitImage();
    updateToolTips(true);
    QWidget::resizeEvent(e);
}

// Tool tips

void HxKorrinSelectorWidget::updateToolTips(bool on)
{
    setToolTip(QString());
    const TemplateData *tpl = d->templateData.get();
    if (!on || !tpl) {
        d->toolTips->clear();
        return;
    }
    fitImage();
    auto apply = [this](const BasePntData *p, bool wanted) {
        if (wanted)
            d->toolTips->add(pointRect(p), p->getLabel());
        else
            d->toolTips->remove(pointRect(p));
    };
    for (const auto &p : tpl->templatePoints)
        apply(p.get(), p->targetLabel != tkey(TemplateKeys::NoneTarget));
    for (const auto &p : tpl->nodePoints)
        apply(p.get(), !p->node.isNull());
    for (const auto &p : tpl->nodeGroupPoints)
        apply(p.get(), !p->members.isEmpty());
    for (const auto &p : tpl->propertyPoints)
        apply(p.get(), !p->control(MouseControl::LmbHoriz).property.isNull());
}

// Hit testing

BasePntData *HxKorrinSelectorWidget::findDataPntAt(const QPoint &pos) const
{
    fitImage();
    BasePntData *hit = nullptr;
    forEachPoint(d->templateData.get(), [&](BasePntData *p) {
        if (pointRect(p).contains(pos))
            hit = p;
        return !hit;
    });
    return hit;
}

BasePntData *HxKorrinSelectorWidget::findDataPnt(int type, const QString &label) const
{
    const TemplateData *tpl = d->templateData.get();
    if (!tpl || label.isEmpty())
        return nullptr;
    auto find = [&label](const auto &list) -> BasePntData * {
        for (const auto &p : list)
            if (p->getLabel() == label)
                return p.get();
        return nullptr;
    };
    switch (type) {
    case BasePntData::TemplatePnt:
        return find(tpl->templatePoints);
    case BasePntData::NodePnt:
        return find(tpl->nodePoints);
    case BasePntData::NodeGroupPnt:
        return find(tpl->nodeGroupPoints);
    case BasePntData::PropertyPnt:
        return find(tpl->propertyPoints);
    default:
        return nullptr;
    }
}

// Scene loading

void HxKorrinSelectorWidget::blockRefresh()
{
    d->refreshBlocked = true;
}
