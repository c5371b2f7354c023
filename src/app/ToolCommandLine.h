#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The command-line conventions every velmora-tool command follows, as GNU programs do:
//   - every error goes to standard error as "velmora-tool: TEXT";
//   - a wrong command line adds "Try 'velmora-tool --help' for more information." and ends with
//     status 2;
//   - "--" ends the options: what follows is a file name even when it starts with '-';
//   - COMMAND --help (or -h) prints that command's part of the help and succeeds;
//   - a failed write of standard output (a full disk, a closed pipe) is an error, status 1.

// Prints "velmora-tool: TEXT" on standard error. A leading "Error: " of a catalogue text (after
// a "NAME: " the caller put in front) is left out: the prefix says it already.
void toolError(const std::string& text);

// Prints "velmora-tool: TEXT" and the pointer to --help on standard error; returns 2.
int usageError(const std::string& text);

// The lines of help that describe command: from the line that starts with "  COMMAND " to the
// next command's line. Empty when help has no such command.
std::string commandHelp(const std::string& help, const std::string& command);

// The help of COMMAND --help: "Usage: velmora-tool SYNOPSIS" and the description below it, from
// the command's lines of help.
std::string commandUsage(const std::string& help, const std::string& command);

// Standard output flushed and checked: status unchanged when everything written arrived, else
// the error told and 1.
int finishOutput(int status);

// The operands of a command that takes files only. Options after "--" are operands; --help and
// -h set help; any other word that starts with '-' (a lone "-" excepted) is refused with its
// GNU message ("unrecognized option '--x'", "invalid option -- 'x'").
struct ToolOperands {
    std::vector<std::string> files;
    bool help = false;
    std::string error; // empty when the command line is good
};
ToolOperands parseOperands(const std::vector<std::string>& args);

// The message of a command given the wrong number of files: "missing operand" or
// "extra operand 'X'"; nullopt when the count is between min and max.
std::optional<std::string> operandCountError(const std::vector<std::string>& files, size_t min, size_t max);

} // namespace velmora
