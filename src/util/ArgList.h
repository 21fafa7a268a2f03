#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

// One link of an ArgList. mTag is free for whoever builds the chain; nothing in the framework reads
// it. A node deletes its object when it owns it, and the rest of the chain after it.
struct ArgNode {
    int32_t mTag = 0;
    uint8_t mOwnsObject = 0;
    Hashable* mObject = nullptr;
    ArgNode* mNext = nullptr;

    ArgNode() = default;
    ArgNode(const ArgNode&) = delete;
    ArgNode& operator=(const ArgNode&) = delete;
    ~ArgNode();
};

// A chain of argument nodes that owns its nodes.
class ArgList {
public:
    constexpr ArgList() = default;
    ArgList(const ArgList&) = delete;
    ArgList& operator=(const ArgList&) = delete;
    virtual ~ArgList();

    ArgNode* mHead = nullptr;
};

// The four process-wide argument lists, 1 to 4; null for any other number. They are empty, made
// before Main runs and destroyed at exit.
ArgList* SharedArgList(int32_t which);
