// Posts a menu command to the main window, to run after the current command
// has returned. The main frame installs the poster; without one nothing is posted.
#pragma once

class CCommandPoster
{
public:
    virtual ~CCommandPoster();
    virtual void PostCommand(int commandId) = 0;

    // The installed poster, or null.
    static CCommandPoster *Current();
    // Installs a poster (not owned); null removes it.
    static void SetCurrent(CCommandPoster *poster);
    // Posts through the installed poster, if any.
    static void Post(int commandId);
};
