#pragma once

// Qt 5.15's JSON parser loses a little memory on objects with a repeated
// member name (outside our code, found by the JSON fuzz targets). Only that
// leak is suppressed, by its frame: everything allocated below
// QJsonDocument::fromJson, which calls none of our code. Qt's own frames have
// no frame pointers, so the stacks are taken by the slow unwinder, without
// which they end inside QtCore before reaching that frame.
// Include this once, in a fuzz target's main file.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:QJsonDocument::fromJson\n";
}

extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
