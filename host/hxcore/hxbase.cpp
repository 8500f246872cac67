#include "hxbase.h"

HxBase::HxBase(QObject *parent) : QObject(parent) {}

HxBase::~HxBase() = default;

void HxBase::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged(name);
}

void HxBase::startLoad(HxInFile &) {}

bool HxBase::loadSection(HxInFile &, int)
{
    // The file reader moves past whatever a section handler leaves unread.
    return true;
}

void HxBase::finishLoad(HxInFile &) {}

void HxBase::postLoadFile(HxInFile &) {}

void HxBase::save(HxOutFile &) const {}
