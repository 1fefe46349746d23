#include "IconOutline.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace IconOutline {
namespace {

// Below this share of its edge in sight a picture gets its rim.
constexpr double InSightEnough = 0.9;
// How near (in pixels) a pixel that stands out must be to a place on the edge.
constexpr int Reach = 2;
// A pixel of the picture this far from the face (as a contrast) belongs to its shape: its
// smoothed edge included, however faint.
constexpr double Visible = 1.1;

// The picture's pixel as the face shows it: blended over back.
QColor over(QRgb pixel, const QColor& back)
{
    const QColor c = QColor::fromRgba(qUnpremultiply(pixel));
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + back.redF() * (1 - a)),
                            float(c.greenF() * a + back.greenF() * (1 - a)),
                            float(c.blueF() * a + back.blueF() * (1 - a)));
}

// Relative luminance as Colours::contrast measures it, from a table of the 256 channel
// values: a picture's every pixel is measured.
double luminance(const QColor& colour)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            table[size_t(v)] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[size_t(colour.red())] + 0.7152 * linear[size_t(colour.green())] +
           0.0722 * linear[size_t(colour.blue())];
}

double ratio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The rim's width in device pixels: about a 24th of the picture, at least one.
int rimWidth(const QSize& size)
{
    return std::max(1, int(std::lround(std::max(size.width(), size.height()) / 24.0)));
}

QPixmap withRim(const QPixmap& picture, const QColor& rim)
{
    const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int r = rimWidth(source.size());
    const int w = source.width();
    const int h = source.height();
    QImage out(w + 2 * r, h + 2 * r, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // The rim: the picture's shape grown by r, in the rim's colour.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int alpha = 0;
            for (int dy = -r; dy <= r && alpha < 255; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x - r + dx;
                    const int sy = y - r + dy;
                    if (dx * dx + dy * dy > r * r + r || sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    alpha = std::max(alpha, qAlpha(source.pixel(sx, sy)));
                }
            // Full strength beside the thin and smoothed parts too, which are never opaque.
            alpha = std::min(255, 3 * alpha);
            if (alpha > 0)
                out.setPixel(x, y, qPremultiply(qRgba(rim.red(), rim.green(), rim.blue(), alpha)));
        }
    QPainter painter(&out);
    painter.drawImage(r, r, source);
    painter.end();
    QPixmap result = QPixmap::fromImage(out);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

} // namespace

double edgeInSight(const QImage& picture, const QColor& back)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    // Each pixel once: whether it belongs to the shape, and whether it stands out.
    std::vector<char> shape(size_t(w) * size_t(h));
    std::vector<char> standing(shape.size());
    const double backLuminance = luminance(back);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const double seen = ratio(luminance(over(image.pixel(x, y), back)), backLuminance);
            shape[i] = seen > Visible;
            standing[i] = seen >= 3.0;
        }
    const auto at = [&](const std::vector<char>& map, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && map[size_t(y) * size_t(w) + size_t(x)];
    };
    const auto anyNear = [&](const std::vector<char>& map, int x, int y, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (at(map, x + dx, y + dy))
                    return true;
        return false;
    };
    // Outside: what the face shows around the picture, reached from its border, so that the
    // parts inside it of the face's own colour are no edge.
    const int pw = w + 2;
    const int ph = h + 2;
    std::vector<char> outside(size_t(pw) * size_t(ph));
    std::vector<QPoint> open{QPoint(0, 0)};
    outside[0] = 1;
    while (!open.empty()) {
        const QPoint p = open.back();
        open.pop_back();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + step;
            if (n.x() < 0 || n.y() < 0 || n.x() >= pw || n.y() >= ph)
                continue;
            char& mark = outside[size_t(n.y()) * size_t(pw) + size_t(n.x())];
            if (mark || at(shape, n.x() - 1, n.y() - 1))
                continue;
            mark = 1;
            open.push_back(n);
        }
    }
    int edge = 0;
    int seen = 0;
    // The places just outside the shape, the pixels around the picture included.
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            if (!outside[size_t(y + 1) * size_t(pw) + size_t(x + 1)] || !anyNear(shape, x, y, 1))
                continue;
            ++edge;
            if (anyNear(standing, x, y, Reach))
                ++seen;
        }
    return edge == 0 ? 1.0 : double(seen) / edge;
}

QPixmap onFace(const QPixmap& picture, const QColor& back, const QColor& rim)
{
    if (picture.isNull())
        return picture;
    const QString key = QStringLiteral("IconOutline:%1:%2:%3")
                            .arg(picture.cacheKey())
                            .arg(back.rgba())
                            .arg(rim.rgba());
    QPixmap drawn;
    if (QPixmapCache::find(key, &drawn))
        return drawn;
    drawn = edgeInSight(picture.toImage(), back) >= InSightEnough ? picture : withRim(picture, rim);
    QPixmapCache::insert(key, drawn);
    return drawn;
}

void draw(QPainter& painter, const QPointF& topLeft, const QPixmap& picture, const QColor& back,
          const QColor& rim)
{
    const QPixmap drawn = onFace(picture, back, rim);
    const qreal margin = (drawn.width() - picture.width()) / 2.0 / picture.devicePixelRatio();
    painter.drawPixmap(topLeft - QPointF(margin, margin), drawn);
}

} // namespace IconOutline
