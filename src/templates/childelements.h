#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtXml/QDomElement>

// The first child element of each name of one element, found in a single
// pass. Readers that take many values from one element look them up here
// instead of walking the children once per value. The rules are those of
// TemplateIOBase::readTextElement: a value is the first child of the first
// element of the name when that child is a text node.
class ChildElements
{
public:
    explicit ChildElements(const QDomNode &parent);

    QDomElement element(const QString &tag) const { return m_first.value(tag); }
    // Sets text and returns true when the element has a value.
    bool text(const QString &tag, QString &text) const;
    // Sets value and returns true when the element's value is a base-10
    // integer.
    bool number(const QString &tag, int &value) const;

private:
    QHash<QString, QDomElement> m_first;
};
