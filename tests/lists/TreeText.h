#pragma once

#include <string>

class nodeClass;

// Outlines written as text, to build fixtures and read results at a glance: "A(A1 *A2) B" is
// root children A and B, A with children A1 and A2, A2 carrying the selected mark. Names are
// CStrNode texts; a node of another class shows as '#'.
void BuildTree(nodeClass* root, const char* text);
std::string DumpTree(nodeClass* root);

// Every link, child count and valid cached count below root checked against the others; empty
// when the tree is sound, else what is wrong first.
std::string CheckTree(nodeClass* root);
