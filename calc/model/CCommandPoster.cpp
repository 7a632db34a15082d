/*
 * Gives code without access to the main window a single global route for posting commands, through
 * whichever poster is installed.
 */
#include "calc/model/CCommandPoster.h"

namespace {
CCommandPoster *g_poster = nullptr;
}

CCommandPoster::~CCommandPoster()
{
    // Destroying a poster that has already been replaced must not remove its successor.
    if (g_poster == this)
        g_poster = nullptr;
}

CCommandPoster *CCommandPoster::Current()
{
    return g_poster;
}

void CCommandPoster::SetCurrent(CCommandPoster *poster)
{
    g_poster = poster;
}

void CCommandPoster::Post(int commandId)
{
    if (g_poster)
        g_poster->PostCommand(commandId);
}
