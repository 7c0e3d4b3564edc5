// The exported functions: each forwards to the one engine of the library.
#include "CDevIPTool.h"
#include "Sonde.h"

// One engine object, built once for the whole library, stands behind the exported calls, so
// searching, notifying and setting an address work on the same state; the wrappers check nothing
// themselves and pass arguments and results through unchanged.
static CDevIPTool g_DevIPTool;

bool SONDE_Initial()
{
    return g_DevIPTool.Initial();
}

bool SONDE_Quit()
{
    return g_DevIPTool.Quit();
}

bool SONDE_Search_Start(SONDE_SEARCH_CALLBACK callback)
{
    return g_DevIPTool.Start_Search(callback);
}

void SONDE_Search_Stop()
{
    g_DevIPTool.Stop_Search();
}

bool SONDE_Notify_Start(SONDE_NOTIFY_SOURCE_CALLBACK source, SONDE_SET_IP_CALLBACK setIP)
{
    return g_DevIPTool.Start_Notify(source, setIP);
}

void SONDE_Notify_Stop()
{
    g_DevIPTool.Stop_Notify();
}

int SONDE_Set_DevIP(char* mac, char* address, char* mask, char* gateway, char* dns1, char* dns2,
                    char* text)
{
    return g_DevIPTool.Set_DevIP(mac, address, mask, gateway, dns1, dns2, text);
}
