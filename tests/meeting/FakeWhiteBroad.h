/*
 * Takes the whiteboard's place in the data area and turns the calls it gets into lines of a log
 * owned by the test. install() hands the data area a factory, so that the data area makes these
 * boards itself and the test reaches the newest one through latest. Tests steer it through the
 * public fields: docServerUrl is what the board reports, listener is what the data area
 * registered, and bars are the widgets given out.
 */
#pragma once

#include <QStringList>
#include <QWidget>

#include "IWhiteBroad.h"
#include "meeting/dataareawidget.h"

// A whiteboard that records the data area's calls into a shared log (the
// scripted engine's, so the order across both shows) and hands out bars.
class FakeWhiteBroad : public QWidget, public WhiteBroad
{
public:
    FakeWhiteBroad(QWidget* parent, QStringList* log) : QWidget(parent), m_log(log)
    {
        // The loop variable is a reference, so the array's own slots are filled. The bars are
        // children of the board and are deleted with it unless they have been given another parent
        // by then.
        for (QWidget*& bar : bars) {
            bar = new QWidget(this);
            bar->resize(60, 30);
        }
    }

    // The data area makes its boards as fakes logging into log; the
    // newest is kept in latest.
    static void install(QStringList* log, FakeWhiteBroad** latest)
    {
        // The lambda keeps copies of both pointers, so the log and the latest slot must live as
        // long as the factory can be called. QWidget::find gives null for an id that is no widget
        // of this process, and the board then becomes a top-level window.
        dataareawidget::setBoardFactory([log, latest](WId parent, int, const char*) -> WhiteBroad* {
            *latest = new FakeWhiteBroad(QWidget::find(parent), log);
            return *latest;
        });
    }

    // A fresh start for each test: the data area's process-wide memories
    // from the test before are gone and no board is made yet.
    static void reinstall(QStringList* log, FakeWhiteBroad** latest)
    {
        // The reset comes before install(), so the factory set here is the one in force.
        dataareawidget::resetProcessState();
        *latest = nullptr;
        install(log, latest);
    }

    wbListener* listener = nullptr;
    QString docServerUrl;
    QWidget* bars[3] = {nullptr, nullptr, nullptr};
    // Counted down before use: the first upload returns -10001, the next -10002.
    int nextRequest = -10000;

    // IWhiteBroad
    void GetFile(const char*, int) override {}
    void AddFile(int, const char*, const char*, int, int) override {}
    void DelFile(int) override {}
    void AddShape(int, const char*, const char*, int) override {}
    void DelShape(int, const char*) override {}
    void ShowPage(int file, int page, bool local) override { log(QStringLiteral("ShowPage(%1,%2,%3)").arg(file).arg(page).arg(b(local))); }
    void SetCallbacks(DocReadyCallback, FileDeletedCallback, ShapeChangedCallback, ShapeDeletedCallback,
                      PageChangedCallback, void*) override {}

    // WhiteBroad
    WId GetWnd() override { log(QStringLiteral("GetWnd")); return winId(); }
    void SetListener(wbListener* l) override { listener = l; log(QStringLiteral("SetListener")); }
    int UploadFile(const char* path, int conversion) override
    {
        log(QStringLiteral("UploadFile(%1,%2)").arg(QString::fromUtf8(path)).arg(conversion));
        return --nextRequest;
    }
    void DeleteFile(int id) override { log(QStringLiteral("DeleteFile(%1)").arg(id)); }
    void SetWorkMode(int mode) override { log(QStringLiteral("SetWorkMode(%1)").arg(mode)); }
    void ShowFullScreen(bool show) override { log(QStringLiteral("ShowFullScreen(%1)").arg(b(show))); }
    void ShowFullscreenWhenPlayMedia(bool show) override { log(QStringLiteral("ShowFullscreenWhenPlayMedia(%1)").arg(b(show))); }
    // length brings the buffer's size in and takes the url's full byte count out, even when the
    // copy is cut. A url of 20 bytes with a size of 8 writes 7 bytes and the terminator and sets
    // length to 20; a size of 0 writes nothing.
    void GetDocServerUrl(char* buffer, int* length) override
    {
        const QByteArray url = docServerUrl.toUtf8();
        const int capacity = *length;
        const int n = std::min(int(url.size()), capacity - 1);
        memcpy(buffer, url.constData(), size_t(std::max(n, 0)));
        if (capacity > 0)
            buffer[std::max(n, 0)] = 0;
        *length = url.size();
    }
    void ShowZoomButton(bool show) override { log(QStringLiteral("ShowZoomButton(%1)").arg(b(show))); }
    void SetBkgColor(int r, int g, int b) override { log(QStringLiteral("SetBkgColor(%1,%2,%3)").arg(r).arg(g).arg(b)); }
    void SetToolBarColor(int r, int g, int b) override
    {
        log(QStringLiteral("SetToolBarColor(%1,%2,%3)").arg(r).arg(g).arg(b));
    }
    void SetToolBarTop(bool top) override { log(QStringLiteral("SetToolBarTop(%1)").arg(b(top))); }
    void SetSkin(WBSkin skin) override { log(QStringLiteral("SetSkin(%1)").arg(int(skin))); }
    void ShowProBar(bool show) override { log(QStringLiteral("ShowProBar(%1)").arg(b(show))); }
    void ShowFuncBar(bool show) override { log(QStringLiteral("ShowFuncBar(%1)").arg(b(show))); }
    void ShowActionBar(bool show) override { log(QStringLiteral("ShowActionBar(%1)").arg(b(show))); }
    void SetUserName(const char* name) override { log(QStringLiteral("SetUserName(%1)").arg(QString::fromUtf8(name))); }
    void SetUserID(int id) override { log(QStringLiteral("SetUserID(%1)").arg(id)); }
    QWidget* GetBarWidget(int which) override
    {
        log(QStringLiteral("GetBarWidget(%1)").arg(which));
        return which >= 0 && which <= 2 ? bars[which] : nullptr;
    }
    void AttachBar(int which) override
    {
        log(QStringLiteral("AttachBar(%1)").arg(which));
        // Qt hides a widget whose parent changes, so a bar that was elsewhere has to be shown
        // again afterwards.
        if (which >= 0 && which <= 2)
            bars[which]->setParent(this);
    }

private:
    static QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    void log(const QString& line)
    {
        if (m_log)
            *m_log << line;
    }
    QStringList* m_log;
};
