#pragma once

// Qt 5.15's JSON parser loses a little memory on objects with a repeated
// member name (outside our code, found by the JSON fuzz targets). Only that
// leak is let through: what QJsonDocument::fromJson allocates while it runs
// is not leak-checked, and everything else, ours included, is.
//
// A suppression by that frame does not do it: Qt's frames carry no frame
// pointers and its parser recurses three frames per level, so the stack of
// an allocation in a deeply nested document ends inside QtCore long before
// it reaches fromJson. Instead the executable defines fromJson itself (the
// readers in hxcore reach it through the dynamic linker, which takes the
// executable's definition first) and runs Qt's own with leak checking off.
// Include this once, in a fuzz target's main file.

#include <QtCore/QJsonDocument>

#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <dlfcn.h>

QJsonDocument QJsonDocument::fromJson(const QByteArray &json, QJsonParseError *error)
{
    using Parse = QJsonDocument (*)(const QByteArray &, QJsonParseError *);
    static const Parse qtParse = [] {
        void *found = dlsym(RTLD_NEXT, "_ZN13QJsonDocument8fromJsonERK10QByteArrayP15QJsonParseError");
        if (!found)
            std::abort();
        return reinterpret_cast<Parse>(found);
    }();
    __lsan::ScopedDisabler notChecked;
    return qtParse(json, error);
}
