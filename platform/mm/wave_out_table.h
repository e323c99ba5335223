#pragma once

#include "mmsystem.h"
#include "platform/kernel/basic_handle_table.h"
#include "platform/mm/wave_out_stream.h"

namespace platform {

// The open wave streams of the process by handle. A stream knows its handle (its callbacks
// carry it), so it is made with AddMade.
class WaveOutTable : public BasicHandleTable<WaveOutStream, HWAVEOUT> {
public:
    static WaveOutTable& Instance();

private:
    WaveOutTable() : BasicHandleTable({.first = 0x7A004}) {}
};

}  // namespace platform
