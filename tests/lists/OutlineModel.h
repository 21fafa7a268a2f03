#pragma once

#include "lists/CStrNode.h"
#include "lists/XList.h"
#include "util/ListClipboard.h"

// A small concrete outline model, as an application would write one: its rows are CStrNodes and
// their texts are what a view shows. It copies the texts of the selected rows into the clipboard,
// can clear its selected rows, and pastes texts as new rows after the last selected row (or at the
// end), selected.
class OutlineModel : public XList {
public:
    bool ItemText(int32_t item, CUtilStr* out) override {
        auto* node = dynamic_cast<CStrNode*>(NodeAt(item));
        if (!node)
            return false;
        out->Append(static_cast<CUtilStr*>(node));
        return true;
    }

    bool CanClear() override { return FirstSelected() > 0; }
    bool CanPaste(ListClipboard* clip) override { return clip && clip->mStrs.mList.Count() > 0; }

    void Copy(ListClipboard* clip) override {
        if (!clip)
            return;
        clip->Empty();
        int32_t count = Count();
        for (int32_t i = 1; i <= count; ++i) {
            if (!IsSelected(i))
                continue;
            auto* text = new CUtilStr;
            ItemText(i, text);
            clip->mStrs.mList.Add(text);
        }
    }

    void Paste(ListClipboard* clip) override {
        if (!CanPaste(clip))
            return;
        int32_t last = LastSelected();
        SelectAll(false);
        nodeClass* after = NodeAt(last);
        for (int32_t i = 1; auto* text = static_cast<CUtilStr*>(clip->mStrs.mList.Fetch(i)); ++i) {
            auto* row = new CStrNode;
            row->Assign(*text);
            row->SetMarked(true);
            if (after)
                row->InsertAfter(after);
            else
                AppendChild(row);
            after = row;
        }
    }
};
