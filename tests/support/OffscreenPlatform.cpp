// Linked into every test program: before the application object exists, the program picks
// the offscreen platform unless the caller chose one, so a test run from an IDE or a debugger
// behaves as under CTest.
#include <QByteArray>
#include <QtGlobal>

namespace {

[[maybe_unused]] const bool offscreenChosen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return true;
}();

} // namespace
