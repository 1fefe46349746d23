#pragma once

#include "cli/Command.h"

#include <memory>
#include <vector>

// The program's commands, a row each. A line is the command's whose option comes first on it
// (`polarino --merge FILE`); any other line is the plain start's, the command without a name
// (the window, which main() adds). Another command's option further on is a wrong line.
class CommandTable
{
public:
    // Every command that needs no window, on the system's clock.
    static CommandTable terminalCommands();

    void add(std::unique_ptr<Command> command);
    const std::vector<std::unique_ptr<Command>>& commands() const { return m_commands; }

    struct Found
    {
        const Command* command = nullptr; // null when the line is wrong
        QString error;
    };
    // arguments: as they follow the program's name.
    Found find(const QStringList& arguments) const;
    // Runs the command of main's line, or tells why there is none (UsageStatus).
    int start(int& argc, char* argv[]) const;

private:
    // The command an argument names (by its option), else null.
    const Command* named(const QString& argument) const;
    // The command without a name, else null.
    const Command* plainStart() const;

    std::vector<std::unique_ptr<Command>> m_commands;
};
