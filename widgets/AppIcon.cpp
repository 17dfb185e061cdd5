#include "widgets/AppIcon.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

static void InitIconResources()
{
    // The icons live in a resource file of a static library; make sure its
    // initialiser runs even though nothing references it by symbol.
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace {

/// Source text of an icon, read once.
QByteArray IconSource(const QString& name)
{
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return *it;
    InitIconResources();
    QFile f(QStringLiteral(":/icons/%1.svg").arg(name));
    QByteArray data;
    if (f.open(QIODevice::ReadOnly))
        data = f.readAll();
    cache.insert(name, data);
    return data;
}

/// Draws an SVG glyph at whatever size and device pixel ratio is asked for,
/// with the glyph's black strokes and fills replaced by one colour.
class TSvgIconEngine : public QIconEngine
{
public:
    TSvgIconEngine(QByteArray svg, const QColor& color, bool recolour)
        : FSvg(std::move(svg))
        , FColor(color)
        , FRecolour(recolour)
    {
        QByteArray data = FSvg;
        if (FRecolour)
            data.replace("#000000", FColor.name(QColor::HexRgb).toLatin1());
        FRenderer = std::make_shared<QSvgRenderer>(data);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        FRenderer->render(painter, QRectF(rect));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new TSvgIconEngine(FSvg, FColor, FRecolour); }
    QString key() const override { return QStringLiteral("velmora-svg"); }
    bool isNull() override { return !FRenderer->isValid(); }

private:
    QByteArray FSvg;
    QColor FColor;
    bool FRecolour;
    std::shared_ptr<QSvgRenderer> FRenderer;
};

} // namespace

QIcon AppIcon(const QString& name, const QColor& color)
{
    // Lists of tiles ask for the same few icons again and again; parsing
    // the drawing once per name and colour keeps a page of tiles quick.
    thread_local QHash<QPair<QString, QRgb>, QIcon> made;
    const QPair<QString, QRgb> key{name, color.rgba()};
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    const QByteArray svg = IconSource(name);
    if (svg.isEmpty())
        return {};
    QIcon icon(new TSvgIconEngine(svg, color, true));
    made.insert(key, icon);
    return icon;
}

QIcon LogoIcon()
{
    return ColourIcon(QStringLiteral("logo"));
}

QIcon ColourIcon(const QString& name)
{
    const QByteArray svg = IconSource(name);
    if (svg.isEmpty())
        return {};
    return QIcon(new TSvgIconEngine(svg, Qt::black, false));
}

void PaintIcon(QPainter& p, const QIcon& icon, const QRectF& r)
{
    icon.paint(&p, r.toAlignedRect());
}
