#include "sound/play_queue.h"

#include "app/app_helpers.h"
#include "app/resource_ids.h"
#include "mmsystem.h"
#include "sound/audio_library.h"
#include "sound/saved_volume.h"
#include "sound/speak_time.h"

// The end action of the alarm: its sound again after this pause.
#define ALARM_REPLAY_MS 1000

// The library and its entry points, shared by every player of the process. Once loaded it
// stays loaded until the process ends; a library that could not be loaded is looked for
// again by the next player.
static HMODULE s_hAudioDll = NULL;
static PFN_MAP_INITIALIZE s_pfnMapInitialize = NULL;
static PFN_MAP_OPEN s_pfnMapOpen = NULL;
static PFN_MAP_UNINITIALIZE s_pfnMapUninitialize = NULL;
static PFN_MAP_CLOSE s_pfnMapClose = NULL;
static PFN_MAP_PLAY s_pfnMapPlay = NULL;
static PFN_MAP_STOP s_pfnMapStop = NULL;
static PFN_MAP_GETSTATUS s_pfnMapGetStatus = NULL;
static PFN_MAP_SETMESSAGEWINDOW s_pfnMapSetMessageWindow = NULL;

// A library without all eight entry points cannot be driven: it counts as absent.
static BOOL BindAudioLibrary(HMODULE hModule) {
    s_pfnMapInitialize = (PFN_MAP_INITIALIZE)GetProcAddressW(hModule, TEXT("MAP_Initialize"));
    s_pfnMapOpen = (PFN_MAP_OPEN)GetProcAddressW(hModule, TEXT("MAP_Open"));
    s_pfnMapUninitialize = (PFN_MAP_UNINITIALIZE)GetProcAddressW(hModule, TEXT("MAP_Uninitialize"));
    s_pfnMapClose = (PFN_MAP_CLOSE)GetProcAddressW(hModule, TEXT("MAP_Close"));
    s_pfnMapPlay = (PFN_MAP_PLAY)GetProcAddressW(hModule, TEXT("MAP_Play"));
    s_pfnMapStop = (PFN_MAP_STOP)GetProcAddressW(hModule, TEXT("MAP_Stop"));
    s_pfnMapGetStatus = (PFN_MAP_GETSTATUS)GetProcAddressW(hModule, TEXT("MAP_GetStatus"));
    s_pfnMapSetMessageWindow =
        (PFN_MAP_SETMESSAGEWINDOW)GetProcAddressW(hModule, TEXT("MAP_SetMessageWindow"));
    return s_pfnMapInitialize != NULL && s_pfnMapOpen != NULL && s_pfnMapUninitialize != NULL &&
           s_pfnMapClose != NULL && s_pfnMapPlay != NULL && s_pfnMapStop != NULL &&
           s_pfnMapGetStatus != NULL && s_pfnMapSetMessageWindow != NULL;
}

static BOOL LoadAudioLibrary() {
    if (s_hAudioDll != NULL) return TRUE;
    HMODULE hModule = LoadLibraryW(TEXT("Audiodll.dll"));
    if (hModule == NULL) return FALSE;
    if (!BindAudioLibrary(hModule)) {
        FreeLibrary(hModule);
        return FALSE;
    }
    s_hAudioDll = hModule;
    return TRUE;
}

CPlayQueue::CPlayQueue() : m_hPlayer(0), m_bStopRequested(false), m_dwVolume(VOLUME_NONE) {}

CPlayQueue::~CPlayQueue() {
    ForgetSavedVolume(&m_dwVolume);
    CloseAudio();
}

int CPlayQueue::InitAudio(HWND hwnd) {
    m_hwndNotify = hwnd;
    if (!LoadAudioLibrary()) {
        m_hPlayer = 0;
        return AUDIO_NO_LIBRARY;
    }
    m_hPlayer = s_pfnMapInitialize(5555, 5376);
    if (m_hPlayer == 0) return AUDIO_NO_PLAYER;
    s_pfnMapSetMessageWindow(m_hPlayer, hwnd);
    return AUDIO_PLAYER_OPEN;
}

void CPlayQueue::AddPlayFile(LPCWSTR pszPath) {
    if (pszPath == NULL || !FileExists(pszPath)) return;
    m_queue.push_back(pszPath);
}

void CPlayQueue::StartPlay() {
    if (m_queue.empty()) return;
    // Every series starts with a run of the program that ends at once.
    WCHAR szPath[MAX_PATH];
    GetAppPath(szPath, FALSE);
    ShellOpen(szPath, TEXT("Close"), 0);
    // A copy: the front entry stays queued while it plays, and it may be dropped before
    // PlayFile is done with it.
    std::u16string strFront = m_queue.front();
    PlayFile(strFront.c_str());
}

void CPlayQueue::PlayFile(LPCWSTR pszPath) {
    if (m_hPlayer == 0) {
        // Nothing can be heard; the file ends at once, as the library ends a file it cannot
        // play, so that the series runs through to its end action.
        if (m_hwndNotify != NULL) PostMessageW(m_hwndNotify, UM_AUDIO_NOTIFY, 0, 0);
        return;
    }
    if (s_pfnMapGetStatus(m_hPlayer) == MAP_STATUS_PLAYING) s_pfnMapStop(m_hPlayer);
    s_pfnMapOpen(m_hPlayer, pszPath);
    s_pfnMapPlay(m_hPlayer);
    m_bStopRequested = false;
}

void CPlayQueue::StopPlay() {
    if (m_hPlayer != 0) {
        m_bStopRequested = true;
        if (s_pfnMapGetStatus(m_hPlayer) == MAP_STATUS_PLAYING) s_pfnMapStop(m_hPlayer);
    }
    m_queue.clear();
}

LRESULT CPlayQueue::OnPlayEnd(WPARAM wParam, LPARAM, int nOwner, HWND hwnd) {
    if (wParam != 0) return 0;
    if (m_bStopRequested) {
        m_queue.clear();
    } else if (!m_queue.empty()) {
        m_queue.pop_front();
    }
    if (m_queue.empty()) {
        switch (nOwner) {
            case PO_MAIN:
                // Nothing saved (a notification after the series was given back) leaves the
                // volume as it is.
                if (m_dwVolume != VOLUME_NONE) {
                    RestoreVolume(&m_dwVolume);
                    m_dwVolume = VOLUME_NONE;
                }
                break;
            case PO_ALARM:
                // Without a player nothing was heard: a replay would only start the program
                // again every second, for as long as the alarm is up.
                if (m_hPlayer != 0) SetTimer(hwnd, IDT_ALARM_REPLAY, ALARM_REPLAY_MS, NULL);
                break;
            default:
                break;
        }
        return 0;
    }
    std::u16string strFront = m_queue.front();
    PlayFile(strFront.c_str());
    return 0;
}

void CPlayQueue::CloseAudio() {
    if (s_hAudioDll != NULL && m_hPlayer != 0) {
        s_pfnMapClose(m_hPlayer);
        s_pfnMapUninitialize(m_hPlayer);
        m_hPlayer = 0;
    }
}

// The player's queue receives the series; AddPlayFile keeps the files that exist.
static void AddToPlayQueue(LPVOID pQueue, LPCWSTR pszPath) {
    static_cast<CPlayQueue*>(pQueue)->AddPlayFile(pszPath);
}

void CPlayQueue::SpeakTime(LPCWSTR pszTime, BOOL bIntro) {
    ::SpeakTime(pszTime, bIntro, AddToPlayQueue, this);
}
