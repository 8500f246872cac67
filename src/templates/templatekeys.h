#pragma once

#include <QtCore/QString>

// The texts that name everything in the data files: element names, value
// words, node-control keys, folder markers and extensions. Everything that
// reads, writes or compares one of them takes it from here.
class TemplateKeys
{
public:
    enum Key {
        KorrinFolder,         // "/Korrin/"
        SetsFolder,           // "/Sets/"
        NoneTarget,           // "--None--"
        EncipheredExtension,  // "qpe"
        PlainExtension,       // "qpf"
        Name,
        Label,
        File,
        Width,
        Height,
        TemplateSuite,
        Title,
        DefaultSet,
        DefaultLabel,
        TemplateSets,
        TemplateSet,
        DynamicsFile,
        Geometries,
        Templates,
        Template,
        TemplateFile,
        Version,
        BgFile,
        X,
        Y,
        LmbHorizLabel, LmbHorizNode, LmbHorizProp, LmbHorizSign, LmbHorizSize,
        LmbVertLabel, LmbVertNode, LmbVertProp, LmbVertSign, LmbVertSize,
        RmbHorizLabel, RmbHorizNode, RmbHorizProp, RmbHorizSign, RmbHorizSize,
        RmbVertLabel, RmbVertNode, RmbVertProp, RmbVertSign, RmbVertSize,
        NodeLabel,
        PropName,             // in the table, used by no format
        TemplatePoints,
        TplData,
        TplLabel,
        NodePoints,
        NodeData,
        NodeGroupPoints,
        GroupData,
        GroupMembers,
        PropertyPoints,
        PropData,
        PosWord,
        NegWord,
        TrueWord,
        FalseWord,            // in the table, used by no format
        XRot, YRot, ZRot, FirstRot, SecondRot, ThirdRot,
        XTran, YTran, ZTran, FirstTran, SecondTran, ThirdTran,
        XScale, YScale, ZScale, FirstScale, SecondScale, ThirdScale, Scale,
        ControlSeparator,     // "-" between the groups of node-control lists
        TplSet,
        Geometry,
        XPos,
        YPos,
        BoneData,
        BoneName,
        PrimMap,
        PrimMapDir,
        ScndMap,
        ScndMapDir,
        TertMap,
        TertMapDir,
        JumpTab,
        HandlerName,
        PosRotate,
        MorphData,
        MorphName,
        KeyCount
    };

    // The fields of one mouse control, in the order of their entries.
    enum ControlField { ControlLabel, ControlNode, ControlProp, ControlSign, ControlSize };

    static const QString &text(Key key);
    // The entry of one field of a mouse control; control is 1 to 4 in the
    // order left-horizontal, left-vertical, right-horizontal, right-vertical.
    static const QString &controlText(int control, ControlField field);
    static constexpr int count() { return KeyCount; }
    static bool isNodeControlKey(const QString &name);

    // Makes the table; the library calls it first thing at load.
    static void ensureCreated();
};

inline const QString &tkey(TemplateKeys::Key key)
{
    return TemplateKeys::text(key);
}
