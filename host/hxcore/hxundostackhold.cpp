/*
 * Opens a hold in the constructor and passes the stack one outcome for it: accepted, cancelled or
 * abandoned by the destructor.
 */
#include "hxundostackhold.h"

#include "hxundostack.h"

HxUndoStackHold::HxUndoStackHold() : m_stack(HxUndoStack::instance())
{
    m_stack->openHold(this);
}

HxUndoStackHold::~HxUndoStackHold()
{
    if (m_open && m_stack)
        m_stack->abandonHold(this);
}

HxUndoStack *HxUndoStackHold::getStack() const
{
    return m_stack.data();
}

void HxUndoStackHold::accept(const QString &caption)
{
    if (!m_open)
        return;
    // Cleared first, so a repeated accept, a later cancel or the destructor does nothing.
    m_open = false;
    if (m_stack)
        m_stack->acceptHold(this, caption);
}

void HxUndoStackHold::cancel()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_stack)
        m_stack->cancelHold(this);
}
