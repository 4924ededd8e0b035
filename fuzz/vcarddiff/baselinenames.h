#pragma once
// The baseline's names, apart from the current ones: every class and namespace
// of its reader and merge gets a name of its own.
#define VCardReader BaselineVCardReader
#define vcardfields baselinevcardfields
#define vcardmerge baselinevcardmerge
#define vcardkeptline baselinevcardkeptline
#define vcardsplice baselinevcardsplice
