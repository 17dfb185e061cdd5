/*
 * Holds the command registry, the option parser and the helpers the commands share, plus the entry
 * point. main sets up a display-less Qt application and answers help and version itself. Otherwise
 * it runs the first registered command whose name matches the first argument. ECliUsage from a
 * command exits with 2 and prints the usage line, any other std::exception exits with 1, and a
 * missing or unknown command exits with 2.
 */
#include "CliCommand.h"

#include <QFileInfo>
#include <QGuiApplication>
#ifdef VELMORA_CLI_WIDGETS
#include <QApplication>
// Commands that draw the tree use graphics scenes, which need the widgets
// application object (still without a display).
using TCliApplication = QApplication;
#else
using TCliApplication = QGuiApplication;
#endif

#include "store/TreeUtils.h"

#include <algorithm>
#include <cstdio>
#include <exception>

std::vector<TCliCommand>& CliCommands()
{
    // A function-local static is built on first use, so registrations made during static
    // initialisation of other files find it ready whatever their order.
    static std::vector<TCliCommand> commands;
    return commands;
}

bool RegisterCliCommand(const TCliCommand& command)
{
    CliCommands().push_back(command);
    return true;
}

TCliArgs::TCliArgs(const QStringList& args, const QStringList& valueOptions,
                   const QStringList& flagOptions)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A bare "--" or a single-dash word is not an option and lands among the positional
        // arguments.
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            if (valueOptions.contains(a)) {
                if (i + 1 >= args.size())
                    throw ECliUsage(QStringLiteral("option %1 needs a value").arg(a).toStdString());
                FNames << a;
                // The value is taken as is, even when it starts with "--"; repeated options are
                // all kept in order.
                FValues << args[++i];
            } else if (flagOptions.contains(a)) {
                FNames << a;
                // Flags get an empty value so that Has finds them like value options.
                FValues << QString();
            } else {
                throw ECliUsage(QStringLiteral("unknown option %1").arg(a).toStdString());
            }
        } else {
            FPositional << a;
        }
    }
}

bool TCliArgs::Has(const QString& option) const
{
    return FNames.contains(option);
}

QString TCliArgs::Value(const QString& option, const QString& fallback) const
{
    // The last occurrence wins: "--size 10x10 --size 20x20" gives "20x20".
    const qsizetype i = FNames.lastIndexOf(option);
    return i < 0 ? fallback : FValues[i];
}

int TCliArgs::IntValue(const QString& option, int fallback) const
{
    if (!Has(option))
        return fallback;
    bool ok = false;
    // Text that toInt cannot take whole, such as "7a" or an empty value, is a usage error rather
    // than a silent fallback.
    const int v = Value(option).toInt(&ok);
    if (!ok)
        throw ECliUsage(QStringLiteral("option %1 needs a whole number").arg(option).toStdString());
    return v;
}

void TCliArgs::ExpectPositional(int min, int max) const
{
    if (FPositional.size() < min)
        throw ECliUsage("missing argument");
    if (FPositional.size() > max)
        throw ECliUsage(QStringLiteral("unexpected argument %1").arg(FPositional[max]).toStdString());
}

void RequireTreeFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw ECliError(QStringLiteral("%1: no such file").arg(path).toStdString());
    if (file.isDir())
        throw ECliError(QStringLiteral("%1: is a folder, not a tree file").arg(path).toStdString());
    // Reached only for an existing path that is not a folder; each probe state other than TreeFile
    // ends in its own error.
    switch (TreeUtils::ProbeTreeFile(path)) {
    case TreeUtils::TTreeFileState::Busy:
        throw ECliError(QStringLiteral("%1: the file is in use by another program").arg(path).toStdString());
    case TreeUtils::TTreeFileState::NotTreeFile:
        throw ECliError(QStringLiteral("%1: not a family tree file").arg(path).toStdString());
    case TreeUtils::TTreeFileState::Unreadable:
        throw ECliError(QStringLiteral("%1: a database whose tables cannot be read (damaged?)").arg(path).toStdString());
    case TreeUtils::TTreeFileState::TreeFile:
        break;
    }
}

void CliPrint(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Raw UTF-8 bytes go straight to stdout with no newline added, so callers append their own.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

namespace {

void PrintHelp(std::FILE* out)
{
    std::fprintf(out, "usage: velmora-cli COMMAND [ARGUMENTS]\n\ncommands:\n");
    // Sorts a copy, leaving the registry in registration order for the lookup in main.
    auto commands = CliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const TCliCommand& a, const TCliCommand& b) { return qstrcmp(a.Name, b.Name) < 0; });
    for (const TCliCommand& c : commands)
        std::fprintf(out, "  %s %s\n      %s\n", c.Name, c.Usage, c.Summary);
}

/// Keeps Qt's note about a missing runtime folder (harmless offscreen) out
/// of the command's output; everything else goes through as usual.
void MessageFilter(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // Every other message goes to stderr whatever its type, so stdout stays free for command
    // output.
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    // The companion never needs a display: pictures and fonts are drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application object is built, so messages from its start-up pass through
    // the filter too.
    qInstallMessageHandler(MessageFilter);
    TCliApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    if (args.isEmpty() || args[0] == QLatin1String("help") || args[0] == QLatin1String("--help")
        || args[0] == QLatin1String("-h")) {
        // With no arguments the help is an error (stderr, code 2); when asked for, it goes to
        // stdout with code 0.
        PrintHelp(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args[0] == QLatin1String("--version")) {
        CliPrint(QStringLiteral("velmora-cli %1\n").arg(QStringLiteral(VELMORA_VERSION)));
        return 0;
    }

    const QString name = args.takeFirst();
    // Linear search; if two commands share a name, the one registered first runs.
    for (const TCliCommand& c : CliCommands()) {
        if (name != QLatin1String(c.Name))
            continue;
        try {
            return c.Run(args);
        } catch (const ECliUsage& e) {
            std::fprintf(stderr, "velmora-cli %s: %s\nusage: velmora-cli %s %s\n", c.Name, e.what(),
                         c.Name, c.Usage);
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmora-cli %s: %s\n", c.Name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "velmora-cli: unknown command \"%s\"\n", qPrintable(name));
    PrintHelp(stderr);
    return 2;
}
