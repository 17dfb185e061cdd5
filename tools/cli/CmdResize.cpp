/*
 * Implements the resize command. It parses IN, OUT and the --size/--filter options, loads the
 * picture and resamples it to exactly the requested size with the chosen filter. It then writes
 * the result in the format QImageWriter derives from OUT and prints a one-line JSON summary.
 * Argument problems raise ECliUsage; file or memory problems raise ECliError.
 */
#include "CliCommand.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "imaging/PictureOps.h"
#include "imaging/resizeimageunit.h"

namespace {

QSize ParseSize(const QString& text)
{
    // Each side takes one to five digits, so the largest accepted size is 99999x99999; a sign,
    // spaces or another separator fail the match.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    // A failed match yields the invalid QSize(), whose negative sides fail the check below just as
    // a zero side does, so "0x600" matches the pattern but is still rejected.
    const QSize size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    if (size.width() < 1 || size.height() < 1)
        throw ECliUsage(QStringLiteral("--size needs WIDTHxHEIGHT with both at least 1, not \"%1\"").arg(text).toStdString());
    return size;
}

int RunResize(const QStringList& arguments)
{
    const TCliArgs args(arguments, {QStringLiteral("--size"), QStringLiteral("--filter")});
    args.ExpectPositional(2, 2);
    if (!args.Has(QStringLiteral("--size")))
        throw ECliUsage("--size is required");
    const QSize size = ParseSize(args.Value(QStringLiteral("--size")));
    const int filter = args.IntValue(QStringLiteral("--filter"), LanczosFilter);
    if (filter < 0 || filter >= FilterCount)
        throw ECliUsage("--filter must be 0 to 9");
    const QString in = args.Positional()[0];
    const QString out = args.Positional()[1];

    QImage picture;
    try {
        picture = PictureOps::LoadPicture(in);
    } catch (const PictureOps::EPictureError& e) {
        throw ECliError(QStringLiteral("%1: %2").arg(in, QString::fromStdString(e.what())).toStdString());
    }
    const QImage result = ResampleImage(picture, size, filter);
    if (result.isNull())
        throw ECliError("not enough memory for the resized picture");

    QImageWriter writer(out);
    // Quality is set only for JPEG output; other formats keep the writer's defaults.
    if (writer.format() == "jpeg" || writer.format() == "jpg")
        writer.setQuality(PictureOps::JpegQuality);
    if (!writer.write(result))
        throw ECliError(QStringLiteral("%1: %2").arg(out, writer.errorString()).toStdString());

    QJsonObject o;
    // Only the file name of IN goes into the summary, not its folder.
    o.insert(QStringLiteral("source"), QFileInfo(in).fileName());
    o.insert(QStringLiteral("sourceWidth"), picture.width());
    o.insert(QStringLiteral("sourceHeight"), picture.height());
    o.insert(QStringLiteral("width"), result.width());
    o.insert(QStringLiteral("height"), result.height());
    o.insert(QStringLiteral("filter"), QString::fromLatin1(ResampleFilter(filter).Name));
    CliPrint(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND("resize", "IN OUT --size WxH [--filter 0-9]",
                    "Resamples a picture as the program does (default filter 7, Lanczos 3) and writes it; "
                    "the format follows OUT's extension.",
                    RunResize);
