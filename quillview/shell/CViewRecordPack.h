// The saved-view records of the local settings (blocks 0x20008 and 0x20009) as the main
// window, the floating view window and the live view organiser write them, handed to the local
// configuration manager. GUI thread.
#pragma once

#include "LocalCfgStruct.h"

#include <QString>

class CConfigPack;
class CViewElement;

class CViewRecordPack
{
public:
    // The view record; the name is cut to the 63 UTF-8 bytes its field holds, at a character
    // boundary.
    static _tagPage_Item_Info MakeViewRecord(unsigned int viewID, unsigned int viewType,
                                             const QString& name, int showState,
                                             int monitorIndex, int left, int top, int right,
                                             int bottom, unsigned int viewMode);
    // The record of a view as it stands: its floating rectangle as left x, top y, right
    // x + width - 1, bottom y + height - 1.
    static _tagPage_Item_Info MakeStateRecord(const CViewElement& element);

    static void AddViewRecord(CConfigPack& pack, const _tagPage_Item_Info& record, int operation);
    // The cells of a newly saved live view: no dwell, four cells, none holding anything.
    static void AddNewLiveViewCells(CConfigPack& pack, unsigned int viewID);

    // A new saved live view, tabbed, in the given show state (2 hidden, 5 minimised).
    static void SaveNewLiveView(unsigned int viewID, const QString& name, int showState);
    static void DeleteSavedView(unsigned int viewID);
    static void SaveViewState(const CViewElement& element);
    // Whether the local settings hold a saved view with this id.
    static bool IsSaved(unsigned int viewID);

private:
    static void Apply(CConfigPack& pack);
};
