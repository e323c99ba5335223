/*
 * Creates the process's one table of open streams on first use.
 */
#include "platform/mm/wave_out_table.h"

namespace platform {

WaveOutTable& WaveOutTable::Instance() {
    static WaveOutTable table;
    return table;
}

}  // namespace platform
