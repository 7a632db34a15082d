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

// Opens a new message with the file attached; an empty starter starts the
// program detached. False when the file name is empty or the program did
// not start.
bool sendFile(const std::string &fileUtf8, const Starter &starter = {});

}
