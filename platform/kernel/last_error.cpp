/*
 * Reads and writes the last-error code in the current thread block.
 */
#include "platform/kernel/thread_block.h"
#include "winbase.h"

DWORD GetLastError() { return platform::CurrentThreadBlock().lastError; }

void SetLastError(DWORD dwErrCode) { platform::CurrentThreadBlock().lastError = dwErrCode; }
