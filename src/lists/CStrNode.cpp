/*
 * Hands the node's record data to the string transfer of CUtilStr.
 */
#include "lists/CStrNode.h"

#include "io/CTvIStream.h"
#include "io/CTvOStream.h"

CStrNode::CStrNode() {
    mTypeCode = kNodeTypeStr;
}

CStrNode::CStrNode(const char* text) : CUtilStr(text) {
    mTypeCode = kNodeTypeStr;
}

nodeClass* CStrNode::Make(nodeClass* parent) {
    auto* node = new CStrNode;
    if (parent)
        parent->AppendChild(node);
    return node;
}

void CStrNode::WriteData(CTvOStream* stream) {
    WriteTo(stream);
}

void CStrNode::ReadData(CTvIStream* stream) {
    ReadFrom(stream);
    // ReadFrom keeps the old text when the length fails and pads with zeros when bytes run short;
    // neither may remain.
    if (!stream->NoErr())
        Wipe();
}
