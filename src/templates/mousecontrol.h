#pragma once

// The four mouse controls of a point, numbered as the data files and the
// point lists number them. Control m is entry m - 1 of every four-entry field.
struct MouseControl
{
    enum Control {
        LmbHoriz = 1,
        LmbVert = 2,
        RmbHoriz = 3,
        RmbVert = 4
    };

    static constexpr int Count = 4;

    static constexpr bool isValid(int control) { return control >= LmbHoriz && control <= RmbVert; }
    // Controls 1 and 3 follow horizontal mouse movement, 2 and 4 vertical.
    static constexpr bool isHorizontal(int control) { return control == LmbHoriz || control == RmbHoriz; }
};
