/*
 * Holds the process-wide table, first filled with GetACP and WideCharToMultiByte.
 */
#include "exchange/TextCalls.h"

TextCalls& SystemTextCalls() {
    static TextCalls calls = {GetACP, WideCharToMultiByte};
    return calls;
}
