/*
 * Answers where the meeting client's windows are and moves them on request, so that a test can
 * compare Qt's view with the X server's. placementCommand picks the handler by the line's text,
 * and each handler answers through the say callback. Queries answer at once, from the widget tree
 * or from a grab of the screen. Moving the window and the videos' full screen depend on other
 * processes, so those answer later, from a whenTrue callback, after the command has already
 * returned true.
 */
#include "meetingclientplacement.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <cstdlib>

#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "MeetingVocabulary.h"
#include "meeting/dataareawidget.h"
#include "meetingclientscreen.h"
#include "tlui/tlbutton.h"
#include "video/videoareawidget.h"

namespace {

// The widget's place in the X server's pixels, relative to its window.
QString serverPlace(QWidget* widget)
{
    // Qt's coordinates are scaled up to server pixels: at ratio 1.5 an x of 101 becomes 151.5 and
    // is rounded to 152.
    const qreal ratio = widget->window()->devicePixelRatioF();
    const QPoint corner = widget->mapTo(widget->window(), QPoint(0, 0));
    return QStringLiteral("%1,%2,%3,%4")
        .arg(std::lround(corner.x() * ratio))
        .arg(std::lround(corner.y() * ratio))
        .arg(std::lround(widget->width() * ratio))
        .arg(std::lround(widget->height() * ratio));
}

QString windowId(QWidget* widget)
{
    // Asks the top-level window, so a child widget yields the id its serverPlace() is relative to.
    return QString::number(widget->window()->winId());
}

void reportTitleBar(IxoMeeting* window, void (*say)(const QString&))
{
    TitleWidget* title = window->getTitleWidget();
    QStringList places{windowId(window), serverPlace(window), serverPlace(title->closeButton())};
    for (TLButton* button : title->findChildren<TLButton*>()) {
        // The close button is already third in the list, a fixed position the reader counts on, so
        // it is left out of the rest.
        if (button != title->closeButton() && button->isVisible())
            places << serverPlace(button);
    }
    say(QStringLiteral("titlebar ") + places.join(QLatin1Char(' ')));
}

// The leave question's sure button, once its window is on the screen.
void reportCloseBox(void (*say)(const QString&))
{
    auto* box = qobject_cast<QMessageBoxEx*>(QApplication::activeModalWidget());
    // windowHandle() is null until the native window exists, and a window not yet exposed could
    // not take a click.
    if (box && box->windowHandle() && box->windowHandle()->isExposed()) {
        for (TLButton* button : box->findChildren<TLButton*>()) {
            if (button->isVisible() && button->text() == LngTexts::lng_ixomeeting_msgbox_surebtn) {
                say(QStringLiteral("closebox %1 %2").arg(windowId(box), serverPlace(button)));
                return;
            }
        }
    }
    say(QStringLiteral("closebox none"));
}

// Null for an unknown kind. placementCommand uses that as its check of the argument, which lets
// the handlers use the result directly.
QWidget* area(IxoMeeting* window, const QString& kind)
{
    if (kind == QLatin1String("video"))
        return window->getVideoAreaWidget();
    if (kind == QLatin1String("data"))
        return window->getDataAreaWidget();
    return nullptr;
}

// How much of the widget the screen shows as the widget paints itself, in
// per cent: what another window covers, or what never reached the screen,
// differs.
int percentShown(QWidget* widget)
{
    QScreen* screen = widget->screen();
    if (!screen || widget->width() <= 0 || widget->height() <= 0)
        return 0;
    // The grab takes coordinates relative to the screen: with a screen starting at x = 1920, a
    // global 2000 becomes 80.
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
    const QImage shown = screen->grabWindow(0, corner.x(), corner.y(), widget->width(), widget->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QImage painted = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The two grabs can differ in size; the loop below walks both with the same indices, so they
    // must match.
    if (painted.size() != shown.size())
        painted = painted.scaled(shown.size());
    // Leaves before the division below, which would have a zero pixel count for an empty grab.
    if (shown.isNull())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const int difference = std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x]))
                                   + std::abs(qBlue(a[x]) - qBlue(b[x]));
            // The limit is on the sum over the three channels: 8 off in each still counts as the
            // same, 25 off in one does not.
            same += difference <= 24;
        }
    }
    // Multiplied first in 64 bits, then cut down: 999 matching pixels of 1000 give 99, so 100
    // means that every pixel matched.
    return int(same * 100 / (qint64(shown.width()) * shown.height()));
}

void reportArea(IxoMeeting* window, const QString& kind, void (*say)(const QString&))
{
    QWidget* widget = area(window, kind);
    QString place = QStringLiteral("hidden");
    if (widget && widget->isVisible())
        place = widget->window() == window && window->rect().contains(widget->geometry()) ? QStringLiteral("window")
                                                                                            : QStringLiteral("apart");
    say(QStringLiteral("areashown %1 %2 %3").arg(kind, place).arg(widget ? percentShown(widget) : 0));
}

void moveToOtherScreen(IxoMeeting* window, const QString& kind, void (*say)(const QString&))
{
    // Anything but "video" is taken as data; the caller has already turned other kinds away.
    if (kind == QLatin1String("video"))
        window->onShowVideoToSubScreen();
    else
        window->onShowDataToSubScreen();
    // The id of the area itself, not of its top-level window as windowId() would give.
    say(QStringLiteral("toscreen %1 %2").arg(kind, QString::number(area(window, kind)->winId())));
}

// As a user drags it: out of the maximised state first. Answered once Qt
// too has the window on the screen there, as it has by the time the user's
// next click reaches the window.
void moveWindow(IxoMeeting* window, const QString& place, void (*say)(const QString&))
{
    window->showNormal();
    // A missing or unreadable number becomes 0, so "moveto 50" asks for 50,0.
    const QPoint corner(place.section(QLatin1Char(' '), 0, 0).toInt(), place.section(QLatin1Char(' '), 1, 1).toInt());
    window->move(corner);
    whenTrue(window, 10000, [window, corner] { return window->screen()->geometry().contains(corner); },
             [say](bool) { say(QStringLiteral("moveto done")); });
}

void videosFullScreen(IxoMeeting* window, void (*say)(const QString&))
{
    window->slotOnLayoutChange(MeetingLayout::VideoOnly);
    videoareawidget* area = window->getVideoAreaWidget();
    area->fullScreenClicked(true);
    // The answer reads the area's state afresh instead of the flag passed in, giving 1 or 0.
    whenTrue(window, kOtherProcessPatienceMs, [area] { return area->isFullScreen() && area->isVisible(); },
             [area, say](bool) { say(QStringLiteral("videosfull %1").arg(int(area->isFullScreen()))); });
}

} // namespace

bool placementCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&))
{
    // Not trimmed: "toscreen video" with a trailing space names no area, matches no branch and
    // returns false.
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (line == QLatin1String("titlebar"))
        reportTitleBar(window, say);
    else if (line == QLatin1String("closebox"))
        reportCloseBox(say);
    else if (line.startsWith(QLatin1String("toscreen ")) && area(window, argument))
        moveToOtherScreen(window, argument, say);
    else if (line.startsWith(QLatin1String("areashown ")) && area(window, argument))
        reportArea(window, argument, say);
    else if (line.startsWith(QLatin1String("moveto ")))
        moveWindow(window, argument, say);
    else if (line == QLatin1String("videosfull"))
        videosFullScreen(window, say);
    else
        return false;
    return true;
}
