// What a task slot does; the value of "%dMode".
#pragma once

enum TaskMode {
    TM_NONE = 0,
    TM_HOURLY_CHIME = 1,  // chime on the hours (and half hours) inside the start-end window
    TM_AUTO_FLIGHT = 2,   // radio off at the start time, back on at the end time
    TM_ALARM = 3,         // alarm at the start time, with snooze
    TM_RESTART = 4,       // restart at the start time
    TM_SHUTDOWN = 5,      // shutdown at the start time
    TM_PROFILE = 6,       // start profile at the start time, end profile at the end time
};
