// A stand-in for a program that the code under test starts by name: a
// script put first on PATH for the stand-in's lifetime, which appends its
// arguments, one a line, to a log file.
#pragma once

#include "support/TestPaths.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

class PathStandIn {
public:
    explicit PathStandIn(const std::string &program)
    {
        const std::string folder = TestPaths::freshFolder("standin");
        m_log = folder + "/" + program + ".log";
        const std::string script = folder + "/" + program;
        TestPaths::writeBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + m_log
                                          + "'\n");
        ::chmod(script.c_str(), 0755);
        const char *path = std::getenv("PATH");
        m_hadPath = path != nullptr;
        m_oldPath = path ? path : "";
        ::setenv("PATH", (folder + (m_hadPath ? ":" + m_oldPath : std::string())).c_str(), 1);
    }
    ~PathStandIn()
    {
        if (m_hadPath)
            ::setenv("PATH", m_oldPath.c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    PathStandIn(const PathStandIn &) = delete;
    PathStandIn &operator=(const PathStandIn &) = delete;

    // The arguments of every start so far, in order.
    std::vector<std::string> arguments() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::string m_log;
    std::string m_oldPath;
    bool m_hadPath = false;
};
