#include "app/ToolCommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {

void toolError(const std::string& text) {
    std::string shown = text;
    static const std::string kError = "Error: ";
    if (shown.rfind(kError, 0) == 0)
        shown.erase(0, kError.size());
    else if (const size_t at = shown.find(": " + kError); at != std::string::npos)
        shown.erase(at + 2, kError.size());
    std::fflush(stdout);
    std::fprintf(stderr, "velmora-tool: %s\n", shown.c_str());
}

int usageError(const std::string& text) {
    toolError(text);
    std::fputs("Try 'velmora-tool --help' for more information.\n", stderr);
    return 2;
}

std::string commandHelp(const std::string& help, const std::string& command) {
    const std::string head = "  " + command + " ";
    size_t at = 0;
    while (at < help.size() && help.compare(at, head.size(), head) != 0) {
        at = help.find('\n', at);
        at = at == std::string::npos ? help.size() : at + 1;
    }
    if (at >= help.size())
        return {};
    std::string part;
    // The command's line, then its lines of description (indented further), up to the next
    // entry or the end of the list.
    for (size_t line = at; line < help.size();) {
        size_t end = help.find('\n', line);
        end = end == std::string::npos ? help.size() : end + 1;
        const std::string text = help.substr(line, end - line);
        if (line != at && !text.starts_with("   "))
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
    std::string usage = "Usage: velmora-tool ";
    std::string description;
    size_t line = 0;
    while (line < part.size()) {
        const size_t end = part.find('\n', line);
        std::string text = part.substr(line, end - line);
        line = end == std::string::npos ? part.size() : end + 1;
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        if (description.empty() && usage.back() == ' ') {
            // The entry's own line: the synopsis, and the description's start after a wider gap.
            const size_t gap = text.find("  ", start);
            usage += text.substr(start, gap == std::string::npos ? std::string::npos : gap - start) + "\n";
            if (gap != std::string::npos && text.find_first_not_of(' ', gap) != std::string::npos)
                description += "  " + text.substr(text.find_first_not_of(' ', gap)) + "\n";
            continue;
        }
        description += "  " + text.substr(start) + "\n";
    }
    return usage + description;
}

int finishOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int err = errno;
        std::fprintf(stderr, "velmora-tool: write error: %s\n", std::strerror(err ? err : EIO));
        return 1;
    }
    return status;
}

ToolOperands parseOperands(const std::vector<std::string>& args) {
    ToolOperands result;
    bool optionsEnded = false;
    for (const std::string& a : args) {
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            result.files.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            result.help = true;
        } else if (result.error.empty()) {
            result.error = a.starts_with("--") ? "unrecognized option '" + a + "'"
                                               : "invalid option -- '" + a.substr(1, 1) + "'";
        }
    }
    return result;
}

std::optional<std::string> operandCountError(const std::vector<std::string>& files, size_t min, size_t max) {
    if (files.size() < min)
        return files.empty() ? std::string("missing operand")
                             : "missing operand after '" + files.back() + "'";
    if (files.size() > max)
        return "extra operand '" + files[max] + "'";
    return std::nullopt;
}

} // namespace velmora
