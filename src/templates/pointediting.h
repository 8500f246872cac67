#pragma once

#include <hxnodelist.h>

class HxNode;

// The nodes that the point and control dialogs offer for a node: a skeleton
// followed by all its bones, any other node alone.
HxNodeList getFigureNodes(HxNode *node);
