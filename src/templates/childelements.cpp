/*
 * Indexes an element's children by tag at construction, so that text() needs only a hash lookup
 * and number() parses what text() finds.
 */
#include "childelements.h"

ChildElements::ChildElements(const QDomNode &parent)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        // insert() would replace the stored element, so without this check the last of several
        // equal tags would win.
        if (!m_first.contains(tag))
            m_first.insert(tag, e);
    }
}

bool ChildElements::text(const QString &tag, QString &text) const
{
    const auto it = m_first.constFind(tag);
    if (it == m_first.constEnd())
        return false;
    const QDomNode value = it->firstChild();
    if (!value.isText())
        return false;
    text = value.nodeValue();
    return true;
}

bool ChildElements::number(const QString &tag, int &value) const
{
    QString digits;
    if (!text(tag, digits))
        return false;
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    if (ok)
        value = n;
    return ok;
}
