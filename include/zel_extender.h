/* The host ABI of a ZEL extender module: the records exchanged with the interpreter,
 * its result callback, and the two exported entry points. Shared by the module, its
 * tests and the grox host program; it holds nothing of the module's own. */
#ifndef ZEL_EXTENDER_H
#define ZEL_EXTENDER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One argument or one result. The module reads integerValue or text according to the
 * function table and writes valueType with one of them; the rest belongs to the host. */
typedef struct ValueRecord {
    unsigned char hostHead[32];
    int32_t integerValue;
    int32_t valueType; /* ZEL_VALUE_INTEGER or ZEL_VALUE_STRING */
    char* text;        /* zero-terminated 8-bit text */
    unsigned char hostTail[8];
} ValueRecord;

/* One script function as the enumeration hands it out. parameterTypes holds 4 bits per
 * parameter, parameter 1 lowest: ZEL_PARAMETER_INTEGER or ZEL_PARAMETER_STRING. */
typedef struct FunctionEntry {
    int32_t id; /* function number; -1 marks the end of the table */
    int32_t kind;
    uint64_t parameterTypes;
    int32_t parameterCount;
    uint16_t nameLength;
    char name[34];
} FunctionEntry;

typedef int32_t (*ResultCallback)(int32_t status, int32_t hostTag, intptr_t hostContext,
                                  ValueRecord* result);

int32_t ZELExtenderQuery(int32_t request, void* data, int32_t count);
int32_t ZELExtender2(intptr_t hostReserved1, intptr_t hostReserved2, int32_t hostTag,
                     int32_t functionNumber, ResultCallback callback, intptr_t hostContext,
                     intptr_t hostReserved7, void* args, uint32_t tableIndex, ValueRecord* result);

typedef int32_t (*ZELExtenderQueryFunction)(int32_t, void*, int32_t);
typedef int32_t (*ZELExtender2Function)(intptr_t, intptr_t, int32_t, int32_t, ResultCallback,
                                        intptr_t, intptr_t, void*, uint32_t, ValueRecord*);

/* ZELExtenderQuery requests */
#define ZEL_QUERY_DISPLAY_NAME 1
#define ZEL_QUERY_INTERFACE_VERSION 2
/* ZELExtender2 actions; script functions are 0 and up */
#define ZEL_INITIALISE (-1)
#define ZEL_ENUMERATE (-2)
#define ZEL_TERMINATE (-3)
/* callback status */
#define ZEL_STATUS_OK 0
#define ZEL_STATUS_ERROR (-1)
/* ValueRecord.valueType */
#define ZEL_VALUE_INTEGER 1
#define ZEL_VALUE_STRING 2
/* FunctionEntry.parameterTypes codes */
#define ZEL_PARAMETER_INTEGER 0
#define ZEL_PARAMETER_STRING 1
#define ZEL_PARAMETER_BITS 4

#ifdef __cplusplus
}

static_assert(sizeof(ValueRecord) == 56, "ValueRecord is 56 bytes");
static_assert(offsetof(ValueRecord, integerValue) == 32, "integerValue at 32");
static_assert(offsetof(ValueRecord, valueType) == 36, "valueType at 36");
static_assert(offsetof(ValueRecord, text) == 40, "text at 40");
static_assert(offsetof(ValueRecord, hostTail) == 48, "host bytes from 48");
static_assert(sizeof(FunctionEntry) == 56, "FunctionEntry is 56 bytes");
static_assert(offsetof(FunctionEntry, id) == 0, "id at 0");
static_assert(offsetof(FunctionEntry, kind) == 4, "kind at 4");
static_assert(offsetof(FunctionEntry, parameterTypes) == 8, "parameterTypes at 8");
static_assert(offsetof(FunctionEntry, parameterCount) == 16, "parameterCount at 16");
static_assert(offsetof(FunctionEntry, nameLength) == 20, "nameLength at 20");
static_assert(offsetof(FunctionEntry, name) == 22, "name at 22");
#endif

#endif
