#include "ui/SvgIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

class LazySvgIconEngine : public QIconEngine
{
public:
    explicit LazySvgIconEngine(const QString& path) : m_path(path) {}
    LazySvgIconEngine(const LazySvgIconEngine& other) : QIconEngine(other), m_path(other.m_path) {}

    // `size` in device pixels: the picture fitted into it, keeping its proportions.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const quint64 key = (quint64(quint32(size.width())) << 32) |
                            (quint64(quint16(size.height())) << 8) | quint64(mode);
        if (const auto found = m_pixmaps.constFind(key); found != m_pixmaps.cend())
            return *found;
        QPixmap pixmap = render(size);
        // Disabled and selected pictures are made from the normal one by the style, as for
        // every other icon.
        if (!pixmap.isNull() && mode != QIcon::Normal && QApplication::style()) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull())
                pixmap = generated;
        }
        m_pixmaps.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return fitted(size); }

    bool isNull() override { return !renderer().isValid(); }
    QString key() const override { return QStringLiteral("SvgIcon"); }
    QIconEngine* clone() const override { return new LazySvgIconEngine(*this); }

private:
    QSvgRenderer& renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_path);
        return *m_renderer;
    }

    QSize fitted(const QSize& size)
    {
        if (!renderer().isValid())
            return QSize();
        QSize fit = renderer().defaultSize();
        if (!fit.isNull())
            fit.scale(size, Qt::KeepAspectRatio);
        return fit;
    }

    QPixmap render(const QSize& size)
    {
        const QSize fit = fitted(size);
        if (fit.isEmpty())
            return QPixmap();
        QImage image(fit, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer().render(&painter);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer; // parsed at the first use, then kept
    QHash<quint64, QPixmap> m_pixmaps;        // by size and mode
};

} // namespace

namespace SvgIcon {

QIcon fromFile(const QString& path)
{
    return QIcon(new LazySvgIconEngine(path));
}

} // namespace SvgIcon
