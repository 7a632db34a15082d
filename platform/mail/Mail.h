// Handing a file to the desktop's mail client as an attachment of a new
// message. The client is started with an argument list, never through a
// shell, so no file name can change what runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::mail {

// Starts a program (UTF-8) with its arguments without waiting; true when started.
using Starter = std::function<bool(const std::string &program, const std::vector<std::string> &arguments)>;

// The program that composes the message.
inline constexpr const char *kMailProgram = "xdg-email";

// The arguments that attach the file (UTF-8 path).
std::vector<std::string> attachArguments(const std::string &fileUtf8);

// Opens a new message with the file attached. False when the file name is
// empty or the starter did not start the program. An empty starter starts
// the program found on PATH and returns at once; failed runs later when it
// cannot be started or ends with a failure status (as xdg-email does when
// the desktop has no mail program). The program is left running when this
// program ends.
bool sendFile(const std::string &fileUtf8, const Starter &starter = {}, std::function<void()> failed = {});

}
