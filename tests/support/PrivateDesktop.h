// A private desktop for one test: fresh XDG data and configuration folders
// and no desktop session, so the desktop's MIME tools (xdg-mime, mimetype)
// read and write only there. The variables are restored afterwards.
#pragma once

#include "support/TestPaths.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PrivateDesktop {
public:
    PrivateDesktop()
    {
        const std::string root = TestPaths::freshFolder("desktop");
        dataHome = root + "/data";
        configHome = root + "/config";
        set("XDG_DATA_HOME", dataHome);
        set("XDG_CONFIG_HOME", configHome);
        // No browser of the machine opens what the desktop cannot.
        set("BROWSER", "/bin/false");
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "XDG_SESSION_DESKTOP"})
            unset(name);
    }
    ~PrivateDesktop()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    PrivateDesktop(const PrivateDesktop &) = delete;
    PrivateDesktop &operator=(const PrivateDesktop &) = delete;

    // Points the data folder somewhere else (e.g. one that cannot be made).
    void setDataHome(const std::string &folder) { set("XDG_DATA_HOME", folder); }
    // A display name, which the desktop's opener asks for before it uses
    // the MIME defaults (nothing connects to it).
    void setDisplay() { set("DISPLAY", ":98"); }

    std::string dataHome;
    std::string configHome;

private:
    void save(const char *name)
    {
        const char *value = std::getenv(name);
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    void set(const char *name, const std::string &value)
    {
        save(name);
        setenv(name, value.c_str(), 1);
    }
    void unset(const char *name)
    {
        save(name);
        unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
