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

// Prints "velmora-tool: TEXT" and the pointer to --help on standard error; returns 2. With a
// command, the text is told as "COMMAND: TEXT" and the pointer names that command's help.
int usageError(const std::string& text);
int usageError(const std::string& command, const std::string& text);

// The lines of help that describe command: from the line that starts with "  COMMAND " to the
// next command's line. Empty when help has no such command.
std::string commandHelp(const std::string& help, const std::string& command);

// The help of COMMAND --help: "Usage: velmora-tool SYNOPSIS" and the description below it, from
// the command's lines of help.
std::string commandUsage(const std::string& help, const std::string& command);

// Standard output flushed and checked: status unchanged when everything written arrived, else
// the error told and failed (1; diff and merge, whose 1 means an answer, say 2).
int finishOutput(int status, int failed = 1);

// An option a command knows: "--name" alone, or "--name VALUE" (also "--name=VALUE").
struct ToolOption {
    const char* name;
    bool takesValue = false;
};

// A command line read against the options a command knows, the GNU way: options and operands
// in any order, "--" ends the options, --help and -h set help, an unknown option is refused
// ("unrecognized option '--x'", "invalid option -- 'x'"), as is a missing value ("option '--x'
// requires an argument") or one given to an option without ("option '--x' doesn't allow an
// argument"). The first error found is kept.
struct ToolCommandLine {
    std::vector<std::pair<std::string, std::string>> options; // in the order given
    std::vector<std::string> files;
    bool help = false;
    std::string error; // empty when the command line is good

    bool has(const std::string& name) const;
    // The value of the option's last use; nullopt when it was not given.
    std::optional<std::string> value(const std::string& name) const;
    size_t count(const std::string& name) const;
};
ToolCommandLine parseCommandLine(const std::vector<std::string>& args, const std::vector<ToolOption>& known);

// Prints COMMAND's part of help as its usage on standard output, then the lines of help that
// describe the options named; returns 0.
int printCommandUsage(const std::string& help, const std::string& command,
                      const std::vector<std::string>& options = {});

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
