/*
 * CharLowerA changes only ASCII A to Z, in place. lstrcpynA always terminates, so "hello" with
 * maxLength 4 gives "hel".
 */
#include "platform/text.h"

LPSTR CharLowerA(LPSTR text) {
    for (char* c = text; *c != '\0'; ++c) {
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    }
    return text;
}

LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int maxLength) {
    if (destination == nullptr || maxLength <= 0) return destination;
    int i = 0;
    for (; i < maxLength - 1 && source[i] != '\0'; ++i) destination[i] = source[i];
    destination[i] = '\0';
    return destination;
}
