#include "window/AppSetup.h"

#include "ui/DeferredArrowsStyle.h"
#include "ui/LayoutFont.h"
#include "ui/StatusLine.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTranslator>
#include <algorithm>
#include <fontconfig/fontconfig.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace AppSetup {

namespace {

// The window's layout.
const QSize WindowTwips(11880, 8475);
// The size of the application's font, as laid out.
constexpr double ApplicationPoints = 9;

QSize g_clientRoom;

} // namespace

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // A fixed threshold: glibc's own grows to the size of each large block freed, after which
    // such blocks stay in the heap. Blocks from 4 MiB up (a long diary's bytes and records) are
    // mapped apart and unmapped when freed; smaller ones stay in the heap for the next action.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

void installFonts()
{
    const QString& proportional = LayoutFont::Proportional;
    const QString& fixed = LayoutFont::Fixed;
    const QStringList families = QFontDatabase::families();
    if (!families.contains(proportional))
        QFont::insertSubstitutions(proportional,
                                   {QStringLiteral("Noto Sans CJK JP"),
                                    QStringLiteral("Noto Sans JP"), QStringLiteral("IPAPGothic")});
    if (!families.contains(fixed))
        QFont::insertSubstitutions(fixed, {QStringLiteral("Noto Sans Mono CJK JP"),
                                           QStringLiteral("Noto Sans CJK JP"),
                                           QStringLiteral("IPAGothic")});
    QApplication::setFont(LayoutFont::proportional(ApplicationPoints));
}

void installStyle()
{
    // A style made other than by name (none that Qt picks) is left as it is.
    const QStyle* chosen = QApplication::style();
    if (chosen && !chosen->name().isEmpty())
        QApplication::setStyle(new DeferredArrowsStyle(chosen->name()));
}

bool installTranslations()
{
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

void takeScreenScale()
{
    g_clientRoom = QSize();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double dpi = screen->logicalDotsPerInch();
    Twips::setLogicalDpi(dpi);
    // A screen smaller than the window (a scale factor of 2 on 1920 x 1080, 1366 x 768 at 1.5)
    // gets the whole layout scaled down, places, sizes and fonts alike, so that the window with
    // its title bar, borders, menu bar and status line fits the screen's free area and every
    // control shows.
    QMenuBar probe;
    probe.addMenu(QStringLiteral("ファイル(&F)"));
    const int chromeWidth = 2 * FrameBorder;
    const int chromeHeight = TitleBarHeight + FrameBorder + probe.sizeHint().height() +
                             StatusLine::heightFor(QApplication::font());
    const QSize layout = Twips::size(WindowTwips.width(), WindowTwips.height());
    const QRect room = screen->availableGeometry();
    const double fit = std::min({1.0, double(room.width() - chromeWidth) / layout.width(),
                                 double(room.height() - chromeHeight) / layout.height()});
    if (fit < 1.0 && fit > 0.0) {
        // Below the smallest scale the texts would be too small to read (and the few pixels
        // Qt's controls keep around their texts at every scale would leave them too little
        // room): the client area scrolls instead.
        const double scale = std::max(fit, MinScale);
        Twips::setLogicalDpi(dpi * scale);
        LayoutFont::scale() = scale;
        LayoutFont::fontDpi() = dpi;
        // The controls that take the application's font (captions, the menu bar) scale too.
        QApplication::setFont(LayoutFont::proportional(ApplicationPoints));
        if (fit < MinScale)
            g_clientRoom = QSize(room.width() - chromeWidth, room.height() - chromeHeight);
    }
}

QSize clientRoom()
{
    return g_clientRoom;
}

StartAhead::StartAhead(const QString& diaryFolder)
    : m_fonts([] { FcInit(); }), m_records(diaryFolder)
{
}

StartAhead::~StartAhead()
{
    waitForFonts();
}

void StartAhead::waitForFonts()
{
    if (m_fonts.joinable())
        m_fonts.join();
}

} // namespace AppSetup
