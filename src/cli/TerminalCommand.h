#pragma once

#include "cli/Command.h"

// What a command works with besides its line.
struct CommandContext
{
    // The diary folder of a line that names none (DiaryLocation::defaultFolder).
    QString defaultFolder;
    QTextStream& out;
    QTextStream& err;
};

// A command that needs no window system: it runs under a QCoreApplication only, so that it
// works without a display too (from the reminder's systemd timer, over ssh). A line it cannot
// obey is told with the command's usage.
class TerminalCommand : public Command
{
public:
    // Under a QCoreApplication, on stdout and stderr, the working directory choosing the
    // default folder.
    int start(int& argc, char* argv[]) const override;
    // arguments: as they follow the program's name, the command's option among them. Returns
    // the exit status: 0 done, 1 failed, UsageStatus for a wrong line.
    int run(const QStringList& arguments, const CommandContext& context) const;

protected:
    // usage: what a wrong line is told besides its reason.
    TerminalCommand(QString name, QString description, QString usage);

    // The optional DIARY_FOLDER, the last positional argument of every such command.
    void addDiaryFolder();
    // Does the command; its positional arguments are as many as it takes, none empty.
    virtual int execute(const Parsed& line, const CommandContext& context) const = 0;
    // The folder the positional argument at index names, absolute; the default folder when the
    // line ends before it.
    static QString folder(const Parsed& line, qsizetype index, const CommandContext& context);

private:
    QString m_usage;
};
