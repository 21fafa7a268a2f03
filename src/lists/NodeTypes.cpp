/*
 * Keeps a linear table from type code to factory, which must hold a code before
 * nodeClass::ReadBody meets it in a stream, since an unknown code makes MakeNode return null and
 * the read fail as corrupt.
 */
#include "lists/CStrNode.h"
#include "lists/nodeClass.h"

namespace {

struct NodeType {
    int32_t code;
    NodeFactory factory;
};

NodeType gTypes[kMaxNodeTypes];
int32_t gTypeCount = 0;

} // namespace

bool RegisterNodeType(int32_t typeCode, NodeFactory factory) {
    if (typeCode < 1 || typeCode > 255 || !factory)
        return false;
    // Comes before the check for room, so repeating a registration still succeeds when the table
    // is full.
    for (int32_t i = 0; i < gTypeCount; ++i) {
        if (gTypes[i].code == typeCode)
            return gTypes[i].factory == factory;
    }
    if (gTypeCount >= kMaxNodeTypes)
        return false;
    gTypes[gTypeCount++] = {typeCode, factory};
    return true;
}

nodeClass* MakeNode(int32_t typeCode, nodeClass* parent) {
    for (int32_t i = 0; i < gTypeCount; ++i) {
        if (gTypes[i].code == typeCode)
            return gTypes[i].factory(parent);
    }
    return nullptr;
}

namespace {

nodeClass* MakePlainNode(nodeClass* parent) {
    auto* node = new nodeClass;
    if (parent)
        parent->AppendChild(node);
    return node;
}

} // namespace

void RegisterStandardNodeTypes() {
    RegisterNodeType(kNodeTypePlain, MakePlainNode);
    RegisterNodeType(kNodeTypeStr, CStrNode::Make);
}
