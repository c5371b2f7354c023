/*
 * Turns a command's words into options and operands, and prints the messages and help that
 * commands share. parseCommandLine only records the first error as text, so the caller chooses how
 * to report it, for instance through usageError, which prints by way of toolError. A command's own
 * help is cut from the tool's one help text: commandHelp finds the entry by its indentation and
 * commandUsage reshapes it, so the layout of that text matters here. finishOutput belongs after
 * the last write to standard output, because it judges the stream as a whole.
 */
#include "app/ToolCommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {

// Removes at most one "Error: ", at the start or after the first place where ": " precedes it:
// "a.xml: Error: no data" is shown as "a.xml: no data".
void toolError(const std::string& text) {
    std::string shown = text;
    static const std::string kError = "Error: ";
    if (shown.rfind(kError, 0) == 0)
        shown.erase(0, kError.size());
    else if (const size_t at = shown.find(": " + kError); at != std::string::npos)
        shown.erase(at + 2, kError.size());
    // Standard output is flushed first, so that results already printed come before the error when
    // both streams end in the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "velmora-tool: %s\n", shown.c_str());
}

int usageError(const std::string& text) {
    toolError(text);
    std::fputs("Try 'velmora-tool --help' for more information.\n", stderr);
    return 2;
}

int usageError(const std::string& command, const std::string& text) {
    toolError(command + ": " + text);
    std::fprintf(stderr, "Try 'velmora-tool %s --help' for more information.\n", command.c_str());
    return 2;
}

int printCommandUsage(const std::string& help, const std::string& command,
                      const std::vector<std::string>& options) {
    std::string text = commandUsage(help, command);
    if (!options.empty())
        text += "\nOptions:\n";
    for (const std::string& option : options)
        text += commandHelp(help, option);
    std::fputs(text.c_str(), stdout);
    return 0;
}

std::string commandHelp(const std::string& help, const std::string& command) {
    // The space after the name keeps a command from matching a longer one that begins with the
    // same letters.
    const std::string head = "  " + command + " ";
    size_t at = 0;
    // at moves from line start to line start, so a command named in the middle of a description is
    // not taken for its entry.
    while (at < help.size() && help.compare(at, head.size(), head) != 0) {
        at = help.find('\n', at);
        at = at == std::string::npos ? help.size() : at + 1;
    }
    if (at >= help.size())
        return {};
    std::string part;
    // The command's line, then its lines of description (indented further), up to the next
    // entry or the end of the list; a command with two forms has two entries one after the other.
    for (size_t line = at; line < help.size();) {
        size_t end = help.find('\n', line);
        end = end == std::string::npos ? help.size() : end + 1;
        const std::string text = help.substr(line, end - line);
        // Three spaces mark a line that belongs to the entry; a blank line or another command's
        // two-space line ends it.
        if (line != at && !text.starts_with("   ") && !text.starts_with(head))
            break;
        part += text;
        line = end;
    }
    return part;
}

std::string commandUsage(const std::string& help, const std::string& command) {
    const std::string part = commandHelp(help, command);
    if (part.empty())
        return {};
    // Descriptions start in this column; a line indented less goes on with the synopsis.
    constexpr size_t kDescriptionColumn = 24;
    std::vector<std::string> synopses;
    std::string description;
    size_t line = 0;
    while (line < part.size()) {
        const size_t end = part.find('\n', line);
        // On a last line without a newline end is npos, and substr cuts the oversized length to
        // what is left.
        std::string text = part.substr(line, end - line);
        line = end == std::string::npos ? part.size() : end + 1;
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        if (start >= kDescriptionColumn) {
            description += "  " + text.substr(start) + "\n";
            continue;
        }
        // A synopsis, or its continuation, then the description's start after a wider gap.
        const size_t gap = text.find("  ", start);
        const std::string synopsis =
            text.substr(start, gap == std::string::npos ? std::string::npos : gap - start);
        // The length is the name plus its two leading spaces and one trailing space. The test for
        // an empty list also makes sure that back() below has an element.
        if (text.compare(0, command.size() + 3, "  " + command + " ") == 0 || synopses.empty()) {
            // The description of a command's second form comes as a paragraph of its own.
            if (!description.empty())
                description += "\n";
            synopses.push_back(synopsis);
        } else
            synopses.back() += " " + synopsis;
        if (gap != std::string::npos && text.find_first_not_of(' ', gap) != std::string::npos)
            description += "  " + text.substr(text.find_first_not_of(' ', gap)) + "\n";
    }
    std::string usage;
    for (size_t i = 0; i < synopses.size(); ++i)
        usage += (i == 0 ? "Usage: velmora-tool " : "  or:  velmora-tool ") + synopses[i] + "\n";
    return usage + description;
}

int finishOutput(int status, int failed) {
    // ferror catches a write that failed earlier, which a successful last flush would not show.
    // errno may be zero by then, so EIO takes its place in the message.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int err = errno;
        std::fprintf(stderr, "velmora-tool: write error: %s\n", std::strerror(err ? err : EIO));
        return failed;
    }
    return status;
}

bool ToolCommandLine::has(const std::string& name) const {
    return count(name) > 0;
}

std::optional<std::string> ToolCommandLine::value(const std::string& name) const {
    std::optional<std::string> found;
    for (const auto& [option, value] : options)
        if (option == name)
            found = value;
    return found;
}

size_t ToolCommandLine::count(const std::string& name) const {
    size_t n = 0;
    for (const auto& option : options)
        n += option.first == name;
    return n;
}

ToolCommandLine parseCommandLine(const std::vector<std::string>& args, const std::vector<ToolOption>& known) {
    ToolCommandLine result;
    // Reading goes on after an error, but later errors do not replace the first.
    const auto refuse = [&](const std::string& error) {
        if (result.error.empty())
            result.error = error;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // Once "--" was seen, every word lands here, a second "--" included.
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            result.files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            result.help = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--name=a=b" has the value "a=b", and "--name=" has an
        // empty value, which is not a missing one.
        if (const size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        const ToolOption* option = nullptr;
        for (const ToolOption& k : known)
            if (a == k.name)
                option = &k;
        if (!option) {
            refuse(a.starts_with("--") ? "unrecognized option '" + a + "'"
                                       : "invalid option -- '" + a.substr(1, 1) + "'");
            continue;
        }
        if (!option->takesValue) {
            if (inlineValue)
                refuse("option '" + a + "' doesn't allow an argument");
            else
                result.options.emplace_back(a, std::string());
            continue;
        }
        if (!inlineValue && i + 1 >= args.size()) {
            refuse("option '" + a + "' requires an argument");
            continue;
        }
        // The next word is taken whatever it starts with, so "--position -300" works; ++i keeps it
        // from being read again as an option.
        result.options.emplace_back(a, inlineValue ? *inlineValue : args[++i]);
    }
    return result;
}

ToolOperands parseOperands(const std::vector<std::string>& args) {
    // With no known options, each word that looks like an option is refused, except --help, -h and
    // "--".
    ToolCommandLine line = parseCommandLine(args, {});
    return {std::move(line.files), line.help, std::move(line.error)};
}

std::optional<std::string> operandCountError(const std::vector<std::string>& files, size_t min, size_t max) {
    if (files.size() < min)
        return files.empty() ? std::string("missing operand")
                             : "missing operand after '" + files.back() + "'";
    // files[max] is the first operand too many: with max 2, the files a, b and c give "extra
    // operand 'c'".
    if (files.size() > max)
        return "extra operand '" + files[max] + "'";
    return std::nullopt;
}

} // namespace velmora
