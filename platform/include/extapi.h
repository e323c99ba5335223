// The cellular extensions of the line API: the phone radio's equipment state, network
// registration and the general information of the radio and the SIM (IMEI, IMSI).
#pragma once

#include "tapi.h"

// Equipment states of the radio.
#define LINEEQUIPSTATE_MINIMUM 0x00000001u  // off: flight mode
#define LINEEQUIPSTATE_RXONLY 0x00000002u
#define LINEEQUIPSTATE_TXONLY 0x00000003u
#define LINEEQUIPSTATE_NOTXRX 0x00000004u
#define LINEEQUIPSTATE_FULL 0x00000005u

#define LINERADIOSUPPORT_OFF 0x00000001u
#define LINERADIOSUPPORT_ON 0x00000002u
#define LINERADIOSUPPORT_UNKNOWN 0x00000003u

#define LINEREGMODE_AUTOMATIC 0x00000001u
#define LINEREGMODE_MANUAL 0x00000002u
#define LINEREGMODE_MANAUTO 0x00000003u

#define LINEOPFORMAT_NONE 0x00000000u
#define LINEOPFORMAT_ALPHASHORT 0x00000001u
#define LINEOPFORMAT_ALPHALONG 0x00000002u
#define LINEOPFORMAT_NUMERIC 0x00000004u

#define LINEREGSTATUS_UNKNOWN 0x00000001u
#define LINEREGSTATUS_DENIED 0x00000002u
#define LINEREGSTATUS_UNREGISTERED 0x00000003u
#define LINEREGSTATUS_ATTEMPTING 0x00000004u
#define LINEREGSTATUS_HOME 0x00000005u
#define LINEREGSTATUS_ROAM 0x00000006u

// dwParam1 of LINE_DEVSPECIFIC: what changed; dwParam2 the new value.
#define LINE_EQUIPSTATECHANGE 0x00000100u  // the equipment state
#define LINE_REGSTATUSCHANGE 0x00000101u   // the registration status

// The cellular extension versions the phone's lines know, for lineNegotiateExtVersion.
#define EXTAPI_LOW_VERSION 0x00010000u
#define EXTAPI_HIGH_VERSION 0x00020000u

// A record of variable size, as LINEDEVCAPS (tapi.h): the texts follow the fixed part.
struct LINEGENERALINFO {
    DWORD dwTotalSize = 0;
    DWORD dwNeededSize = 0;
    DWORD dwUsedSize = 0;
    DWORD dwManufacturerSize = 0;
    DWORD dwManufacturerOffset = 0;
    DWORD dwModelSize = 0;
    DWORD dwModelOffset = 0;
    DWORD dwRevisionSize = 0;
    DWORD dwRevisionOffset = 0;
    DWORD dwSerialNumberSize = 0;  // the handset's serial number: the IMEI
    DWORD dwSerialNumberOffset = 0;
    DWORD dwSubscriberNumberSize = 0;  // the SIM's subscriber identity: the IMSI
    DWORD dwSubscriberNumberOffset = 0;
};
using LPLINEGENERALINFO = LINEGENERALINFO*;

LONG lineGetEquipmentState(HLINE hLine, LPDWORD lpdwState, LPDWORD lpdwRadioSupport);
// Switches the radio; returns the id of the request, which LINE_REPLY completes, and
// LINE_DEVSPECIFIC (LINE_EQUIPSTATECHANGE) tells every line open on the device.
LONG lineSetEquipmentState(HLINE hLine, DWORD dwState);
// Asks for network registration; returns the id of the request. It succeeds with the
// radio fully on and a SIM in, and LINE_DEVSPECIFIC (LINE_REGSTATUSCHANGE) follows.
LONG lineRegister(HLINE hLine, DWORD dwRegisterMode, LPCWSTR lpszOperator, DWORD dwOperatorFormat);
LONG lineGetRegisterStatus(HLINE hLine, LPDWORD lpdwRegStatus);
// The radio's maker, model and revision, the IMEI and the IMSI. Fails without a SIM and
// while the radio is off.
LONG lineGetGeneralInfo(HLINE hLine, LPLINEGENERALINFO lpLineGeneralInfo);
