#pragma once

#include "store/RecordReadAhead.h"

#include <QSize>
#include <QString>
#include <thread>

// What every start of the window needs once per process, the program and the scenario runner
// alike: the Japanese fonts of the layout, the style, Qt's Japanese texts and the twips scale of
// the screen.
namespace AppSetup {

// What a desktop adds around a window, in pixels, before the window shows and its frame is
// known: a generous title bar and the borders.
constexpr int TitleBarHeight = 36;
constexpr int FrameBorder = 4;

// Memory the program frees goes back to the system. A long diary's file-sized buffers (the
// bytes read, the new content of a save) come and go with every action; the C library would
// keep them for later once the first was freed, so the program would hold tens of megabytes
// it no longer uses. Called first thing in main.
void returnFreedMemory();

// "ＭＳ Ｐゴシック" and "ＭＳ ゴシック" are asked for by name; where the system lacks them they
// are substituted by the installed Japanese fonts so that every glyph shows.
void installFonts();
// The smallest scale the layout is drawn at: its smallest text (9 points, 12 pixels at 96 DPI)
// stays at 9 pixels or more. On a screen too small for the window at this scale, the window
// keeps it and its client area scrolls.
constexpr double MinScale = 0.75;

// Takes the logical DPI of the primary screen for the twips scale, lowered (and the layout's
// fonts with it) where the window would not fit the screen's free area, down to MinScale.
// Before the window.
void takeScreenScale();
// The room the screen's free area leaves for the window's client area (between its menu bar and
// its status line) where the window does not fit it even at MinScale; empty where the window fits
// (or the scale was not taken).
QSize clientRoom();
// The application's style as chosen (by Qt, -style or QT_STYLE_OVERRIDE), with the arrow
// icons of Qt's calendar made only when drawn (see DeferredArrowsStyle). Before any widget.
void installStyle();
// Qt's own texts (the buttons of message boxes, the input box, the file dialog) in Japanese,
// as the rest of the window: Qt's translations (qtbase_ja.qm, from Debian's
// qt6-translations-l10n) from Qt's translations folder. The window speaks Japanese whatever
// the system's locale, so they are loaded always; false when they are not installed.
bool installTranslations();

// The work of a start that needs no window system, done on threads of its own while the
// QApplication connects to the display (which is mostly waiting): fontconfig's configuration
// and font cache loaded, the diary's records read and parsed. Made before the QApplication,
// with the folder the window will likely open (empty: none); a wrong guess only costs the
// work, as the window's first read takes the records only from the same bytes.
class StartAhead
{
public:
    explicit StartAhead(const QString& diaryFolder);
    ~StartAhead();
    StartAhead(const StartAhead&) = delete;
    StartAhead& operator=(const StartAhead&) = delete;

    // Before installFonts(): fontconfig is loaded once, not by two threads at a time.
    void waitForFonts();
    RecordReadAhead* records() { return &m_records; }

private:
    std::thread m_fonts;
    RecordReadAhead m_records;
};

} // namespace AppSetup
