#pragma once

// Qt 5.15's JSON parser loses a little memory on objects with a repeated
// member name (outside our code, found by the JSON fuzz targets). Its frames
// carry no names in a release build of Qt, so the suppression names the
// library: a leak of an object our code makes still shows, by its own frames.
// Include this once, in a fuzz target's main file.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}
