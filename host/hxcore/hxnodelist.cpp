/*
 * Walks a fixed list of nodes through guarded pointers, stepping over entries that have become
 * null.
 */
#include "hxnodelist.h"

#include "hxnode.h"

HxNodeListIterator::HxNodeListIterator(const HxNodeList &nodes)
{
    m_items.reserve(nodes.size());
    for (HxNode *n : nodes)
        m_items.append(n);
}

// Looks ahead without moving m_index, so calling it twice skips nothing.
bool HxNodeListIterator::hasNext() const
{
    for (int i = m_index; i < m_items.size(); ++i) {
        if (m_items.at(i))
            return true;
    }
    return false;
}

HxNode *HxNodeListIterator::next()
{
    while (m_index < m_items.size()) {
        HxNode *n = m_items.at(m_index++).data();
        if (n)
            return n;
    }
    return nullptr;
}
