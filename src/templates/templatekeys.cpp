/*
 * Builds one table of fixed texts and hands out references into it by enum value. A text's
 * position in the table is its Key, so the lists here and the enum in the header must change
 * together. The table is made on first use, or earlier through ensureCreated(), and is not changed
 * afterwards, so returned references stay valid until static destruction.
 */
#include "templatekeys.h"

#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace {

QVector<QString> makeTable()
{
    static const char *const plain[] = {
        "/Korrin/", "/Sets/", "--None--", "qpe", "qpf",
        "name", "label", "file", "width", "height", "template_suite", "title", "default_set",
        "default_label", "template_sets", "template_set", "dynamics_file", "geometries", "templates",
        "template", "template_file", "version", "bg_file", "x", "y"};
    static const char *const prefixes[] = {"lmb_horiz", "lmb_vert", "rmb_horiz", "rmb_vert"};
    static const char *const suffixes[] = {"_label", "_node", "_prop", "_sign", "_size"};
    static const char *const rest[] = {
        "node_label", "prop_name", "template_points", "tpl_data", "tpl_label", "node_points", "node_data",
        "node_group_points", "group_data", "group_members", "property_points", "prop_data",
        "pos", "neg", "true", "false",
        "xRot", "yRot", "zRot", "firstRot", "secondRot", "thirdRot",
        "xTran", "yTran", "zTran", "firstTran", "secondTran", "thirdTran",
        "xScale", "yScale", "zScale", "firstScale", "secondScale", "thirdScale", "scale",
        "-",
        "tplset", "geometry", "xpos", "ypos", "bone_data", "bone_name", "prim_map", "prim_map_dir",
        "scnd_map", "scnd_map_dir", "tert_map", "tert_map_dir", "jump_tab", "handler_name", "pos_rotate",
        "morph_data", "morph_name"};

    QVector<QString> table;
    table.reserve(TemplateKeys::KeyCount);
    for (const char *s : plain)
        table.append(QString::fromLatin1(s));
    // Prefix outside and suffix inside gives four runs of five, the layout controlText() computes
    // with.
    for (const char *p : prefixes)
        for (const char *s : suffixes)
            table.append(QString::fromLatin1(p) + QString::fromLatin1(s));
    for (const char *s : rest)
        table.append(QString::fromLatin1(s));
    // Compares the number of entries, not their order: two swapped texts would still pass.
    Q_ASSERT(table.size() == TemplateKeys::KeyCount);
    return table;
}

const QVector<QString> &table()
{
    static const QVector<QString> t = makeTable();
    return t;
}

} // namespace

const QString &TemplateKeys::text(Key key)
{
    static const QString empty;
    const QVector<QString> &t = table();
    return key >= 0 && key < t.size() ? t.at(key) : empty;
}

const QString &TemplateKeys::controlText(int control, ControlField field)
{
    static const QString empty;
    if (control < 1 || control > 4 || field < ControlLabel || field > ControlSize)
        return empty;
    // Control 3 with ControlSign gives 25 + 2 * 5 + 3 = 38, which is RmbHorizSign,
    // "rmb_horiz_sign".
    return text(Key(LmbHorizLabel + (control - 1) * 5 + field));
}

bool TemplateKeys::isNodeControlKey(const QString &name)
{
    // Relies on XRot to Scale being contiguous: a key inserted between them counts as a
    // node-control key, while ControlSeparator, right after Scale, does not.
    for (int k = XRot; k <= Scale; ++k) {
        if (name.compare(text(Key(k)), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TemplateKeys::ensureCreated()
{
    table();
}
