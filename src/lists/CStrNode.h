#pragma once

#include "lists/nodeClass.h"
#include "util/CUtilStr.h"

// An outline row that carries a text: the node is also the string.
//
// Its record's data is the text as CUtilStr::WriteTo writes it (a 32-bit little-endian length,
// then the bytes), after the 0 that ends its children. A text that does not arrive whole when the
// record is read back is left empty rather than holding bytes the stream never delivered.
class CStrNode : public nodeClass, public CUtilStr {
public:
    CStrNode();
    explicit CStrNode(const char* text);

    // The registry's factory for kNodeTypeStr: a new empty CStrNode as the last child of parent.
    static nodeClass* Make(nodeClass* parent);

protected:
    void WriteData(CTvOStream* stream) override;
    void ReadData(CTvIStream* stream) override;
};
