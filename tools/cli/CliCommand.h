#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

/// A failure the command reports to the user in one line; exit code 1.
class ECliError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A wrong call (unknown option, missing argument); exit code 2 with usage.
class ECliUsage : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One subcommand of velmora-cli. `Run` gets the arguments after the command
/// name, prints its result to standard output and returns the exit code; it
/// throws ECliError or ECliUsage (or any std::exception) to fail.
struct TCliCommand
{
    const char* Name;
    const char* Usage;   ///< arguments and options, shown by "velmora-cli help"
    const char* Summary; ///< one line
    int (*Run)(const QStringList& args);
};

/// The command table; commands add themselves with VELMORA_CLI_COMMAND.
std::vector<TCliCommand>& CliCommands();
bool RegisterCliCommand(const TCliCommand& command);

/// Small argument reader shared by the commands: positional arguments and
/// "--name value" / "--flag" options.
class TCliArgs
{
public:
    /// `valueOptions` take a value, `flagOptions` do not; anything else
    /// starting with "--" is a usage error.
    TCliArgs(const QStringList& args, const QStringList& valueOptions,
             const QStringList& flagOptions = {});

    const QStringList& Positional() const { return FPositional; }
    bool Has(const QString& option) const;
    QString Value(const QString& option, const QString& fallback = {}) const;
    /// The option as an integer; a usage error when it is not one.
    int IntValue(const QString& option, int fallback) const;
    /// Usage error unless there are between `min` and `max` positional arguments.
    void ExpectPositional(int min, int max) const;

private:
    QStringList FPositional;
    QStringList FNames;
    QStringList FValues;
};

/// Raises ECliError with one clear line unless `path` is a tree file that
/// can be read now (missing, a folder, not a tree file, in use elsewhere).
void RequireTreeFile(const QString& path);

/// Writes text to standard output as UTF-8.
void CliPrint(const QString& text);

#define VELMORA_CLI_CONCAT2(a, b) a##b
#define VELMORA_CLI_CONCAT(a, b) VELMORA_CLI_CONCAT2(a, b)
#define VELMORA_CLI_COMMAND(...) \
    static const bool VELMORA_CLI_CONCAT(velmoraCliRegistered, __LINE__) = \
        RegisterCliCommand(TCliCommand{__VA_ARGS__})
