/*
 * Gives every call an item can receive a neutral default, so a subclass overrides just the ones it
 * needs.
 */
#include "hxassetjsonitem.h"

// The file is held as a plain pointer and never deleted here, so it must stay alive as long as
// anyone uses getFile().
HxAssetJsonItem::HxAssetJsonItem(HxAssetFile *file) : m_file(file) {}

HxAssetJsonItem::~HxAssetJsonItem() = default;

bool HxAssetJsonItem::startMemberObject(const QString &) { return false; }
bool HxAssetJsonItem::startMemberArray(const QString &) { return false; }
bool HxAssetJsonItem::startObject() { return false; }
bool HxAssetJsonItem::startArray() { return false; }
bool HxAssetJsonItem::finishObject() { return true; }
bool HxAssetJsonItem::finishArray() { return true; }

bool HxAssetJsonItem::addMember(const QString &, bool) { return true; }
bool HxAssetJsonItem::addMember(const QString &, double) { return true; }
bool HxAssetJsonItem::addMember(const QString &, const QString &) { return true; }
bool HxAssetJsonItem::addMemberNull(const QString &) { return true; }
bool HxAssetJsonItem::addItem(bool) { return true; }
bool HxAssetJsonItem::addItem(double) { return true; }
bool HxAssetJsonItem::addItem(const QString &) { return true; }
bool HxAssetJsonItem::addItemNull() { return true; }

// Both kinds are denied, so a class derived directly from this one must override one of them to be
// handed content.
bool HxAssetJsonItem::isObject() const { return false; }
bool HxAssetJsonItem::isArray() const { return false; }

void HxAssetJsonItem::skipObject() {}
void HxAssetJsonItem::skipArray() {}
